// What the menus, the game, the lesson and the new-letter panel share: the
// pictures and letters loaded at start-up and kept for the whole run, the
// panel animation on slot 0, and the key bytes they all react to.
#pragma once

#include <cstdint>

#include "engine/image.h"
#include "engine/textlist.h"

namespace zb {

// Loaded once at start-up (the Startup state's entry action).
extern TextList levelLetters;    // "MDATA\lvltrs.lim": string i is layout i's letters
extern Image shadeMask;          // "GDATA\shmsk.im3"
extern Image menuFont;           // "MDATA\mnfnt.im3": glyph c is frame c
extern Image transitionPicture;  // the panel animation on slot 0

// Length of the current layout's letter sequence.
extern uint8_t letterCount;

// Letter i of layout's letter sequence; 0 past its end.
uint8_t sequenceLetter(uint8_t layout, uint32_t i);

// Starts the panel animation on slot 0 at 40 ms per frame, loading
// picture first unless it is null (a closing plays the opening's picture).
void playPanel(const char* picture, uint16_t x, uint16_t y, uint8_t flags);

// Key bytes the menus and the modes react to (compared with the low 16 bits
// of the key word, where only the key byte can be set).
inline constexpr uint16_t kKeyEsc = 0x01;
inline constexpr uint16_t kKeyEnter = 0x1C;
inline constexpr uint16_t kKeyBackspace = 0x0E;

}  // namespace zb
