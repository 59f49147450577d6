// The data set's sounds: the menus' click and the game's clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataset.h"

namespace zbdata {

// The click's samples: unsigned 8-bit mono at 11025 per second.
std::vector<uint8_t> clickSamples();
// Writes "MDATA\slitm.sn".
void buildClick(DataSet& data);

// One note of a clip: a tone gliding from `from` to `to` Hz (equal for a
// steady tone; 0 for a rest) over `ms` milliseconds.
struct Note {
  double from = 0;
  double to = 0;
  int ms = 0;
};

// The samples of a clip played by a voice ("pop", "soft", "bell",
// "wobble") at a loudness (part of full scale): they start and end at the
// middle line, so that a clip never clicks.
std::vector<uint8_t> clipSamples(const std::string& voice, double loudness, const std::vector<Note>& notes);
// Writes "GDATA\SNDS\<name>.sn" for every row of sounds.tsv.
void buildClips(DataSet& data);

}  // namespace zbdata
