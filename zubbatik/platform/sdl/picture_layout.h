// Where the game's picture sits in a window surface and how it is
// enlarged. The picture fills the surface's height or width, keeping its
// proportions, centred, with the rest of the surface black. At a whole
// factor every picture pixel becomes a square of equal pixels. Between
// whole factors the picture is enlarged by the whole factor below and then
// smoothly to the final size, each shown pixel taking the enlarged pixels
// it covers in the shares it covers them: the inside of every picture
// pixel stays one flat colour and only the one shown pixel on an edge
// between two picture pixels is blended, so letters stay crisp where plain
// bilinear smoothing would blur them and plain repetition would give
// columns of uneven width.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace zb {

// How the picture is spread over one axis of the surface: shown pixel i
// takes source pixel from[i], blended with weight[i] / 256 of to[i] (the
// next source pixel, or the same one inside a source pixel).
struct PictureAxis {
  std::vector<uint16_t> from;
  std::vector<uint16_t> to;
  std::vector<uint16_t> weight;  // 0 to 256

  // source pixels shown as shown pixels, enlarged by the whole factor
  // whole first.
  void build(int source, int shown, int whole);
  // The shown pixels [first, last) that read any of the source pixels
  // [sourceFirst, sourceLast).
  void shownRange(int sourceFirst, int sourceLast, int& first, int& last) const;
};

struct PictureLayout {
  int scale = 1;  // the whole factor: exact, or the one below the final size
  int left = 0;   // the picture's top left corner in the surface
  int top = 0;
  int width = 0;  // the picture's size in the surface
  int height = 0;
  // Filled only when the picture is smoothly enlarged (not a whole factor).
  PictureAxis columns;
  PictureAxis rows;

  bool whole() const { return columns.from.empty(); }
  // Whether the picture leaves part of a surface of this size uncovered.
  bool hasBorder(int surfaceWidth, int surfaceHeight) const {
    return left > 0 || top > 0 || width < surfaceWidth || height < surfaceHeight;
  }
  // The rectangle of the surface that shows the picture rectangle r.
  Rect shown(const Rect& r) const;
};

// The picture filling as much of the surface as its proportions allow.
// With smooth false (a surface that cannot be blended) only whole factors
// are used, the largest that fits. A surface smaller than the picture
// shows its top left part at scale 1.
PictureLayout fitPicture(int surfaceWidth, int surfaceHeight, int pictureWidth, int pictureHeight,
                         bool smooth = true);

// The picture pixel under a point of the surface; false when the point lies
// outside the picture (on the border).
bool surfaceToPicture(const PictureLayout& layout, int x, int y, int pictureWidth, int pictureHeight, int& pictureX,
                      int& pictureY);

// An 8-bit picture with its palette already in the surface's 32-bit pixel
// format; rows are stored bottom-up, as in the frame buffer.
struct IndexedPicture {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  const uint32_t* colours = nullptr;  // 256 entries
};

// Paints the part of a smoothly enlarged picture that shows the picture
// rectangle r into 32-bit surface pixels (surface points at the surface's
// top left pixel). Each channel byte is blended on its own, so any 32-bit
// pixel format works.
void paintSmooth(const PictureLayout& layout, const IndexedPicture& picture, const Rect& r, uint8_t* surface,
                 int pitch);

// The largest whole scale whose window, with a frame of frameWidth x
// frameHeight around it, fits the usable area; at least 1.
int windowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight, int pictureWidth,
                int pictureHeight);

}  // namespace zb
