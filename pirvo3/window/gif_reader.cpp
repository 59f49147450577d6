#include "gif_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pirvo3 {

namespace {

constexpr int kMaxSide = 4096;
constexpr int kMaxCodes = 4096;

class Bytes {
 public:
  explicit Bytes(const QByteArray& data)
      : p_(reinterpret_cast<const std::uint8_t*>(data.constData())),
        size_(static_cast<std::size_t>(data.size())) {}
  bool has(std::size_t n) const { return size_ - pos_ >= n; }
  std::uint8_t byte() { return p_[pos_++]; }
  int word() {
    const int lo = p_[pos_];
    const int hi = p_[pos_ + 1];
    pos_ += 2;
    return lo | (hi << 8);
  }
  const std::uint8_t* here() const { return p_ + pos_; }
  void skip(std::size_t n) { pos_ += n; }

 private:
  const std::uint8_t* p_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Reads a colour table of 2^(bits+1) entries.
bool colourTable(Bytes& in, int bits, std::vector<QRgb>& table) {
  const std::size_t count = std::size_t{1} << (bits + 1);
  if (!in.has(count * 3)) return false;
  table.resize(count);
  for (QRgb& c : table) {
    const int r = in.byte();
    const int g = in.byte();
    const int b = in.byte();
    c = qRgb(r, g, b);
  }
  return true;
}

// Skips a run of data sub-blocks up to its empty terminator.
bool skipBlocks(Bytes& in) {
  for (;;) {
    if (!in.has(1)) return false;
    const std::size_t n = in.byte();
    if (n == 0) return true;
    if (!in.has(n)) return false;
    in.skip(n);
  }
}

// The LZW stream of the image into `indices` (width * height of them).
bool decodeLzw(Bytes& in, std::vector<std::uint8_t>& indices) {
  if (!in.has(1)) return false;
  const int minCodeSize = in.byte();
  if (minCodeSize < 2 || minCodeSize > 8) return false;
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;

  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kMaxCodes> first{};
  std::array<std::uint16_t, kMaxCodes> length{};
  for (int i = 0; i < clearCode; ++i) {
    suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    length[static_cast<std::size_t>(i)] = 1;
  }

  int codeSize = minCodeSize + 1;
  int next = clearCode + 2;
  int previous = -1;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  std::size_t blockLeft = 0;
  std::uint8_t* out = indices.data();
  std::uint8_t* const end = out + indices.size();

  for (;;) {
    while (bitCount < codeSize) {
      if (blockLeft == 0) {
        if (!in.has(1)) return false;
        blockLeft = in.byte();
        if (blockLeft == 0) return out == end;  // the stream ended without its end code
      }
      if (!in.has(1)) return false;
      bitBuffer |= static_cast<std::uint32_t>(in.byte()) << bitCount;
      bitCount += 8;
      --blockLeft;
    }
    const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitCount -= codeSize;

    if (code == clearCode) {
      codeSize = minCodeSize + 1;
      next = clearCode + 2;
      previous = -1;
      continue;
    }
    if (code == endCode) break;
    if (code > next || (code == next && previous < 0) || code >= kMaxCodes) return false;

    if (previous >= 0 && next < kMaxCodes) {
      // The new string: the previous one and the first index of this one
      // (of the previous one when this code is the string being made).
      const auto n = static_cast<std::size_t>(next);
      const auto p = static_cast<std::size_t>(previous);
      prefix[n] = static_cast<std::uint16_t>(previous);
      suffix[n] = code == next ? first[p] : first[static_cast<std::size_t>(code)];
      first[n] = first[p];
      length[n] = static_cast<std::uint16_t>(length[p] + 1);
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    } else if (code == next) {
      return false;  // the table is full: no string can be made
    }
    // The string, written back to front straight into place.
    const std::size_t n = length[static_cast<std::size_t>(code)];
    if (static_cast<std::size_t>(end - out) < n) return false;
    std::uint8_t* at = out + n;
    int c = code;
    while (c >= clearCode) {
      *--at = suffix[static_cast<std::size_t>(c)];
      c = prefix[static_cast<std::size_t>(c)];
      if (at == out) return false;
    }
    *--at = static_cast<std::uint8_t>(c);
    if (at != out) return false;
    out += n;
    previous = code;
  }
  // The end code: the image must be complete; the rest of its blocks is skipped.
  if (out != end) return false;
  if (blockLeft > 0) {
    if (!in.has(blockLeft)) return false;
    in.skip(blockLeft);
  }
  return skipBlocks(in);
}

}  // namespace

QImage readPlainGif(const QByteArray& data) {
  Bytes in(data);
  if (!in.has(13)) return {};
  if (std::memcmp(in.here(), "GIF87a", 6) != 0 && std::memcmp(in.here(), "GIF89a", 6) != 0) return {};
  in.skip(6);
  const int width = in.word();
  const int height = in.word();
  const int screenFlags = in.byte();
  in.skip(2);  // background colour, aspect ratio
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  std::vector<QRgb> global;
  if ((screenFlags & 0x80) && !colourTable(in, screenFlags & 7, global)) return {};

  for (;;) {
    if (!in.has(1)) return {};
    const int kind = in.byte();
    if (kind == 0x21) {  // an extension
      if (!in.has(1)) return {};
      const int label = in.byte();
      if (label == 0xF9) {
        // Graphic control: a transparent colour is left to Qt's reader.
        if (!in.has(2)) return {};
        const std::uint8_t* block = in.here();
        if (block[0] >= 1 && (block[1] & 1)) return {};
      }
      if (!skipBlocks(in)) return {};
      continue;
    }
    if (kind != 0x2C || !in.has(9)) return {};  // the trailer or a damaged file
    const int left = in.word();
    const int top = in.word();
    const int w = in.word();
    const int h = in.word();
    const int flags = in.byte();
    if (left != 0 || top != 0 || w != width || h != height) return {};
    // Interlaced rows are left to Qt's reader, which shows them as it
    // always has.
    if (flags & 0x40) return {};
    std::vector<QRgb> local;
    if ((flags & 0x80) && !colourTable(in, flags & 7, local)) return {};
    const std::vector<QRgb>& colours = (flags & 0x80) ? local : global;
    if (colours.empty()) return {};

    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!decodeLzw(in, indices)) return {};

    // Kept as the indices it is made of: a quarter of the memory of a
    // picture in colours, and drawn as it is.
    for (const std::uint8_t index : indices) {
      if (index >= colours.size()) return {};
    }
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    image.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    const std::uint8_t* source = indices.data();
    for (int y = 0; y < height; ++y, source += width) {
      std::memcpy(image.scanLine(y), source, static_cast<std::size_t>(width));
    }
    return image;
  }
}

}  // namespace pirvo3
