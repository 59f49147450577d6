#include "history.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <tuple>

#include "speed.h"

namespace pirvo3 {

void countKeystroke(std::map<std::string, KeyTally>& keys, const std::string& expected,
                    const std::string& typed) {
  if (expected.empty()) return;
  KeyTally& tally = keys[expected];
  ++tally.presses;
  if (typed != expected) {
    ++tally.errors;
    ++tally.typedInstead[typed];
  }
}

int HistorySummary::total() const { return std::accumulate(runs.begin(), runs.end(), 0); }

StoreResult MemoryHistoryStore::result() {
  StoreResult r;
  r.path = "memory";
  if (fault != HistoryFault::None) {
    r.ok = false;
    r.fault = fault;
    return r;
  }
  r.setAside = std::move(setAside);
  setAside.clear();
  return r;
}

StoreResult MemoryHistoryStore::add(const RunRecord& run) {
  StoreResult r = result();
  if (!r.ok) return r;
  records.push_back(run);
  records.back().id = static_cast<std::int64_t>(records.size());
  records.back().learner = learner_;
  return r;
}

StoreResult MemoryHistoryStore::runs(int lesson, std::size_t limit, std::vector<RunRecord>& out) {
  out.clear();
  StoreResult r = result();
  if (!r.ok) return r;
  for (const RunRecord& run : records) {
    if (run.learner == learner_ && run.lesson == lesson) out.push_back(run);
  }
  if (out.size() > limit) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(limit));
  return r;
}

StoreResult MemoryHistoryStore::summary(HistorySummary& out) {
  out = {};
  StoreResult r = result();
  if (!r.ok) return r;
  for (const RunRecord& run : records) {
    if (run.learner != learner_ || run.lesson < 0 || run.lesson >= kLessonCount) continue;
    ++out.runs[static_cast<std::size_t>(run.lesson)];
    out.latestLesson = run.lesson;
  }
  return r;
}

StoreResult MemoryHistoryStore::marks(std::int64_t targetMilli, std::vector<LessonMark>& out) {
  out.clear();
  StoreResult r = result();
  if (!r.ok) return r;
  for (const RunRecord& run : records) {
    if (run.learner == learner_) markRun(out, run, targetMilli);
  }
  return r;
}

StoreResult MemoryHistoryStore::practiceFigures(const std::string& practiceFile,
                                                std::size_t runs, PracticeFigures& out) {
  out = {};
  StoreResult r = result();
  if (!r.ok) return r;
  std::vector<const RunRecord*> mine;
  for (const RunRecord& run : records) {
    if (run.learner == learner_) mine.push_back(&run);
  }
  // Sums the tallies of the latest `runs` records of [from, to).
  auto sum = [&](std::size_t from, std::size_t to, std::map<std::string, KeyTally>& keys) {
    const std::size_t start = to - std::min(runs, to - from);
    for (std::size_t i = start; i < to; ++i) {
      for (const auto& [expected, tally] : mine[i]->keys) {
        keys[expected].presses += tally.presses;
        keys[expected].errors += tally.errors;
      }
    }
    return static_cast<int>(to - start);
  };
  std::size_t first = mine.size();
  for (std::size_t i = 0; i < mine.size(); ++i) {
    out.anyError = out.anyError || mine[i]->errors > 0;
    if (first == mine.size() && mine[i]->lesson < 0 && mine[i]->lessonFile == practiceFile) first = i;
  }
  sum(0, mine.size(), out.recent);
  if (first < mine.size()) {
    out.firstPractice = mine[first]->id;
    out.runsBefore = sum(0, first, out.before);
    out.runsSince = sum(first, mine.size(), out.since);
  }
  return r;
}

PassVerdict judgeRun(const RunRecord& run, std::int64_t targetMilli) {
  PassVerdict v;
  v.whole = run.complete && !run.test && run.keystrokes > 0;
  if (run.keystrokes > 0) {
    const std::int64_t right = std::int64_t{run.keystrokes} - run.errors;
    v.percent = static_cast<int>(std::max<std::int64_t>(0, right * 100 / run.keystrokes));
    v.accurate = right * 100 >= std::int64_t{kPassPercent} * run.keystrokes;
  }
  v.fast = run.realMilli >= targetMilli;
  return v;
}

std::string verdictLine(const RunRecord& run, std::int64_t targetMilli, bool ownText,
                        bool beforeTest, const std::string& decimalSeparator) {
  const PassVerdict v = judgeRun(run, targetMilli);
  const std::string what =
      std::string(ownText ? "Текст" : "Урок") + (beforeTest ? " до проверки" : "");
  const std::string figures = "верных нажатий " + std::to_string(v.percent) + " %, скорость " +
                              formatSpeed(run.realMilli, decimalSeparator);
  if (v.passed()) return what + " пройден: " + figures + ".";
  std::string missing;
  if (!v.accurate) missing = "верных нажатий не меньше " + std::to_string(kPassPercent) + " %";
  if (!v.fast) {
    if (!missing.empty()) missing += " и ";
    missing += "скорость не меньше " + formatSpeed(targetMilli, decimalSeparator);
  }
  return what + " не пройден: " + figures + "; нужно " + missing + ".";
}

void markRun(std::vector<LessonMark>& marks, const RunRecord& run, std::int64_t targetMilli) {
  if (!judgeRun(run, targetMilli).passed()) return;
  for (LessonMark& mark : marks) {
    if (mark.lessonFile != run.lessonFile) continue;
    mark.bestRealMilli = std::max(mark.bestRealMilli, run.realMilli);
    return;
  }
  marks.push_back({run.lessonFile, run.realMilli});
}

