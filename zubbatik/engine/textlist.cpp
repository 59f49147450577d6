#include "engine/textlist.h"

#include <algorithm>

#include "engine/files.h"

namespace zb {

bool TextList::load(std::string_view path) {
  if (fileName_ && *fileName_ == path) return true;
  fileName_ = std::string(path);
  FileReader file;
  if (!file.open(dataPath(path))) {
    reportDataProblem(path, file.openProblem());
    return false;
  }
  release();

  uint8_t header[kTextListHeaderSize] = {};
  if (!file.readExact(header, sizeof header)) reportDataProblem(path, "too short: no header");
  uint32_t count = getU32(header + 2);
  // Every entry takes at least its 4-byte length; a larger count is
  // damage, and honouring it would only allocate a useless table.
  if (count > file.remaining() / 4) {
    reportDataProblem(path, "counts that disagree: " + std::to_string(count) + " entries declared in " +
                                std::to_string(file.remaining()) + " bytes");
    return false;
  }
  entries_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string& entry = entries_[i];
    uint8_t lengthBytes[4];
    if (!file.readExact(lengthBytes, sizeof lengthBytes)) {
      reportDataProblem(path, "too short: " + std::to_string(count) + " entries declared, " + std::to_string(i) +
                                  " in the file");
      break;
    }
    const uint32_t declared = getU32(lengthBytes);
    if (declared > file.remaining()) {
      reportDataProblem(path, "too short: entry " + std::to_string(i) + " runs past the end of the file");
    }
    size_t length = static_cast<size_t>(std::min<uint64_t>(declared, file.remaining()));
    entry.resize(length);
    entry.resize(file.read(entry.data(), length));
  }
  return true;
}

void TextList::release() {
  entries_.clear();
  entries_.shrink_to_fit();
}

}  // namespace zb
