// The rectangles the window sends at a present: clipped to the picture,
// merged while a union costs little more than its parts, and never more
// than eight, the last one joining the entry it grows least.
#include "platform/sdl/dirty_rects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace zb {

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace zb

namespace {

using zb::DirtyRects;
using zb::Rect;

constexpr int kW = 630;
constexpr int kH = 440;

std::vector<Rect> sorted(std::vector<Rect> rects) {
  std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return rects;
}

// Eight 60 x 60 squares too far apart to merge: four along the top, four
// along the bottom.
const std::vector<Rect> kCorners = {
    {0, 0, 60, 60},     {190, 0, 250, 60},     {380, 0, 440, 60},     {570, 0, 630, 60},
    {0, 380, 60, 440},  {190, 380, 250, 440},  {380, 380, 440, 440},  {570, 380, 630, 440},
};

TEST(DirtyRects, MergesWhatCostsLittleAndKeepsApartWhatIsFar) {
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> kept;  // sorted by top, then left
  } cases[] = {
      {"one inside", {{10, 20, 30, 40}}, {{10, 20, 30, 40}}},
      {"clipped to the picture", {{-5, -8, 20, 30}}, {{0, 0, 20, 30}}},
      {"clipped on the far edges", {{600, 400, 700, 500}}, {{600, 400, 630, 440}}},
      {"wholly outside: nothing", {{630, 0, 700, 10}, {-20, -20, 0, 0}}, {}},
      {"empty: nothing", {{10, 10, 10, 50}, {10, 10, 50, 10}}, {}},
      {"overlapping: one union", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 0, 150, 150}}},
      {"touching: one union", {{0, 0, 100, 10}, {100, 0, 200, 10}}, {{0, 0, 200, 10}}},
      {"a gap within the slack: one union", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 30, 10}}},
      {"just within the slack", {{0, 0, 10, 10}, {0, 419, 10, 429}}, {{0, 0, 10, 429}}},
      {"just past the slack: apart", {{0, 0, 10, 10}, {0, 420, 10, 430}},
       {{0, 0, 10, 10}, {0, 420, 10, 430}}},
      {"far apart: apart", {{0, 0, 100, 10}, {0, 200, 100, 210}}, {{0, 0, 100, 10}, {0, 200, 100, 210}}},
      {"a bridge takes in both", {{0, 0, 100, 10}, {0, 200, 100, 210}, {0, 5, 100, 205}},
       {{0, 0, 100, 210}}},
      {"the same twice: once", {{5, 5, 25, 25}, {5, 5, 25, 25}}, {{5, 5, 25, 25}}},
  };
  for (const Case& c : cases) {
    DirtyRects dirty;
    for (const Rect& r : c.added) dirty.add(r, kW, kH);
    EXPECT_EQ(sorted(std::vector<Rect>(dirty.begin(), dirty.end())), c.kept) << c.what;
  }
}

TEST(DirtyRects, ANinthRectangleJoinsTheEntryItGrowsLeast) {
  DirtyRects dirty;
  for (const Rect& r : kCorners) dirty.add(r, kW, kH);
  ASSERT_EQ(dirty.size(), DirtyRects::kMax);
  // Below the top left square, too far from any to merge by cost: joined
  // with the top left one (growth 9000) rather than the bottom left one
  // (growth 13800).
  dirty.add(Rect{0, 150, 60, 210}, kW, kH);
  std::vector<Rect> expected = kCorners;
  expected[0] = Rect{0, 0, 60, 210};
  EXPECT_EQ(sorted(std::vector<Rect>(dirty.begin(), dirty.end())), sorted(expected));
}

TEST(DirtyRects, TheWholePictureTakesInEverythingAfterIt) {
  DirtyRects dirty;
  for (const Rect& r : kCorners) dirty.add(r, kW, kH);
  dirty.setWhole(kW, kH);
  dirty.add(Rect{10, 10, 20, 20}, kW, kH);
  EXPECT_EQ(std::vector<Rect>(dirty.begin(), dirty.end()), (std::vector<Rect>{{0, 0, kW, kH}}));
  dirty.clear();
  EXPECT_TRUE(dirty.empty());
}

}  // namespace
