#include "platform/sdl/dirty_rects.h"

#include <algorithm>

namespace zb {

namespace {

long area(const Rect& a) { return static_cast<long>(a.right - a.left) * (a.bottom - a.top); }

Rect join(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

void DirtyRects::setWhole(int width, int height) {
  rects_[0] = Rect{0, 0, width, height};
  count_ = 1;
}

void DirtyRects::add(const Rect& r, int width, int height) {
  Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
  if (c.empty()) return;
  for (;;) {
    int merged = -1;
    for (int i = 0; i < count_; ++i) {
      Rect u = join(rects_[i], c);
      if (area(u) <= area(rects_[i]) + area(c) + kMergeSlack) {
        merged = i;
        c = u;
        break;
      }
    }
    if (merged < 0) break;
    rects_[merged] = rects_[--count_];
  }
  if (count_ == kMax) {
    int best = 0;
    long bestGrowth = 0;
    for (int i = 0; i < count_; ++i) {
      long growth = area(join(rects_[i], c)) - area(rects_[i]);
      if (i == 0 || growth < bestGrowth) {
        best = i;
        bestGrowth = growth;
      }
    }
    c = join(rects_[best], c);
    rects_[best] = rects_[--count_];
  }
  rects_[count_++] = c;
}

}  // namespace zb
