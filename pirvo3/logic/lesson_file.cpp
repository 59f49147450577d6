/*
 * Reads the program's small data files with checks on their kind and size, writes them by
 * replacing the whole file, and turns lesson files into lines. readDataFile is the one reading
 * path. readLessonLines builds on it, taking lines as UTF-8 when the file starts with a byte-order
 * mark or every line is valid UTF-8, and converting them with cp1251ToUtf8 otherwise;
 * readLessonLine and checkLessonFile build on that. checkDataFile judges a file without reading
 * it, dataFileProblem words a status for the user, and replaceFile writes through a ".new" file
 * renamed over the target.
 */
#include "lesson_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "text.h"

namespace pirvo3 {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Splits raw bytes into lines at CR LF, LF or CR; a final line without an
// end counts, an empty remainder after the last end does not.
std::vector<std::string> splitLines(std::string_view bytes, std::size_t maxLines) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  // Splitting stops at maxLines, so the rest of a long file is never split; "a\n\n" gives "a" and
  // "", "a\r\nb\rc" gives "a", "b", "c".
  while (i < bytes.size() && lines.size() < maxLines) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      lines.emplace_back(bytes.substr(start, i - start));
      // CR LF is consumed as one line end; the bounds check keeps a final lone CR from reading
      // past the end.
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size() && lines.size() < maxLines) lines.emplace_back(bytes.substr(start));
  return lines;
}

}  // namespace

DataFile checkDataFile(const std::filesystem::path& file) {
  std::error_code ec;
  // status follows links, and any error reading it is reported as Missing.
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return DataFile::Missing;
  if (!std::filesystem::is_regular_file(status)) return DataFile::NotRegular;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return DataFile::Missing;
  return size > kDataFileMaxBytes ? DataFile::TooLarge : DataFile::Ok;
}

