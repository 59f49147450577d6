#include "own_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lesson_file.h"
#include "text.h"

namespace pirvo3 {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool cyrillic(char32_t c) { return (c >= 0x430 && c <= 0x44F) || c == 0x451; }
bool latin(char32_t c) { return c >= 'a' && c <= 'z'; }

// What a learner types for a character the keyboard does not have, or 0
// when the character stays as it is. Blanks of every kind become a space.
char32_t keyboardForm(char32_t c) {
  switch (c) {
    case U'\t': case U'\n': case U'\r': case U'\v': case U'\f':
    case 0x00A0: case 0x2002: case 0x2003: case 0x2009: case 0x200A: case 0x202F:
      return U' ';
    case 0x00AB: case 0x00BB: case 0x201C: case 0x201D: case 0x201E: case 0x201F:
      return U'"';
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032:
      return U'\'';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
      return U'-';
    default:
      return 0;
  }
}

}  // namespace

std::string decodeTextBytes(std::string_view bytes) {
  if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
  if (isValidUtf8(bytes)) return std::string(bytes);
  return cp1251ToUtf8(bytes);
}

OwnText prepareOwnText(std::string_view utf8) {
  OwnText out;
  std::u32string text;
  bool anyCyrillic = false;
  bool anyLatin = false;
  for (char32_t c : toUtf32(utf8)) {
    if (c == 0x2026) {  // the ellipsis, three full stops on a keyboard
      text += U"...";
      continue;
    }
    if (const char32_t k = keyboardForm(c)) c = k;
    c = lowerCase(c);
    anyCyrillic = anyCyrillic || cyrillic(c);
    anyLatin = anyLatin || latin(c);
    text.push_back(c);
  }
  if (anyCyrillic && anyLatin) {
    out.problem =
        "В тексте есть и русские, и латинские буквы. Текст набирается на одной раскладке: "
        "оставьте в нём буквы только одного алфавита.";
    return out;
  }
  out.layout = anyLatin ? KeyLayout::EnglishUs : KeyLayout::Russian;

  // Untypeable characters out, runs of blanks to one.
  std::u32string kept;
  std::u32string dropped;
  for (char32_t c : text) {
    if (c != U' ' && !typeable(out.layout, c)) {
      if (dropped.find(c) == std::u32string::npos) dropped.push_back(c);
      c = U' ';  // a dropped character still parts the words beside it
    }
    if (c == U' ' && (kept.empty() || kept.back() == U' ')) continue;
    kept.push_back(c);
  }
  while (!kept.empty() && kept.back() == U' ') kept.pop_back();
  out.dropped = toUtf8(dropped);
  if (kept.empty()) {
    out.problem = "В тексте нет ничего, что можно набрать на клавиатуре.";
    return out;
  }

  // Words packed into lines; a word longer than a line is cut.
  std::u32string line;
  std::size_t start = 0;
  while (start < kept.size()) {
    std::size_t end = kept.find(U' ', start);
    if (end == std::u32string::npos) end = kept.size();
    std::u32string word = kept.substr(start, end - start);
    start = end + 1;
    while (!word.empty()) {
      if (line.empty() && word.size() > kOwnTaskMaxChars) {
        out.tasks.push_back(toUtf8(word.substr(0, kOwnTaskMaxChars)));
        word.erase(0, kOwnTaskMaxChars);
      } else if (line.empty()) {
        line = std::move(word);
        word.clear();
      } else if (line.size() + 1 + word.size() <= kOwnTaskMaxChars) {
        line.push_back(U' ');
        line += word;
        word.clear();
      } else {
        out.tasks.push_back(toUtf8(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) out.tasks.push_back(toUtf8(line));
  out.ok = true;
  return out;
}

std::string droppedMessage(const OwnText& text) {
  if (text.dropped.empty()) return {};
  std::string list;
  for (char32_t c : toUtf32(text.dropped)) {
    if (!list.empty()) list += ' ';
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      list += code;
    } else {
      list += "«" + toUtf8(c) + "»";
    }
  }
  return std::string("Этих знаков нет на клавиатуре ") +
         (text.layout == KeyLayout::Russian ? "русской" : "английской") +
         " раскладки, они убраны из текста: " + list + ".";
}

bool readStoredText(const std::filesystem::path& file, StoredText& text) {
  std::string bytes;
  if (readDataFile(file, bytes) != DataFile::Ok || !isValidUtf8(bytes)) return false;
  std::istringstream in(bytes);
  std::string layout;
  if (!std::getline(in, text.name) || !std::getline(in, layout)) return false;
  if (layout != "ru" && layout != "en") return false;
  text.layout = layout == "ru" ? KeyLayout::Russian : KeyLayout::EnglishUs;
  text.tasks.clear();
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || charCount(line) > kOwnTaskMaxChars) return false;
    for (char32_t c : toUtf32(line)) {
      if (!typeable(text.layout, c)) return false;
    }
    text.tasks.push_back(line);
  }
  text.file = file.filename().string();
  return !text.name.empty() && !text.tasks.empty();
}

std::vector<StoredText> TextFolder::list() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == 12 && name.rfind("text-", 0) == 0 && name.ends_with(".txt")) {
      files.push_back(name);
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<StoredText> out;
  for (const std::string& f : files) {
    StoredText text;
    if (readStoredText(dir_ / f, text)) out.push_back(std::move(text));
  }
  return out;
}

