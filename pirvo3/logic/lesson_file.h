// Lesson files: one task a line, line k holding task k.
//
// The files ship in Windows-1251 with CR LF line ends. The reader also takes
// UTF-8 (with or without a byte-order mark) and lines ending in LF or CR
// alone, so that a lesson edited on Linux keeps working.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pirvo3 {

// The files beside the program (lessons, the background picture, the help
// page) are small. Anything larger, or anything but a regular file (a FIFO
// holds its reader for ever, /dev/zero never ends), is refused unread.
inline constexpr std::uintmax_t kDataFileMaxBytes = 1024 * 1024;

enum class DataFile { Ok, Missing, NotRegular, TooLarge };

// What the file is, found without waiting on it (symbolic links followed).
DataFile checkDataFile(const std::filesystem::path& file);
// Reads the whole file into `bytes` when it is a regular file of at most
// kDataFileMaxBytes; reading never blocks and never allocates more.
DataFile readDataFile(const std::filesystem::path& file, std::string& bytes);
// Why a data file cannot be used, naming it as `shown`: a sentence for a
// message box. Empty for DataFile::Ok.
std::string dataFileProblem(const std::string& shown, DataFile status);

// Puts `bytes` in place of the file (its folder made when missing) through
// a ".new" copy beside it, so that a failed write never leaves half a file.
// False, with `why` a sentence for a message box, when it cannot.
bool replaceFile(const std::filesystem::path& file, const std::string& bytes, std::string& why);

// Lines every lesson file must hold: tasks 2 to 85 and the closing line 86.
inline constexpr int kLessonLines = 86;

struct LessonLines {
  DataFile status = DataFile::Missing;
  std::vector<std::string> lines;  // UTF-8, without line ends
};

// Reads at most maxLines lines from the start of the file.
LessonLines readLessonLines(const std::filesystem::path& file, std::size_t maxLines);

enum class LineStatus { Ok, Missing, Refused, TooShort, Empty };

struct LessonLine {
  LineStatus status = LineStatus::Missing;
  DataFile file = DataFile::Missing;  // why a Missing or Refused file is
  std::string text;
};

// Line number (1-based) of the file, read afresh from the file's start.
LessonLine readLessonLine(const std::filesystem::path& file, int number);

// Everything wrong with a lesson file as shipped: encoding, line ends, line
// count, and lines that are empty, hold a character outside `keys`, or
// carry blanks the user cannot see (leading, trailing or doubled). Empty
// when the file is sound.
std::vector<std::string> checkLessonFile(const std::filesystem::path& file,
                                         const std::string& keys);

}  // namespace pirvo3