bool replaceFile(const std::filesystem::path& file, const std::string& bytes, std::string& why) {
  std::error_code ec;
  // A failure to create the folder is ignored here; the write below then fails and reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    // Truncating means a ".new" left over from an earlier write is overwritten.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    // Checked after close, so an error while flushing on close is caught too.
    if (!out) {
      why = "не удаётся записать файл " + temporary.string();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // rename replaces an existing file in one step, so the old contents stay until the new file is
  // complete.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    why = "не удаётся записать файл " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

DataFile readDataFile(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a FIFO put there since the check cannot hold the
  // open; fstat then looks at what was really opened.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Any failed open, missing rights included, is reported as Missing.
  if (fd < 0) return DataFile::Missing;
  struct stat st {};
  DataFile result = DataFile::Ok;
  if (::fstat(fd, &st) != 0) {
    result = DataFile::Missing;
  } else if (!S_ISREG(st.st_mode)) {
    result = DataFile::NotRegular;
  } else if (static_cast<std::uintmax_t>(st.st_size) > kDataFileMaxBytes) {
    result = DataFile::TooLarge;
  } else {
    // The file may grow while it is read: one byte past the limit tells.
    bytes.resize(static_cast<std::size_t>(kDataFileMaxBytes) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      // A read interrupted by a signal is simply retried.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Zero is the end of the file; a read error reports Missing.
        if (n < 0) result = DataFile::Missing;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    if (got > kDataFileMaxBytes) result = DataFile::TooLarge;
    // On any failure nothing read is handed back.
    bytes.resize(result == DataFile::Ok ? got : 0);
    bytes.shrink_to_fit();
  }
  ::close(fd);
  return result;
}

std::string dataFileProblem(const std::string& shown, DataFile status) {
  switch (status) {
    case DataFile::Ok:
      return {};
    case DataFile::Missing:
      return "Не удаётся открыть файл «" + shown + "».";
    case DataFile::NotRegular:
      return "«" + shown + "» — не обычный файл (канал, устройство или папка); программа его не читает.";
    case DataFile::TooLarge:
      return "Файл «" + shown + "» больше 1 МБ; программа его не читает.";
  }
  return {};
}

LessonLines readLessonLines(const std::filesystem::path& file, std::size_t maxLines) {
  LessonLines result;
  std::string bytes;
  result.status = readDataFile(file, bytes);
  if (result.status != DataFile::Ok) return result;
  bool utf8 = false;
  std::string_view view = bytes;
  // With a byte-order mark the lines are taken as UTF-8 without further checks.
  if (view.substr(0, kBom.size()) == kBom) {
    view.remove_prefix(kBom.size());
    utf8 = true;
  }
  result.lines = splitLines(view, maxLines);
  // Only the first maxLines lines decide the encoding, and all lines get the same one, so lines of
  // one file never mix encodings.
  if (!utf8) {
    utf8 = true;
    for (const auto& line : result.lines) utf8 = utf8 && isValidUtf8(line);
  }
  if (!utf8) {
    for (auto& line : result.lines) line = cp1251ToUtf8(line);
  }
  return result;
}

LessonLine readLessonLine(const std::filesystem::path& file, int number) {
  LessonLine result;
  if (number < 1) return result;
  // The number is 1-based; reading stops at that many lines, so the last line read is the wanted
  // one.
  const LessonLines read = readLessonLines(file, static_cast<std::size_t>(number));
  result.file = read.status;
  if (read.status == DataFile::Missing) return result;
  if (read.status != DataFile::Ok) {
    result.status = LineStatus::Refused;
    return result;
  }
  if (read.lines.size() < static_cast<std::size_t>(number)) {
    result.status = LineStatus::TooShort;
    return result;
  }
  result.text = read.lines.back();
  // An empty line is told apart from a missing one (TooShort).
  result.status = result.text.empty() ? LineStatus::Empty : LineStatus::Ok;
  return result;
}

std::vector<std::string> checkLessonFile(const std::filesystem::path& file,
                                         const std::string& keys) {
  std::vector<std::string> problems;
  const std::string name = file.filename().string();
  std::string bytes;
  // Only an unreadable file stops the checks; every other problem is collected and the checks go
  // on.
  if (readDataFile(file, bytes) != DataFile::Ok) {
    problems.push_back(name + ": cannot be read, or is not a regular file of at most 1 MB");
    return problems;
  }
  if (std::string_view(bytes).substr(0, kBom.size()) == kBom) {
    problems.push_back(name + ": starts with a UTF-8 byte-order mark, expected Windows-1251");
  }
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Pure ASCII is valid UTF-8 as well, so it is not reported as UTF-8.
  if (!ascii && isValidUtf8(bytes)) {
    problems.push_back(name + ": is UTF-8, expected Windows-1251");
  }
  // Only the first line end that is not CR LF is reported.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (crlf) {
      ++i;
    } else if (bytes[i] == '\r' || bytes[i] == '\n') {
      problems.push_back(name + ": a line does not end in CR LF");
      break;
    }
  }
  const LessonLines read = readLessonLines(file, kLessonLines + 1);
  if (read.lines.size() < static_cast<std::size_t>(kLessonLines)) {
    problems.push_back(name + ": " + std::to_string(read.lines.size()) + " lines, expected " +
                       std::to_string(kLessonLines));
  }
  const std::u32string allowed = toUtf32(keys);
  // Lines are checked as code points; each line reports only its first character outside `keys`.
  const std::size_t checked = std::min<std::size_t>(read.lines.size(), kLessonLines);
  for (std::size_t i = 0; i < checked; ++i) {
    const std::string where = name + " line " + std::to_string(i + 1);
    const std::u32string line = toUtf32(read.lines[i]);
    if (line.empty()) {
      problems.push_back(where + ": empty");
      continue;
    }
    for (char32_t c : line) {
      if (allowed.find(c) == std::u32string::npos) {
        problems.push_back(where + ": character '" + toUtf8(c) + "' is not among the lesson's keys");
        break;
      }
    }
    if (line.front() == U' ' || line.back() == U' ') {
      problems.push_back(where + ": leading or trailing blank");
    }
    if (line.find(U"  ") != std::u32string::npos) {
      problems.push_back(where + ": two blanks in a row");
    }
  }
  return problems;
}

}  // namespace pirvo3
