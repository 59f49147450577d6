#include "practice.h"

#include <algorithm>
#include <array>
#include <set>

#include "own_text.h"
#include "text.h"

namespace pirvo3 {
namespace {

const std::u32string kRussianLetters = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
const std::u32string kLatinLetters = U"abcdefghijklmnopqrstuvwxyz";

// The three letter rows of the keyboard, left to right, as the table of
// keys has them (key codes of the Q, A and Z rows): neighbours within a row
// are typed by neighbouring fingers, which is what drills run along.
using KeyRows = std::array<std::u32string, 3>;

KeyRows keyRows(KeyLayout layout) {
  constexpr std::uint32_t kRowKeycodes[3][2] = {{24, 35}, {38, 48}, {52, 61}};
  KeyRows rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::uint32_t k = kRowKeycodes[r][0]; k <= kRowKeycodes[r][1]; ++k) {
      rows[r] += charAtKeycode(layout, k, false);
    }
  }
  return rows;
}

bool neighbours(KeyLayout layout, char32_t a, char32_t b) {
  static const KeyRows russian = keyRows(KeyLayout::Russian);
  static const KeyRows latin = keyRows(KeyLayout::EnglishUs);
  for (const std::u32string& row : layout == KeyLayout::Russian ? russian : latin) {
    const std::size_t i = row.find(a);
    const std::size_t j = row.find(b);
    if (i == std::u32string::npos || j == std::u32string::npos) continue;
    return i + 1 == j || j + 1 == i;
  }
  return false;
}

// A drill rather than a word: one or two letters repeated ("оолл",
// "лоло", "jjjj"), a letter three times running, or mostly steps between
// neighbouring keys of a row ("фыва", "олдж", "asdf", "цушщ").
bool drill(KeyLayout layout, const std::u32string& w) {
  const std::set<char32_t> distinct(w.begin(), w.end());
  if (distinct.size() < 2) return true;
  if (distinct.size() == 2 && w.size() > 3) return true;
  int steps = 0;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    if (i + 2 < w.size() && w[i] == w[i + 1] && w[i] == w[i + 2]) return true;
    if (neighbours(layout, w[i], w[i + 1])) ++steps;
  }
  return steps * 2 > static_cast<int>(w.size() - 1);
}

// A small generator of our own: the standard distributions differ between
// libraries, and the lesson must not.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t state_;
};

std::size_t occurrences(const std::u32string& text, char32_t c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

}  // namespace

std::string practiceFile(KeyLayout layout) {
  return layout == KeyLayout::Russian ? "practice-ru" : "practice-en";
}

bool isPracticeFile(const std::string& file, KeyLayout* layout) {
  for (KeyLayout l : {KeyLayout::Russian, KeyLayout::EnglishUs}) {
    if (file == practiceFile(l)) {
      if (layout) *layout = l;
      return true;
    }
  }
  return false;
}

const std::u32string& practiceLetters(KeyLayout layout) {
  return layout == KeyLayout::Russian ? kRussianLetters : kLatinLetters;
}

std::vector<WeakKey> rankWeakKeys(const std::map<std::string, KeyTally>& tallies,
                                  KeyLayout layout) {
  std::vector<WeakKey> out;
  const std::u32string& letters = practiceLetters(layout);
  for (const auto& [key, tally] : tallies) {
    const std::u32string k = toUtf32(key);
    if (k.size() != 1 || letters.find(k[0]) == std::u32string::npos) continue;
    if (tally.presses < kPracticeMinPresses || tally.errors <= 0) continue;
    out.push_back({key, tally.presses, tally.errors});
  }
  std::sort(out.begin(), out.end(), [](const WeakKey& a, const WeakKey& b) {
    // errors/presses compared without division.
    const std::int64_t left = std::int64_t{a.errors} * b.presses;
    const std::int64_t right = std::int64_t{b.errors} * a.presses;
    if (left != right) return left > right;
    if (a.errors != b.errors) return a.errors > b.errors;
    return a.key < b.key;
  });
  return out;
}

std::vector<std::string> lessonWords(const std::vector<std::string>& lines, KeyLayout layout) {
  const std::u32string& letters = practiceLetters(layout);
  auto letter = [&](char32_t c) { return letters.find(c) != std::u32string::npos; };
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::u32string text = toUtf32(line);
    for (char32_t& c : text) c = lowerCase(c);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(U' ', start);
      if (end == std::u32string::npos) end = text.size();
      std::size_t a = start;
      std::size_t b = end;
      while (a < b && !letter(text[a])) ++a;
      while (b > a && !letter(text[b - 1])) --b;
      const std::u32string word = text.substr(a, b - a);
      start = end + 1;
      if (word.size() < 3 || !std::all_of(word.begin(), word.end(), letter)) continue;
      if (drill(layout, word)) continue;
      out.push_back(toUtf8(word));
    }
  }
  return out;
}

double charShare(const std::vector<std::string>& lines, const std::string& key) {
  const std::u32string k = toUtf32(key);
  if (k.size() != 1) return 0;
  std::size_t total = 0;
  std::size_t found = 0;
  for (const std::string& line : lines) {
    const std::u32string text = toUtf32(line);
    total += text.size();
    found += occurrences(text, k[0]);
  }
  return total == 0 ? 0 : static_cast<double>(found) / static_cast<double>(total);
}