bool TextFolder::write(const StoredText& text, std::string& why) {
  std::string bytes = text.name + '\n' + (text.layout == KeyLayout::Russian ? "ru" : "en") + '\n';
  for (const std::string& task : text.tasks) bytes += task + '\n';
  return replaceFile(dir_ / text.file, bytes, why);
}

namespace {

// Names are one line: breaks and control characters become blanks.
std::string oneLine(const std::string& name) {
  std::u32string out;
  for (char32_t c : toUtf32(name)) {
    if (c < 0x20 || c == 0x7F) c = U' ';
    if (c == U' ' && (out.empty() || out.back() == U' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return toUtf8(out);
}

}  // namespace

bool TextFolder::add(const std::string& name, const OwnText& text, std::string& why,
                     std::string* file) {
  StoredText stored;
  stored.name = oneLine(name);
  if (stored.name.empty()) stored.name = "Свой текст";
  stored.layout = text.layout;
  stored.tasks = text.tasks;
  int last = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    if (f.size() >= 12 && f.rfind("text-", 0) == 0) last = std::max(last, std::atoi(f.c_str() + 5));
  }
  if (last >= 999) {
    why = "своих текстов уже 999";
    return false;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "text-%03d.txt", last + 1);
  stored.file = buf;
  if (!write(stored, why)) return false;
  if (file) *file = stored.file;
  return true;
}

bool TextFolder::rename(const std::string& file, const std::string& name, std::string& why) {
  StoredText text;
  if (!readStoredText(dir_ / file, text)) {
    why = "не удаётся прочитать файл " + (dir_ / file).string();
    return false;
  }
  text.name = oneLine(name);
  if (text.name.empty()) {
    why = "название не может быть пустым";
    return false;
  }
  return write(text, why);
}

bool TextFolder::remove(const std::string& file, std::string& why) {
  // The history keeps the runs of a removed text under its file name: an
  // empty marker (text-NNN.removed) keeps that number from a new text,
  // which would otherwise take over the old runs and tick.
  const std::filesystem::path marker = (dir_ / file).replace_extension(".removed");
  std::ofstream(marker, std::ios::trunc).flush();
  std::error_code ec;
  if (!std::filesystem::remove(dir_ / file, ec) || ec) {
    std::filesystem::remove(marker, ec);
    why = "не удаётся удалить файл " + (dir_ / file).string();
    return false;
  }
  return true;
}

std::string textNameOfFile(const std::filesystem::path& file) {
  return file.stem().string();
}

}  // namespace pirvo3