const LessonMark* findMark(const std::vector<LessonMark>& marks, const std::string& lessonFile) {
  for (const LessonMark& mark : marks) {
    if (mark.lessonFile == lessonFile) return &mark;
  }
  return nullptr;
}

StoreResult MemoryHistoryStore::lessonStatistics(int lesson, std::size_t limit,
                                                std::size_t mistakes, LessonStatistics& out) {
  out = {};
  StoreResult r = result();
  if (!r.ok) return r;
  std::vector<RunRecord> mine;
  for (const RunRecord& run : records) {
    if (run.learner == learner_) mine.push_back(run);
  }
  if (lesson < 0) {
    // The latest run of a lesson: own texts and practice have none.
    for (auto it = mine.rbegin(); it != mine.rend() && lesson < 0; ++it) lesson = it->lesson;
  }
  if (lesson < 0) return r;
  std::vector<RunRecord> latest;
  for (const RunRecord& run : mine) {
    if (run.lesson == lesson) latest.push_back(run);
  }
  if (latest.size() > limit) latest.erase(latest.begin(), latest.end() - static_cast<std::ptrdiff_t>(limit));
  out = statisticsOf(std::move(latest), mistakes);
  out.lesson = lesson;
  for (const RunRecord& run : mine) {
    out.any = true;
    if (run.lesson == lesson) ++out.recorded;
  }
  return r;
}

LessonStatistics statisticsOf(std::vector<RunRecord> runs, std::size_t mistakes) {
  LessonStatistics out;
  for (RunRecord& run : runs) {
    for (const auto& [expected, tally] : run.keys) {
      KeyTally& sum = out.keys[expected];
      sum.presses += tally.presses;
      sum.errors += tally.errors;
      for (const auto& [typed, count] : tally.typedInstead) {
        out.mistakes.push_back({count, expected, typed});
      }
    }
    run.keys.clear();
  }
  // One entry per pair of characters, summed over the runs.
  std::sort(out.mistakes.begin(), out.mistakes.end(), [](const Mistake& a, const Mistake& b) {
    return std::tie(a.expected, a.typed) < std::tie(b.expected, b.typed);
  });
  std::vector<Mistake> summed;
  for (const Mistake& m : out.mistakes) {
    if (!summed.empty() && summed.back().expected == m.expected && summed.back().typed == m.typed) {
      summed.back().count += m.count;
    } else {
      summed.push_back(m);
    }
  }
  std::stable_sort(summed.begin(), summed.end(),
                   [](const Mistake& a, const Mistake& b) { return a.count > b.count; });
  if (summed.size() > mistakes) summed.resize(mistakes);
  out.mistakes = std::move(summed);
  out.latest = std::move(runs);
  return out;
}

namespace {

std::string why(const StoreResult& r) {
  const std::string file = "файл истории «" + r.path + "»";
  const std::string detail = r.detail.empty() ? "" : " (" + r.detail + ")";
  switch (r.fault) {
    case HistoryFault::None:
      return "";
    case HistoryFault::CannotOpen:
      return "не удаётся открыть или создать " + file + detail + ".";
    case HistoryFault::ReadOnly:
      return file + " или его папка открыты только для чтения.";
    case HistoryFault::Locked:
      return file + " занят другой копией программы.";
    case HistoryFault::Newer:
      return file + " записан более новой версией программы.";
    case HistoryFault::Damaged:
      return file + " повреждён, и отложить его в сторону не удалось" + detail + ".";
    case HistoryFault::Failed:
      return "ошибка при работе с файлом истории «" + r.path + "»" + detail + ".";
  }
  return "";
}

}  // namespace

std::string recordFailureText(const StoreResult& r) {
  return "Этот урок не записан в историю занятий: " + why(r) +
         " На сам урок это не влияет, записанное раньше сохранено.";
}

std::string readFailureText(const StoreResult& r) {
  return "Историю занятий сейчас не прочитать: " + why(r);
}

std::string setAsideText(const StoreResult& r) {
  return "Файл истории занятий был повреждён. Он сохранён под именем «" + r.setAside +
         "», история начата заново.";
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
  unsigned hour;
  unsigned minute;
  unsigned second;
};

Civil civilFrom(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {y, m, d, static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest % 3600 / 60),
          static_cast<unsigned>(rest % 60)};
}

}  // namespace

std::string isoDateTime(std::int64_t localSeconds) {
  const Civil c = civilFrom(localSeconds);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02u:%02u:%02u",
                static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

bool parseIsoDateTime(const std::string& text, std::int64_t& localSeconds) {
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2u:%2u:%2u%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
      static_cast<std::size_t>(used) != text.size() || mo < 1 || mo > 12 || d < 1 || d > 31 ||
      h > 23 || mi > 59 || s > 59) {
    return false;
  }
  localSeconds = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

std::string shownDateTime(std::int64_t localSeconds) {
  const Civil c = civilFrom(localSeconds);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld %02u:%02u", c.day, c.month,
                static_cast<long long>(c.year), c.hour, c.minute);
  return buf;
}

int lessonOfFile(const std::string& file) {
  for (const Lesson& lesson : lessons()) {
    if (file == lesson.file) return lesson.index;
  }
  return -1;
}

}  // namespace pirvo3