PracticeLesson makePractice(const std::map<std::string, KeyTally>& tallies,
                            const std::vector<std::string>& lessonLines, KeyLayout layout,
                            std::uint64_t seed) {
  PracticeLesson out;
  const std::vector<WeakKey> ranked = rankWeakKeys(tallies, layout);
  if (ranked.empty()) {
    out.problem = "В истории пока мало ошибок на " +
                  std::string(layout == KeyLayout::Russian ? "русских" : "английских") +
                  " буквах: нужна буква, набранная не меньше " +
                  std::to_string(kPracticeMinPresses) +
                  " раз хотя бы с одной ошибкой в последних " + std::to_string(kPracticeRuns) +
                  " попытках.";
    return out;
  }

  // The distinct words, in the order first met.
  std::vector<std::u32string> words;
  {
    std::set<std::string> seen;
    for (const std::string& w : lessonWords(lessonLines, layout)) {
      // A word longer than a task line could never be placed.
      std::u32string word = toUtf32(w);
      if (word.size() <= kOwnTaskMaxChars && seen.insert(w).second) words.push_back(word);
    }
  }
  std::vector<char32_t> weak;
  for (const WeakKey& key : ranked) {
    if (out.weakKeys.size() == kPracticeWeakKeys) break;
    const char32_t c = toUtf32(key.key)[0];
    const bool inWords = std::any_of(words.begin(), words.end(), [&](const std::u32string& w) {
      return w.find(c) != std::u32string::npos;
    });
    if (!inWords) {
      out.skipped.push_back(key);
      continue;
    }
    out.weakKeys.push_back(key);
    weak.push_back(c);
  }
  if (weak.empty()) {
    out.problem = "Ни в одном слове уроков нет трудных букв.";
    return out;
  }

  // The words of each weak key, and the rest, which keep the line natural.
  std::vector<std::vector<std::size_t>> pools(weak.size());
  std::vector<std::size_t> fillers;
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool any = false;
    for (std::size_t k = 0; k < weak.size(); ++k) {
      if (words[i].find(weak[k]) != std::u32string::npos) {
        pools[k].push_back(i);
        any = true;
      }
    }
    if (!any) fillers.push_back(i);
  }
  if (fillers.empty()) {
    for (std::size_t i = 0; i < words.size(); ++i) fillers.push_back(i);
  }

  // Each weak key aims a little above its goal, so that the lesson's last
  // line, which ends where a word no longer fits, cannot leave it short.
  std::vector<double> aim(weak.size());
  for (std::size_t k = 0; k < weak.size(); ++k) {
    out.weakKeys[k].lessonShare = charShare(lessonLines, out.weakKeys[k].key);
    aim[k] = out.weakKeys[k].lessonShare * kPracticeBoost * 1.2;
  }

  SplitMix random(seed);
  std::vector<int> uses(words.size(), 0);
  std::vector<std::size_t> count(weak.size(), 0);
  std::size_t total = 0;
  std::u32string line;
  // The pick from a pool: the word that brings the keys below their aim
  // most (a key's occurrences per character of the word and its blank,
  // weighted by how far it lags), words used less first, with a random
  // factor for variety. Fillers are picked for being used least.
  auto pick = [&](const std::vector<std::size_t>& pool, bool filler) {
    std::size_t best = pool.front();
    double bestScore = -1;
    for (const std::size_t i : pool) {
      double gain = 1;
      if (!filler) {
        gain = 0;
        for (std::size_t k = 0; k < weak.size(); ++k) {
          const double have = total == 0 ? 0 : static_cast<double>(count[k]) / static_cast<double>(total);
          const double lag = std::max(0.0, aim[k] - have) / aim[k];
          gain += (lag + 0.05) * static_cast<double>(occurrences(words[i], weak[k])) /
                  static_cast<double>(words[i].size() + 1);
        }
      }
      const double luck = 0.6 + 0.8 * static_cast<double>(random.below(1024)) / 1024;
      const double score = gain * luck / (1 + uses[i]);
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    return best;
  };
  while (out.tasks.size() < kPracticeTasks) {
    // The key furthest below its aim, if any.
    int needy = -1;
    double lowest = 1;
    for (std::size_t k = 0; k < weak.size(); ++k) {
      const double ratio = total == 0 ? 0 : static_cast<double>(count[k]) / (aim[k] * static_cast<double>(total));
      if (ratio < lowest) {
        lowest = ratio;
        needy = static_cast<int>(k);
      }
    }
    const std::size_t w =
        needy >= 0 ? pick(pools[static_cast<std::size_t>(needy)], false) : pick(fillers, true);
    const std::u32string& word = words[w];
    if (!line.empty() && line.size() + 1 + word.size() > kOwnTaskMaxChars) {
      out.tasks.push_back(toUtf8(line));
      line.clear();
      if (out.tasks.size() == kPracticeTasks) break;
    }
    const std::size_t added = word.size() + (line.empty() ? 0 : 1);
    if (!line.empty()) line += U' ';
    line += word;
    ++uses[w];
    total += added;
    for (std::size_t k = 0; k < weak.size(); ++k) count[k] += occurrences(word, weak[k]);
  }
  for (WeakKey& key : out.weakKeys) key.practiceShare = charShare(out.tasks, key.key);
  out.ok = true;
  return out;
}

std::uint64_t practiceSeed(const std::map<std::string, KeyTally>& tallies,
                           std::int64_t localSeconds) {
  // FNV-1a over the tallies, then the second.
  std::uint64_t h = 0xCBF29CE484222325ULL;
  auto mix = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 0x100000001B3ULL;
    }
  };
  for (const auto& [key, tally] : tallies) {
    for (unsigned char c : key) mix(c);
    mix(static_cast<std::uint64_t>(tally.presses));
    mix(static_cast<std::uint64_t>(tally.errors));
  }
  mix(static_cast<std::uint64_t>(localSeconds));
  return h;
}

}  // namespace pirvo3
