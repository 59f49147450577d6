#include "platform/sdl/picture_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zb {

void PictureAxis::build(int source, int shown, int whole) {
  const auto count = static_cast<size_t>(std::max(0, shown));
  from.assign(count, 0);
  to.assign(count, 0);
  weight.assign(count, 0);
  if (source <= 0 || shown <= 0 || whole <= 0) return;
  // The picture enlarged by the whole factor has big pixels, no more than
  // shown. Shown pixel i covers [i * big, (i + 1) * big) in units of
  // 1 / shown of an enlarged pixel: less than one enlarged pixel, so it
  // lies inside one or straddles the edge between two, and then takes
  // each in the share it covers.
  const int64_t big = static_cast<int64_t>(source) * whole;
  const int64_t n = shown;
  for (size_t i = 0; i < count; ++i) {
    const int64_t low = static_cast<int64_t>(i) * big;
    const int64_t high = low + big;
    const int64_t edge = high / n;  // the first enlarged pixel that ends after high
    int64_t left = low / n;
    int64_t share = 0;
    if (edge * n > low && edge * n < high && edge < big) {
      left = edge - 1;
      share = ((high - edge * n) * 256 + big / 2) / big;
    }
    left = std::min(left, big - 1);
    const auto p = static_cast<uint16_t>(left / whole);
    const auto q = static_cast<uint16_t>(std::min(left + 1, big - 1) / whole);
    from[i] = p;
    to[i] = q;
    // An edge inside one picture pixel joins equal colours.
    weight[i] = q == p ? 0 : static_cast<uint16_t>(share);
  }
}

void PictureAxis::shownRange(int sourceFirst, int sourceLast, int& first, int& last) const {
  // from and to never decrease along the axis.
  first = static_cast<int>(std::lower_bound(to.begin(), to.end(), sourceFirst) - to.begin());
  last = static_cast<int>(std::lower_bound(from.begin(), from.end(), sourceLast) - from.begin());
  if (last < first) last = first;
}

Rect PictureLayout::shown(const Rect& r) const {
  if (whole()) {
    return Rect{left + r.left * scale, top + r.top * scale, left + r.right * scale, top + r.bottom * scale};
  }
  Rect s;
  columns.shownRange(r.left, r.right, s.left, s.right);
  rows.shownRange(r.top, r.bottom, s.top, s.bottom);
  return Rect{left + s.left, top + s.top, left + s.right, top + s.bottom};
}

PictureLayout fitPicture(int surfaceWidth, int surfaceHeight, int pictureWidth, int pictureHeight, bool smooth) {
  PictureLayout layout;
  if (pictureWidth <= 0 || pictureHeight <= 0) return layout;
  layout.scale = std::max(1, std::min(surfaceWidth / pictureWidth, surfaceHeight / pictureHeight));
  layout.width = pictureWidth * layout.scale;
  layout.height = pictureHeight * layout.scale;
  const bool smaller = surfaceWidth < pictureWidth || surfaceHeight < pictureHeight;
  if (smooth && !smaller) {
    // The side that runs out first decides; the other is rounded to the
    // nearest pixel.
    const int64_t w = surfaceWidth, h = surfaceHeight, pw = pictureWidth, ph = pictureHeight;
    int width = surfaceWidth, height = surfaceHeight;
    if (w * ph <= h * pw) {
      height = static_cast<int>(std::min<int64_t>(h, (2 * w * ph + pw) / (2 * pw)));
    } else {
      width = static_cast<int>(std::min<int64_t>(w, (2 * h * pw + ph) / (2 * ph)));
    }
    if (width != layout.width || height != layout.height) {
      layout.width = width;
      layout.height = height;
      layout.columns.build(pictureWidth, width, layout.scale);
      layout.rows.build(pictureHeight, height, layout.scale);
    }
  }
  // A surface smaller than the picture shows its top left part.
  layout.left = std::max(0, (surfaceWidth - layout.width) / 2);
  layout.top = std::max(0, (surfaceHeight - layout.height) / 2);
  return layout;
}

bool surfaceToPicture(const PictureLayout& layout, int x, int y, int pictureWidth, int pictureHeight, int& pictureX,
                      int& pictureY) {
  const int dx = x - layout.left;
  const int dy = y - layout.top;
  if (dx < 0 || dy < 0 || layout.width <= 0 || layout.height <= 0) return false;
  pictureX = static_cast<int>(static_cast<int64_t>(dx) * pictureWidth / layout.width);
  pictureY = static_cast<int>(static_cast<int64_t>(dy) * pictureHeight / layout.height);
  return pictureX < pictureWidth && pictureY < pictureHeight;
}

namespace {

// weight / 256 of b and the rest of a, for each byte of a 32-bit pixel.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  // Bytes 0 and 2, then bytes 1 and 3, two at a time: a byte times at
  // most 256 stays within its 16 bits.
  const uint32_t low = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t high = ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  return low | (high << 8);
}

}  // namespace

void paintSmooth(const PictureLayout& layout, const IndexedPicture& picture, const Rect& r, uint8_t* surface,
                 int pitch) {
  if (layout.whole() || picture.pixels == nullptr || picture.colours == nullptr || surface == nullptr) return;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  layout.columns.shownRange(r.left, r.right, x0, x1);
  layout.rows.shownRange(r.top, r.bottom, y0, y1);
  if (x0 >= x1 || y0 >= y1) return;
  const PictureAxis& cols = layout.columns;
  const uint32_t* colours = picture.colours;
  // A picture row enlarged across [x0, x1): several shown rows in a row
  // read the same picture rows, so each is enlarged once and kept.
  const auto span = static_cast<size_t>(x1 - x0);
  std::vector<uint32_t> lines(2 * span);
  uint32_t* upperLine = lines.data();
  uint32_t* lowerLine = lines.data() + span;
  int upperRow = -1, lowerRow = -1;
  auto enlarge = [&](int row, uint32_t* line) {
    const uint8_t* src = picture.pixels + static_cast<size_t>(picture.height - 1 - row) * static_cast<size_t>(picture.stride);
    for (int x = x0; x < x1; ++x) {
      const auto sx = static_cast<size_t>(x);
      const uint32_t wx = cols.weight[sx];
      uint32_t p = colours[src[cols.from[sx]]];
      if (wx != 0) p = blend(p, colours[src[cols.to[sx]]], wx);
      line[x - x0] = p;
    }
  };
  for (int y = y0; y < y1; ++y) {
    const auto sy = static_cast<size_t>(y);
    const int upper = layout.rows.from[sy];
    const uint32_t wy = layout.rows.weight[sy];
    if (upper != upperRow) {
      if (upper == lowerRow) {
        std::swap(upperLine, lowerLine);
        std::swap(upperRow, lowerRow);
      } else {
        enlarge(upper, upperLine);
        upperRow = upper;
      }
    }
    auto* out = reinterpret_cast<uint32_t*>(surface + static_cast<size_t>(layout.top + y) * pitch) + layout.left + x0;
    if (wy == 0) {
      std::memcpy(out, upperLine, span * sizeof(uint32_t));
      continue;
    }
    const int lower = layout.rows.to[sy];
    if (lower != lowerRow) {
      enlarge(lower, lowerLine);
      lowerRow = lower;
    }
    for (size_t i = 0; i < span; ++i) out[i] = blend(upperLine[i], lowerLine[i], wy);
  }
}

int windowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight, int pictureWidth,
                int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  return std::max(1, std::min((usableWidth - frameWidth) / pictureWidth, (usableHeight - frameHeight) / pictureHeight));
}

}  // namespace zb
