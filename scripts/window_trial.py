#!/usr/bin/env python3
"""Plays zubbatik in a real window as a child would, with real key presses.

Starts the program under a fresh Xvfb display with openbox, presses keys
with xdotool (the tracks to type come from the program's debug log) and
takes a screenshot of the window at every step that matters:

  game      Russian layout, level 2: both new letters, a track typed, the
            hero caught, Esc to the menu and Esc back, play on to game over,
            a name entered, the records
  level-up  French layout at a high level, played until the level rises,
            the new letter of the number row presented
  lesson    Swedish layout on keyboard type 1: the guided lesson, two
            demonstrations on its own, a letter picked with the mouse, the
            lesson closed; then a game suspended, the lesson opened and
            left, and the game resumed
  child     a five-year-old's game: US layout, level 2, sound on, one key
            every 4 seconds (the first track must be finished), one wrong
            key (its cap turns rose), then hands off until a catch; prints
            the clips the game played (SDL's disk driver takes the sound,
            the latest clip in OUT/sound.raw)
  fullscreen  F11 to the whole screen (the picture filling its height or
            width, centred on black), a click on the picture and one on
            the border, F11 back to the window

  scripts/window_trial.py [--zubbatik EXE] [--out DIR] [--screen WxH] game|level-up|lesson|child|fullscreen

The screen is 1280 x 1024 unless --screen says otherwise.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import threading
import time

from zubbatik_run import Keys  # the key tables of the data set

HERE = os.path.dirname(os.path.abspath(__file__))

# PC scan codes (as the data set's keyboard tables give them) to the X key
# names of the same physical keys on a US map.
X_NAMES = {
    0x01: "Escape", 0x0C: "minus", 0x0D: "equal", 0x0E: "BackSpace", 0x0F: "Tab", 0x1A: "bracketleft",
    0x1B: "bracketright", 0x1C: "Return", 0x27: "semicolon", 0x28: "apostrophe", 0x29: "grave",
    0x2A: "Shift_L", 0x2B: "backslash", 0x33: "comma", 0x34: "period", 0x35: "slash", 0x39: "space",
    0xB8: "ISO_Level3_Shift", 0xC8: "Up", 0xD0: "Down", 0xCB: "Left", 0xCD: "Right",
}
for i, name in enumerate("1234567890"):
    X_NAMES[0x02 + i] = name
for first, row in ((0x10, "qwertyuiop"), (0x1E, "asdfghjkl"), (0x2C, "zxcvbnm")):
    for i, name in enumerate(row):
        X_NAMES[first + i] = name


class Window:
    def __init__(self, exe, out, display=":74", screen="1280x1024", sound_file=None):
        self.out = out
        self.screen = tuple(int(n) for n in screen.split("x"))
        self.xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", screen + "x24", "-nolisten", "tcp"],
                                     stderr=subprocess.DEVNULL)
        time.sleep(1)
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        if sound_file:
            # SDL's disk driver writes what the device plays to a file.
            self.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound_file)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stderr=subprocess.DEVNULL) \
            if shutil.which("openbox") else None
        time.sleep(1)
        self.state = tempfile.mkdtemp(prefix="zubbatik-trial-")
        self.game = subprocess.Popen([exe, "--debug", "--scale", "1", "--state-dir", self.state], env=self.env,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        self.log = []
        threading.Thread(target=lambda: self.log.extend(iter(self.game.stderr.readline, "")), daemon=True).start()
        time.sleep(2)
        ids = self.xdo("search", "--sync", "--onlyvisible", "--pid", str(self.game.pid)).split()
        self.window = ids[-1] if ids else None
        if self.window:
            self.xdo("windowactivate", "--sync", self.window)
        self.shots = 0

    def xdo(self, *words):
        return subprocess.run(["xdotool", *words], env=self.env, capture_output=True, text=True).stdout

    def click(self, x, y, button=1):
        self.xdo("mousemove", "--window", self.window, str(x), str(y))
        self.xdo("click", str(button))

    def key(self, *names, pause=0.05):
        for name in names:
            self.xdo("key", name)
            time.sleep(pause)

    def type_code(self, keys, code):
        scan, modifier = keys.keys[code]
        if modifier:
            self.xdo("keydown", X_NAMES[modifier])
            self.xdo("key", X_NAMES[scan])
            self.xdo("keyup", X_NAMES[modifier])
        else:
            self.xdo("key", X_NAMES[scan])
        time.sleep(0.04)

    def tracks(self):
        return [[int(x, 16) for x in line.split()[1:]] for line in self.log if line.startswith("track")]

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        xwd = subprocess.run(["xwd", "-silent", "-root"], env=self.env, capture_output=True).stdout
        convert = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"  # ImageMagick's
        subprocess.run([convert, "xwd:-", path], input=xwd, check=False)
        print("shot", path)

    def close(self):
        self.game.terminate()
        self.game.wait(timeout=10)
        for p in (self.wm, self.xvfb):
            if p:
                p.terminate()
        shutil.rmtree(self.state, ignore_errors=True)


def present(w, keys, index):
    """Waits for the new-letter panel, looks at it and types the letter."""
    time.sleep(1.8)
    w.type_code(keys, keys.sequence[index])
    time.sleep(0.8)


def game(w, keys):
    w.key("Return", pause=1.5)           # the language menu: Russian
    w.key("Return", pause=1.2)           # "Play"
    time.sleep(0.8)
    w.shot("first-new-letter")
    present(w, keys, 0)
    time.sleep(1.0)
    w.shot("second-new-letter")
    present(w, keys, 1)
    w.shot("play-starts")
    track = w.tracks()[-1]
    for code in track[:len(track) // 2]:
        w.type_code(keys, code)
    w.shot("half-a-track")
    for code in track[len(track) // 2:]:
        w.type_code(keys, code)
    time.sleep(1.0)
    w.shot("track-done")
    if len(w.tracks()) < 2:
        raise RuntimeError("the track was not completed")
    if keys.sequence[2] in w.tracks()[-1]:
        # The level rose: the third letter is presented first.
        w.shot("third-new-letter-opening")
        present(w, keys, 2)
    time.sleep(1.0)
    w.shot("after-the-track")
    time.sleep(12)
    w.shot("caught")
    time.sleep(2)
    w.key("Escape", pause=1.5)
    w.shot("suspended-main-menu")
    w.key("Escape", pause=1.5)
    w.shot("resumed")
    time.sleep(60)
    w.shot("game-over-name-entry")
    for code in [keys.code_of[c] for c in "Маша"]:
        w.type_code(keys, code)
    w.shot("name-typed")
    w.key("Return", pause=1.5)
    w.shot("records")


def level_up(w, keys):
    w.key("Return", pause=1.5)
    w.key("Down", "Down", "Down", "Return", pause=0.3)
    time.sleep(1.0)
    w.key("Down", "Down", "Down", "Return", pause=0.3)
    time.sleep(1.5)
    w.key("Down", "Return", pause=0.3)
    time.sleep(1.0)
    w.key(*(["Right"] * 25), pause=0.02)
    w.key("Return", pause=1.5)
    w.shot("main-menu-french-27")
    w.key("Up", "Up", "Up", "Up", "Return", pause=0.3)
    time.sleep(1.5)
    w.shot("french-play")
    for _ in range(20):
        track = w.tracks()[-1]
        count = len(w.tracks())
        for code in track:
            w.type_code(keys, code)
        for _ in range(50):
            time.sleep(0.1)
            if len(w.tracks()) > count:
                break
        if len(w.tracks()) == count:
            w.shot("track-not-completed")
            raise RuntimeError("the track was not completed")
        if keys.sequence[27] in w.tracks()[-1]:
            break
    time.sleep(1.5)
    w.shot("number-row-letter")
    w.type_code(keys, keys.sequence[27])
    time.sleep(1.5)
    w.shot("play-goes-on")


def lesson(w, keys):
    w.key("Return", pause=1.5)                                      # Russian
    w.key("Down", "Down", "Return", pause=0.3)                      # "Keyboard"
    time.sleep(1.0)
    w.key("Right", "Return", pause=0.3)                             # type 1
    time.sleep(1.5)
    w.key("Down", "Return", pause=0.3)                              # "Layout"
    time.sleep(1.0)
    w.key(*(["Down"] * 5), pause=0.1)                               # Swedish
    w.key("Return", pause=1.5)
    w.key("Up", "Up", "Return", pause=0.3)                          # "Finger lesson"
    time.sleep(1.5)
    w.shot("lesson-notice")
    w.key("space", pause=0.3)
    time.sleep(0.2)
    w.shot("hands-lifting")
    time.sleep(1.5)
    w.shot("letter-board")
    time.sleep(10.3)
    w.shot("first-demonstration")
    time.sleep(4.0)
    w.shot("second-demonstration")
    time.sleep(4.0)
    # The letter in column 3 of row 1 of the board, clicked twice: chosen,
    # then demonstrated.
    w.click(180 + 22 * 3 + 4, 34 + 17 * 1 + 7)
    time.sleep(0.3)
    w.click(180 + 22 * 3 + 4, 34 + 17 * 1 + 7)
    time.sleep(0.6)
    w.shot("picked-with-the-mouse")
    time.sleep(4.0)
    w.key("Escape", pause=1.5)
    w.shot("lesson-closed")
    # A game, suspended, with the lesson in between.
    w.key("Up", "Return", pause=0.3)                                # "Play"
    time.sleep(2.0)
    w.type_code(keys, keys.sequence[0])
    time.sleep(1.8)
    w.type_code(keys, keys.sequence[1])
    time.sleep(1.0)
    for code in w.tracks()[-1][:5]:
        w.type_code(keys, code)
    time.sleep(0.6)
    w.key("Escape", pause=1.5)
    w.shot("game-suspended")
    w.key("Down", "Return", pause=0.3)                              # "Finger lesson"
    time.sleep(1.5)
    w.key("space", pause=2.0)
    w.shot("lesson-over-suspended-game")
    w.key("Escape", pause=1.5)
    w.shot("lesson-left-game-picture-back")
    w.key("Escape", pause=1.5)
    w.shot("game-resumed")


def child(w, keys):
    """A child's game at one key every 4 seconds, with the sound on."""
    pace = 4.0
    w.key("Down", "Return", pause=1.5)                  # English
    w.key("Down", "Down", "Down", "Return", pause=1.2)  # "Layout"
    w.key("Down", "Return", pause=1.5)                  # US
    w.key("Down", "Down", "Return", pause=1.5)          # "Sound"
    w.shot("menu-us-sound-on")
    w.key("Up", "Up", "Up", "Up", "Up", "Return", pause=1.5)  # "Play"
    for index in (0, 1):
        time.sleep(pace)
        w.shot("new-letter-%d" % index)
        w.type_code(keys, keys.sequence[index])
        time.sleep(1.2)
    track = w.tracks()[-1]
    w.shot("first-track")
    wrong = next(c for c in keys.sequence[2:] if c in keys.keys)
    presses = 0
    while len(w.tracks()) == 1 and presses < 60:
        time.sleep(pace)
        # Like a child, type the symbol the game waits for: as many are
        # typed as the game said "letter"; keys during a catch do nothing.
        typed = sum(1 for line in w.log if line.startswith("clip letter"))
        plays = [line for line in w.log if line.startswith("play ")]
        if plays and plays[-1].split()[1] not in ("120", "121"):
            continue
        presses += 1
        if presses == 4:
            w.type_code(keys, wrong)
            w.shot("wrong-key-rose")
            continue
        if typed < len(track):
            w.type_code(keys, track[typed])
        if presses == 6:
            w.shot("typing")
    caught = sum(1 for line in w.log if line.startswith("play 130"))
    time.sleep(1.5)
    w.shot("first-track-finished")
    if len(w.tracks()) < 2:
        raise RuntimeError("the first track was not finished at one key every %g s" % pace)
    print("child: first track of %d symbols finished, %d catch(es)" % (len(track), caught))
    time.sleep(30)
    w.shot("hands-off")
    heard = {}
    for line in w.log:
        if line.startswith("clip "):
            heard[line.split()[1]] = heard.get(line.split()[1], 0) + 1
    print("child: clips heard %s" % ", ".join("%s %d" % kv for kv in sorted(heard.items())))


