#include "logic/layout_advice.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace vorm {
namespace {

TEST(VormLayoutAdvice, LettersHaveTheirAlphabetAndSignsNone) {
  EXPECT_EQ(alphabetOf(U'Ш'), Alphabet::Cyrillic);
  EXPECT_EQ(alphabetOf(U'ё'), Alphabet::Cyrillic);
  EXPECT_EQ(alphabetOf(U'R'), Alphabet::Latin);
  EXPECT_EQ(alphabetOf(U'z'), Alphabet::Latin);
  for (char32_t sign : {U'1', U' ', U'"', U'%', U'№', U'['}) EXPECT_FALSE(alphabetOf(sign)) << int(sign);
}

TEST(VormLayoutAdvice, TellsOnceForEachMissingAlphabet) {
  LayoutAdvisor advisor;
  EXPECT_FALSE(advisor.check(U'Ш'));  // no probe: the desktop cannot be asked
  advisor.setProbe([] { return std::optional<std::set<Alphabet>>(); });
  EXPECT_FALSE(advisor.check(U'Ш'));  // a probe that gets no answer
  advisor.setProbe([] { return std::optional<std::set<Alphabet>>(std::set<Alphabet>{}); });
  const auto cyrillic = advisor.check(U'Ш');
  ASSERT_TRUE(cyrillic);
  EXPECT_NE(cyrillic->text.find("«Ш» русская"), std::string::npos);
  EXPECT_NE(cyrillic->text.find("setxkbmap -layout us,ru"), std::string::npos);
  EXPECT_FALSE(advisor.check(U'к'));
  EXPECT_FALSE(advisor.check(U'5'));
  const auto latin = advisor.check(U'R');
  ASSERT_TRUE(latin);
  EXPECT_NE(latin->text.find("латинская"), std::string::npos);
  EXPECT_FALSE(advisor.check(U'a'));
}

TEST(VormLayoutAdvice, SaysNothingWhenTheKeyboardTypesTheLetter) {
  LayoutAdvisor advisor;
  advisor.setProbe([] { return std::set<Alphabet>{Alphabet::Latin, Alphabet::Cyrillic}; });
  for (char32_t c : {U'Ш', U'a', U'Z', U'я'}) EXPECT_FALSE(advisor.check(c)) << int(c);
}

// A keyboard map read too early (Xwayland before it has the compositor's
// map) lacks the groups the desktop has; the advisor must judge by the map
// of the moment it is asked, each time.
TEST(VormLayoutAdvice, AsksTheKeyboardAfreshEachTime) {
  std::set<Alphabet> keyboard{Alphabet::Latin};
  int asked = 0;
  LayoutAdvisor advisor;
  advisor.setProbe([&] {
    ++asked;
    return keyboard;
  });
  keyboard.insert(Alphabet::Cyrillic);  // the map gains its second group
  EXPECT_FALSE(advisor.check(U'Ш'));
  EXPECT_FALSE(advisor.check(U'к'));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(advisor.check(U'7'));  // a sign: no letter, no question
  EXPECT_EQ(asked, 2);
  keyboard.erase(Alphabet::Cyrillic);  // the user removed the layout
  EXPECT_TRUE(advisor.check(U'Ш'));
  EXPECT_FALSE(advisor.check(U'Ш'));  // told already: not asked again
  EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace vorm
