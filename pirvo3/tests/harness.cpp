#include "harness.h"

#include <unistd.h>

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

namespace pirvo3::testing {

void makeOddFile(const std::filesystem::path& file, OddFile kind) {
  std::filesystem::remove_all(file);
  switch (kind) {
    case OddFile::Fifo:
      ::mkfifo(file.c_str(), 0600);
      break;
    case OddFile::LinkToDevZero:
      std::filesystem::create_symlink("/dev/zero", file);
      break;
    case OddFile::Folder:
      std::filesystem::create_directory(file);
      break;
    case OddFile::OverOneMegabyte:
      // Lines of a lesson, so that only the size is wrong.
      std::ofstream out(file, std::ios::binary);
      for (int i = 0; i < 120000; ++i) out << "jkkj jj\r\n";
      break;
  }
}

std::filesystem::path freshDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = name;
  if (info) unique += std::string("_") + info->test_suite_name() + "_" + info->name();
  for (char& c : unique) {
    if (c == '/') c = '_';
  }
  // The process id keeps two runs of the suite at the same time (two
  // checkouts on one machine) out of each other's folders.
  unique += "_" + std::to_string(::getpid());
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / unique;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void writeLesson(const std::filesystem::path& file, const std::vector<std::string>& lines,
                 bool utf8) {
  std::ofstream f(file, std::ios::binary);
  for (const auto& line : lines) {
    std::string bytes = line;
    if (!utf8) utf8ToCp1251(line, bytes);
    f << bytes << "\r\n";
  }
}

std::string testLine(int k) { return "т" + std::to_string(k) + " к"; }

std::vector<std::string> testLesson(int lines) {
  std::vector<std::string> out;
  for (int k = 1; k <= lines; ++k) out.push_back(testLine(k));
  return out;
}

void writeMenuPicture(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "pidata");
  std::ofstream(dir / kMenuPicture, std::ios::binary) << "GIF89a";
}

Harness::Harness(std::filesystem::path dataDir, std::string decimalSeparator, bool menuPicture,
                 std::filesystem::path textsDir, std::filesystem::path learnersFile)
    : dir(std::move(dataDir)),
      pictureWritten(menuPicture && (writeMenuPicture(dir), true)),
      app(clock, printer, desktop, printer,
          AppConfig{std::move(decimalSeparator), dir, &history, std::move(textsDir),
                    std::move(learnersFile)}) {
  app.start();
}

std::string Harness::output() {
  std::string text = out.str();
  out.str("");
  return text;
}

}  // namespace pirvo3::testing