def fullscreen(w, keys):
    del keys
    time.sleep(1.0)
    w.shot("window")
    w.key("F11", pause=1.5)
    w.shot("fullscreen-language-menu")
    # The picture fills the screen's height or width, centred (on 1280 x
    # 1024: 1280 x 894 from (0, 65)).
    sw, sh = w.screen
    if sw * 440 <= sh * 630:
        pw, ph = sw, (2 * sw * 440 + 630) // 1260
    else:
        pw, ph = (2 * sh * 630 + 440) // 880, sh
    left, top = (sw - pw) // 2, (sh - ph) // 2
    w.xdo("mousemove", "5", "5")         # the border (on a screen of another shape): nobody sees it
    w.xdo("click", "1")
    time.sleep(0.5)
    # Picture pixel (300, 200).
    w.xdo("mousemove", str(left + (300 * pw + pw // 2) // 630), str(top + (200 * ph + ph // 2) // 440))
    w.xdo("click", "1")
    time.sleep(1.5)
    w.shot("fullscreen-after-click")
    w.key("F11", pause=1.5)
    w.shot("window-again")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zubbatik", default=os.path.join(HERE, "..", "build", "zubbatik", "zubbatik"))
    parser.add_argument("--out", default="window-trial")
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("scenario", choices=["game", "level-up", "lesson", "child", "fullscreen"])
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sources = os.path.join(HERE, "..", "zubbatik", "data")
    scenarios = {"game": (game, 0), "level-up": (level_up, 3), "lesson": (lesson, 5), "child": (child, 1),
                 "fullscreen": (fullscreen, 0)}
    play, layout = scenarios[args.scenario]
    keys = Keys(sources, layout)
    sound = os.path.abspath(os.path.join(args.out, "sound.raw")) if args.scenario == "child" else None
    w = Window(args.zubbatik, args.out, screen=args.screen, sound_file=sound)
    try:
        play(w, keys)
    finally:
        w.close()


if __name__ == "__main__":
    main()
