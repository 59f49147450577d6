#include "sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/sound.h"
#include "engine/writers.h"

namespace zbdata {

std::vector<uint8_t> clickSamples() {
  // A soft wooden tick: two damped tones (a bright one that dies at once
  // and a rounder one under it), 30 ms long, fading in over a millisecond
  // so that it starts without a pop and to silence at the end.
  constexpr double kSeconds = 0.030;
  const int n = static_cast<int>(kSeconds * zb::kSampleRate);
  std::vector<uint8_t> samples(static_cast<size_t>(n));
  const double pi = std::acos(-1.0);
  for (int i = 0; i < n; ++i) {
    double t = double(i) / zb::kSampleRate;
    double attack = std::min(1.0, t / 0.001);
    double release = std::min(1.0, (kSeconds - t) / 0.004);
    double v = 0.55 * std::exp(-t / 0.004) * std::sin(2 * pi * 2400 * t) +
               0.45 * std::exp(-t / 0.008) * std::sin(2 * pi * 900 * t);
    v *= attack * release * 0.45;  // soft: under half of full scale
    samples[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(128 + 127 * v));
  }
  return samples;
}

void buildClick(DataSet& data) { data.write("MDATA\\slitm.sn", zb::soundFileBytes(clickSamples())); }

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxLoudness = 0.5;

// The loudness envelope of a note of `seconds` at time t within it.
double envelope(const std::string& voice, double t, double seconds) {
  auto ramp = [](double x, double width) { return std::clamp(x / width, 0.0, 1.0); };
  if (voice == "pop") return ramp(t, 0.003) * std::exp(-t / (seconds * 0.45)) * ramp(seconds - t, 0.008);
  if (voice == "bell") return ramp(t, 0.002) * std::exp(-t / std::max(0.05, seconds * 0.4)) * ramp(seconds - t, 0.01);
  // soft and wobble: a smooth rise and fall.
  return ramp(t, 0.015) * ramp(seconds - t, 0.03);
}

// The voice's colour: partials above the tone, all soft.
double timbre(const std::string& voice, double phase) {
  if (voice == "bell") return std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
  if (voice == "pop") return std::sin(phase) + 0.15 * std::sin(2 * phase);
  return std::sin(phase) + 0.1 * std::sin(2 * phase);
}

bool parseNotes(const std::string& text, std::vector<Note>& notes) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const size_t slash = word.find('/');
    if (slash == std::string::npos) return false;
    const std::string pitch = word.substr(0, slash);
    char* end = nullptr;
    Note note;
    note.ms = static_cast<int>(std::strtol(word.c_str() + slash + 1, &end, 10));
    if (*end != 0 || note.ms <= 0 || note.ms > 2000) return false;
    if (pitch != "-") {
      const size_t glide = pitch.find('>');
      note.from = std::strtod(pitch.c_str(), &end);
      if (end == pitch.c_str()) return false;
      note.to = glide == std::string::npos ? note.from : std::strtod(pitch.c_str() + glide + 1, &end);
      if (*end != 0 || note.from < 50 || note.to < 50 || note.from > 4000 || note.to > 4000) return false;
    }
    notes.push_back(note);
  }
  return !notes.empty();
}

}  // namespace

std::vector<uint8_t> clipSamples(const std::string& voice, double loudness, const std::vector<Note>& notes) {
  std::vector<uint8_t> samples;
  double phase = 0;
  const double norm = voice == "bell" ? 1.38 : voice == "pop" ? 1.15 : 1.1;  // the timbre's peak
  for (const Note& note : notes) {
    const int n = note.ms * static_cast<int>(zb::kSampleRate) / 1000;
    const double seconds = double(n) / zb::kSampleRate;
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / zb::kSampleRate;
      double v = 0;
      if (note.from > 0) {
        // An even glide to the ear: the pitch moves by equal ratios.
        double f = note.from * std::pow(note.to / note.from, t / seconds);
        if (voice == "wobble") f *= 1 + 0.035 * std::sin(kTwoPi * 7 * t);
        phase = std::fmod(phase + kTwoPi * f / zb::kSampleRate, kTwoPi);
        v = timbre(voice, phase) / norm * envelope(voice, t, seconds);
      } else {
        phase = 0;
      }
      samples.push_back(static_cast<uint8_t>(std::lround(128 + 127 * std::clamp(v * loudness, -1.0, 1.0))));
    }
  }
  return samples;
}

void buildClips(DataSet& data) {
  const std::filesystem::path file = data.source("sounds.tsv");
  for (const Row& row : readTable(file, data)) {
    if (row.fields.size() != 4) {
      data.error(file, row.line, "expected: name, voice, loudness, notes");
      continue;
    }
    const std::string& name = row.fields[0];
    const std::string& voice = row.fields[1];
    if (name.empty() || name.size() > 8 || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos) {
      data.error(file, row.line, "a clip's name is 1 to 8 small letters or digits");
      continue;
    }
    if (voice != "pop" && voice != "soft" && voice != "bell" && voice != "wobble") {
      data.error(file, row.line, "unknown voice '" + voice + "' (pop, soft, bell, wobble)");
      continue;
    }
    char* end = nullptr;
    const double loudness = std::strtod(row.fields[2].c_str(), &end);
    if (*end != 0 || loudness <= 0 || loudness > kMaxLoudness) {
      data.error(file, row.line, "loudness must be above 0 and at most 0.5");
      continue;
    }
    std::vector<Note> notes;
    if (!parseNotes(row.fields[3], notes)) {
      data.error(file, row.line, "notes are FREQ/MS, FROM>TO/MS or -/MS (50 to 4000 Hz, 1 to 2000 ms)");
      continue;
    }
    data.write("GDATA\\SNDS\\" + name + ".sn", zb::soundFileBytes(clipSamples(voice, loudness, notes)));
  }
}

}  // namespace zbdata
