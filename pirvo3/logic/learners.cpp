/*
 * Reads, checks and writes the learners' list in its line-based text file, and turns typed names
 * and target speeds into the values the list keeps. parseLearners fills a LearnerList line by line
 * and counts the lines it cannot use. loadLearners wraps it with the file read (readDataFile), the
 * UTF-8 check and the fall back to the list of a first start; formatLearners and saveLearners go
 * the other way through replaceFile. The highest number given is carried through every step, so
 * nextId never hands out a removed learner's number again.
 */
#include "learners.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

#include "history.h"
#include "lesson_file.h"
#include "text.h"

namespace pirvo3 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "pirvo3 learners 1";
constexpr std::size_t kNameMaxChars = 40;
constexpr std::int64_t kTargetMinMilli = 500;
constexpr std::int64_t kTargetMaxMilli = 20000;

// Only a whole decimal text with nothing left over counts: "12" gives 12, while "12x", "" or a
// value beyond int64 give false; a leading minus is accepted and left to the callers' range
// checks.
bool parseInt(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const Learner* LearnerList::find(std::int64_t id) const {
  for (const Learner& l : learners) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

const Learner* LearnerList::findNamed(const std::string& name) const {
  for (const Learner& l : learners) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Needs a non-empty list, since front() of an empty vector is undefined; defaultLearners and
// loadLearners both leave at least one learner.
const Learner& LearnerList::current() const {
  const Learner* l = find(chosen);
  return l ? *l : learners.front();
}

// Takes the greater of lastId and every listed number, plus one: lastId 3 with learners 1 and 5
// gives 6.
std::int64_t LearnerList::nextId() const {
  std::int64_t last = lastId;
  for (const Learner& l : learners) last = std::max(last, l.id);
  return last + 1;
}

LearnerList defaultLearners(const std::string& name) {
  LearnerList list;
  list.learners.push_back({kDefaultLearner, name, kDefaultTargetMilli});
  list.chosen = kDefaultLearner;
  return list;
}

// "last" is written as the higher of lastId and the highest listed number, so a learner listed
// without raising lastId still has their number reserved. The name goes last, as the rest of the
// line, so it may contain blanks.
std::string formatLearners(const LearnerList& list) {
  std::string out = std::string(kHeader) + "\nchosen " + std::to_string(list.chosen) +
                    "\nlast " + std::to_string(std::max(list.lastId, list.nextId() - 1)) + '\n';
  for (const Learner& l : list.learners) {
    out += "learner " + std::to_string(l.id) + ' ' + std::to_string(l.targetMilli) + ' ' +
           l.name + '\n';
  }
  return out;
}

bool parseLearners(const std::string& text, LearnerList& list, int& bad) {
  list = {};
  bad = 0;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  // A trailing CR is dropped so a file saved with CR LF ends still matches.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) return false;
  bool chosenSeen = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string word;
    std::string idText;
    std::string targetText;
    words >> word;
    std::int64_t id = 0;
    std::int64_t target = 0;
    // Only the first "chosen" line is taken, and nothing may follow its number; a second one
    // counts as bad.
    if (word == "chosen" && !chosenSeen && (words >> idText) && parseInt(idText, id) &&
        words.peek() == EOF) {
      list.chosen = id;
      chosenSeen = true;
      continue;
    }
    if (word == "last" && (words >> idText) && parseInt(idText, id) && words.peek() == EOF) {
      // Several "last" lines keep the highest.
      list.lastId = std::max(list.lastId, id);
      continue;
    }
    if (word == "learner" && (words >> idText) && parseInt(idText, id) && id > 0) {
      // The number of a line that makes no other sense is still taken:
      // its data must not go to a new learner.
      list.lastId = std::max(list.lastId, id);
      // The target must lie between 0.5 and 20 characters a second (500 to 20000 thousandths).
      if ((words >> targetText) && parseInt(targetText, target) && target >= kTargetMinMilli &&
          target <= kTargetMaxMilli) {
        std::string rest;
        // The rest keeps its leading blank and any inner ones; learnerName trims it.
        std::getline(words, rest);
        const std::string name = learnerName(rest);
        // A repeated number or name makes the later line bad; the first one stays.
        if (!name.empty() && !list.find(id) && !list.findNamed(name)) {
          list.learners.push_back({id, name, target});
          continue;
        }
      }
    }
    // Every line that no branch above took, an unknown word included, lands here.
    ++bad;
  }
  // A list without a "chosen" line is still returned, but counts as damaged.
  if (!chosenSeen) ++bad;
  return true;
}

LearnersLoad loadLearners(const fs::path& file, const std::string& defaultName) {
  LearnersLoad load;
  load.list = defaultLearners(defaultName);
  std::error_code ec;
  // A dangling link counts as present, so its failed open is reported as unreadable rather than
  // taken for a first start.
  const bool exists = fs::exists(fs::symlink_status(file, ec)) || fs::exists(file, ec);
  if (!exists) return load;
  std::string bytes;
  const DataFile status = readDataFile(file, bytes);
  if (status != DataFile::Ok) {
    load.status = LearnersFile::Unreadable;
    load.detail = status == DataFile::Missing ? "файл не открывается"
                                              : dataFileProblem(file.string(), status);
    return load;
  }
  LearnerList list;
  int bad = 0;
  // A wrong first line or invalid UTF-8 gives Damaged with the first-start list and `read` 0.
  if (!isValidUtf8(bytes) || !parseLearners(bytes, list, bad)) {
    load.status = LearnersFile::Damaged;
    return load;
  }
  load.status = bad == 0 ? LearnersFile::Ok : LearnersFile::Damaged;
  load.read = list.learners.size();
  if (!list.learners.empty()) {
    // An unknown chosen number falls back to the first learner read.
    if (!list.find(list.chosen)) list.chosen = list.learners.front().id;
    load.list = std::move(list);
  } else {
    // Numbers named by lines that made no sense stay taken.
    load.list.lastId = std::max(load.list.lastId, list.lastId);
  }
  return load;
}

bool saveLearners(const fs::path& file, const LearnerList& list, std::string& why) {
  return replaceFile(file, formatLearners(list), why);
}

std::string copyAsideLearners(const fs::path& file, std::int64_t localSeconds) {
  std::string stamp;
  // "2024-09-02 09:15:00" becomes the stamp "20240902-091500".
  for (char c : isoDateTime(localSeconds)) {  // "2024-09-02 09:15:00"
    if (c == ' ') {
      stamp += '-';
    } else if (c != ':' && c != '-') {
      stamp += c;
    }
  }
  std::error_code ec;
  // Tries the plain name, then suffixes -2 to -99; when all are taken, no copy is made and the
  // name is empty.
  for (int n = 1; n < 100; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    if (fs::exists(aside, ec)) continue;
    if (!fs::copy_file(file, aside, ec) || ec) return {};
    return aside.filename().string();
  }
  return {};
}

std::string learnerName(const std::string& text) {
  std::u32string name;
  // Works on code points, so the 40-character limit counts characters, not bytes; "\tСаша\n" gives
  // "Саша".
  for (char32_t c : toUtf32(text)) {
    // One line: breaks, tabs and control characters become blanks.
    name.push_back(c < 0x20 || c == 0x7F ? U' ' : c);
  }
  const auto begin = name.find_first_not_of(U' ');
  if (begin == std::u32string::npos) return {};
  const auto end = name.find_last_not_of(U' ');
  name = name.substr(begin, end - begin + 1);
  // A name too long after trimming is refused, not cut.
  if (name.size() > kNameMaxChars) return {};
  return toUtf8(name);
}

std::int64_t parseTargetSpeed(const std::string& text) {
  std::string t;
  for (char c : text) {
    // Blanks are dropped and a comma read as a point: "2,5" gives units 2, tenth 5, so 2500; "2."
    // and "2.55" fail on the tenths.
    if (c != ' ') t.push_back(c == ',' ? '.' : c);
  }
  const auto dot = t.find('.');
  const std::string whole = t.substr(0, dot);
  const std::string tenths = dot == std::string::npos ? std::string() : t.substr(dot + 1);
  std::int64_t units = 0;
  std::int64_t tenth = 0;
  if (!parseInt(whole, units) || units < 0) return -1;
  if (dot != std::string::npos && (tenths.size() != 1 || !parseInt(tenths, tenth) || tenth < 0)) {
    return -1;
  }
  // Checking the whole part first keeps the product from overflowing; "20.5" passes here, becomes
  // 20500 and is refused below.
  if (units > kTargetMaxMilli / 1000) return -1;
  const std::int64_t milli = units * 1000 + tenth * 100;
  return milli >= kTargetMinMilli && milli <= kTargetMaxMilli ? milli : -1;
}

std::string accountName() {
  std::string name;
  if (const passwd* pw = ::getpwuid(::getuid())) {
    if (pw->pw_gecos) {
      name = pw->pw_gecos;
      // Only the GECOS full name up to the first comma is used.
      name = name.substr(0, name.find(','));
    }
    if (learnerName(name).empty() && pw->pw_name) name = pw->pw_name;
  }
  // Text that is not UTF-8 is dropped, leaving the default name.
  if (!isValidUtf8(name)) name.clear();
  name = learnerName(name);
  return name.empty() ? "Ученик" : name;
}

fs::path learnerTextsDir(const fs::path& base, std::int64_t learner) {
  if (base.empty() || learner == kDefaultLearner) return base;
  fs::path dir = base;
  // The suffix joins the last component itself: base "texts" for learner 3 gives "texts-3".
  dir += "-" + std::to_string(learner);
  return dir;
}

}  // namespace pirvo3
