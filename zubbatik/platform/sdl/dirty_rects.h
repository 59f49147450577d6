// The rectangles of the picture to send at the next present. Overlapping
// or nearby rectangles are merged as they come, so that a handful of
// entries always suffice: sending a little more than changed costs less
// than sending many small pieces.
#pragma once

#include <array>

#include "platform/platform.h"

namespace zb {

class DirtyRects {
 public:
  static constexpr int kMax = 8;

  // Adds r, clipped to a width x height picture (nothing when the clipped
  // rectangle is empty). r is merged into an entry when their union costs
  // little more than the two apart (always when they overlap or touch), and
  // the merged rectangle may in turn take in others; when all kMax entries
  // are taken, r joins the one whose union grows least.
  void add(const Rect& r, int width, int height);
  // The whole width x height picture, in one entry.
  void setWhole(int width, int height);
  void clear() { count_ = 0; }

  bool empty() const { return count_ == 0; }
  int size() const { return count_; }
  const Rect* begin() const { return rects_.data(); }
  const Rect* end() const { return rects_.data() + count_; }

  // Extra area, in pixels, that a union may cost beyond the two rectangles
  // apart and still be sent as one.
  static constexpr long kMergeSlack = 64 * 64;

 private:
  std::array<Rect, kMax> rects_{};
  int count_ = 0;
};

}  // namespace zb
