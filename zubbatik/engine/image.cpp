#include "engine/image.h"

#include <algorithm>
#include <cstring>

#include "engine/files.h"

namespace zb {

namespace {

constexpr size_t kMaxPathLength = 127;
// No picture of the data set is larger than the window; one many times
// larger is damage (drawing and captures clip it to the screen anyway).
constexpr uint16_t kLargestFrame = 4096;

// A zeroed block of n bytes; null when n is 0 or memory runs out. calloc
// keeps large captures cheap: untouched pages are never committed.
ByteBlock allocateBytes(size_t n) {
  return ByteBlock(n == 0 ? nullptr : static_cast<uint8_t*>(std::calloc(n, 1)));
}

}  // namespace

std::string numberedFileName(std::string_view path, uint16_t number) {
  path = path.substr(0, kMaxPathLength);
  std::string result;
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) {
    result = std::string(path) + std::to_string(number);
  } else {
    result = std::string(path.substr(0, dot)) + std::to_string(number) + "." +
             std::string(path.substr(dot + 1));
  }
  if (result.size() > kMaxPathLength) result.resize(kMaxPathLength);
  return result;
}

bool Image::load(std::string_view path) { return loadFile(path, true); }

bool Image::loadFile(std::string_view path, bool reportMissing) {
  if (fileName_ && *fileName_ == path) return true;
  FileReader file;
  if (!file.open(dataPath(path))) {
    if (reportMissing || file.openProblem() != "missing") reportDataProblem(path, file.openProblem());
    return false;
  }
  release();
  fileName_ = std::string(path);

  uint8_t countBytes[2] = {};
  if (!file.readExact(countBytes, sizeof countBytes)) {
    reportDataProblem(path, "too short: no frame count");
    return true;
  }
  // The Image keeps only the frames the file really holds: a count beyond
  // them would have an animation step through thousands of empty frames.
  const uint16_t declared = getU16(countBytes);
  frames_.reserve(std::min<uint64_t>(declared, file.remaining() / kFrameHeaderSize));
  for (uint16_t f = 0; f < declared; ++f) {
    uint8_t header[kFrameHeaderSize];
    if (!file.readExact(header, sizeof header)) {
      reportDataProblem(path, "counts that disagree: " + std::to_string(declared) + " frames declared, " +
                                  std::to_string(f) + " in the file");
      break;
    }
    ImageFrame& frame = frames_.emplace_back();
    frame.width = getU16(header + 4);
    frame.height = getU16(header + 6);
    frame.offsetX = getU16(header + 8);
    frame.offsetY = getU16(header + 10);
    // Never trust a size the file cannot back: a damaged count must not
    // become a huge allocation, and the decoder must see only real bytes.
    // A frame whose data runs past the end keeps what is there and is the
    // last one.
    const uint64_t size = getU32(header);
    const bool cut = size > file.remaining();
    if (cut) {
      reportDataProblem(path, "too short: frame " + std::to_string(f) + " declares " + std::to_string(size) +
                                  " bytes, " + std::to_string(file.remaining()) + " are left");
    } else if (frame.width > kLargestFrame || frame.height > kLargestFrame) {
      reportDataProblem(path, "bad frame " + std::to_string(f) + ": " + std::to_string(frame.width) + " x " +
                                  std::to_string(frame.height) + " pixels");
    }
    const size_t kept = static_cast<size_t>(std::min<uint64_t>(size, file.remaining()));
    if (kept != 0) {
      frame.pixels = allocateBytes(kept);
      if (!frame.pixels) return false;
      frame.dataSize = static_cast<uint32_t>(file.read(frame.pixels.get(), kept));
    }
    if (cut) break;
  }
  return true;
}

bool Image::loadNumbered(std::string_view path, uint16_t number) {
  // Numbered families end where a member is missing, and the game finds
  // the end that way; only member 0 must be there.
  return loadFile(numberedFileName(path, number), number == 0);
}

std::optional<PixelRect> framesBounds(const Image& image, uint16_t x, uint16_t y) {
  std::optional<PixelRect> box;
  for (uint16_t f = 0; f < image.frameCount(); ++f) {
    const int w = image.width(f);
    const int h = image.height(f);
    if (w == 0 || h == 0) continue;
    const int left = static_cast<uint16_t>(x + image.offsetX(f));
    const int top = static_cast<uint16_t>(y + image.offsetY(f));
    const PixelRect r{left, top, left + w, top + h};
    if (!box) {
      box = r;
    } else {
      box = PixelRect{std::min(box->left, r.left), std::min(box->top, r.top), std::max(box->right, r.right),
                      std::max(box->bottom, r.bottom)};
    }
  }
  return box;
}

bool Image::allocate(uint16_t width, uint16_t height) {
  size_t size = size_t{width} * height;
  // An animation slot saves the background under every frame it shows:
  // a block of the same size is cleared and kept rather than freed and
  // made again, step after step.
  if (!fileName_ && frames_.size() == 1 && frames_[0].pixels && frames_[0].dataSize == size) {
    ImageFrame& frame = frames_[0];
    frame.width = width;
    frame.height = height;
    frame.offsetX = frame.offsetY = 0;
    std::memset(frame.pixels.get(), 0, size);
    return true;
  }
  release();
  ImageFrame frame;
  frame.width = width;
  frame.height = height;
  frame.dataSize = static_cast<uint32_t>(size);
  frame.pixels = allocateBytes(size);
  if (size != 0 && !frame.pixels) return false;
  frames_.push_back(std::move(frame));
  return true;
}

void Image::release() {
  frames_.clear();
  frames_.shrink_to_fit();
  fileName_.reset();
}

}  // namespace zb
