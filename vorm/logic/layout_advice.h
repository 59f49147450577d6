#pragma once
// Advice for a desktop that cannot type an alphabet the drill asks for.
//
// The drill mixes Cyrillic and Latin letters. A desktop whose keyboard has
// no group for one of them leaves the user stuck at the first such letter,
// every key refused. When a key is refused at such a letter, the advisor
// asks the desktop which alphabets its keyboard types now and says, once
// for each missing alphabet, what is wrong and how to add a layout.
//
// It asks then, not once at start: a keyboard map can gain its groups
// after the program has started (Xwayland takes the compositor's map some
// time after it starts; the user may add a layout while the drill runs).
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vorm {

enum class Alphabet { Latin, Cyrillic };

// The alphabet of a letter; none for digits, signs and blanks, which every
// layout types.
std::optional<Alphabet> alphabetOf(char32_t c);

struct Advice {
  std::string title;
  std::string text;
};

// Reads the alphabets the desktop's keyboard groups type at the moment it is
// called; nothing when the desktop cannot be asked.
using AlphabetProbe = std::function<std::optional<std::set<Alphabet>>()>;

class LayoutAdvisor {
 public:
  // Without a probe (or with one that answers nothing) the advisor gives no
  // advice.
  void setProbe(AlphabetProbe probe) { probe_ = std::move(probe); }

  // Called when a key has been refused while `expected` was the next
  // character of the phrase. Advice when it is a letter of an alphabet the
  // keyboard lacks, the first time only for each alphabet. The probe is
  // asked afresh on each call that could lead to advice, and only then.
  std::optional<Advice> check(char32_t expected);

 private:
  AlphabetProbe probe_;
  std::set<Alphabet> told_;
};

}  // namespace vorm
