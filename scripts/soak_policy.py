"""What the soak presses on which screen of zubbatik.

Events are weighted per screen: arrows, Enter, Esc and clicks on the items in
the menus, letters (with Shift or AltGr held now and then) in the game, the
name entry and the lesson, other keys and clicks anywhere everywhere, and
waits from 1 ms to half a minute, typing pauses in the game and now and then
a pause long enough for the enemy to catch the hero. In the game the policy
learns each letter's key from the new-letter presentation (only that letter
ends it) and types the tracks the trace shows, so games complete tracks and
rise in level. The main menu's Exit item is never taken until the end, when
the run leaves through it.

Every choice depends only on the random generator and on the trace read so
far, so the same seed makes the same run.
"""

from zubbatik_run import ALTGR, BACKSPACE, ENTER, ESC, LEFT_SHIFT, RIGHT_SHIFT, SPACE, UP

PREVIOUS = [0x48, 0xC8, 0x4B, 0xCB]  # Up, Left (numeric pad and cursor block)
NEXT = [0x50, 0xD0, 0x4D, 0xCD]  # Down, Right
ARROWS = PREVIOUS + NEXT
MODIFIERS = [LEFT_SHIFT, RIGHT_SHIFT, ALTGR]
# The keys that carry the layouts' letters, digits and signs, and Space.
LETTERS = (list(range(0x02, 0x0E)) + list(range(0x10, 0x1C)) + list(range(0x1E, 0x2A))
           + list(range(0x2B, 0x36)) + [0x56, SPACE])
# Children (and the game's first letters) keep to the middle rows.
LETTER_WEIGHTS = [4 if 0x1E <= k <= 0x28 else 2 if 0x10 <= k <= 0x1B else 1 for k in LETTERS]
OTHER_KEYS = ([0x0F, 0x1D, 0x9D, 0x38, 0x3A, 0x9C, 0xC7, 0xCF, 0xC9, 0xD1, 0xD2, 0xD3, 0xDB, 0x45, 0x46]
              + list(range(0x3B, 0x45)) + list(range(0x47, 0x54)))

# Screen states.
EXITED = 2
LANGUAGE_MENU = 6
MAIN_MENU = 20
KEYBOARD_MENU, LAYOUT_MENU, LEVEL_MENU = 21, 22, 23
GAME, GAME_RESUMED = 50, 51
LESSON = 60
NAME_ENTRY = 150
RECORDS = 160
TRANSITIONS = {5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30, 31, 32, 33, 100, 120, 200, 210}
# The main menu: nine items, Exit the last; state 11 + i follows taking item i.
MAIN_ITEMS = 9
EXIT_ITEM = 8
# Game sub-states: a track built, typing, a track completed, a new letter shown.
TRACK_BUILT, TYPING, TRACK_DONE = 100, (120, 121), 110
NEW_LETTER = range(150, 181)
LETTER_PRESENTED, LETTER_WAITING = 160, range(170, 181)
# The lesson's sub-state while a letter is being chosen on the board.
CHOOSING = 131


def main_menu_item(x, y):
    """The main-menu item under a click, or None."""
    if not 169 < x < 307:
        return None
    for i in range(MAIN_ITEMS):
        if 113 + 25 * i < y < 137 + 25 * i:
            return i
    return None


class ScreenPolicy:
    """Chooses the soak's events from what the trace shows.

    run is the zubbatik_run.Run being driven (its state, play and lesson
    tell the screen); send(command, counted=True) sends one command, after
    passing it through outgoing(), and returns False once the run has
    ended. The policy hears every trace line through observe()."""

    def __init__(self, rng, run, send):
        self.rng = rng
        self.run = run
        self.send = send
        self.cursor = 0  # the main menu's cursor, as far as the trace tells
        self.held = {}  # modifier key -> events left before it is let go
        self.inactive_for = 0
        self.previous_was_input = False
        # The game's letters as (modifier or None, key) that ended a new-letter
        # presentation (only the letter shown ends one); forgotten when the
        # layout menu is opened.
        self.leaving = False
        self.last_letter = None
        self.game_keys = []
        # The track being typed (symbols of the data set's character code),
        # how far the policy has typed it, and which key types which symbol.
        # Which of the first letters is which is guessed until a track is
        # completed; a letter presented later belongs to the new symbol.
        self.track = []
        self.track_pos = 0
        self.char_keys = {}
        self.mapping_confirmed = False

    # --- what the trace and the commands tell ------------------------------------

    def observe(self, kind, number, words):
        """One trace line, seen before the run takes it in."""
        if kind == "state" and number is not None:
            if self.run.state == MAIN_MENU and 11 <= number <= 10 + MAIN_ITEMS:
                self.cursor = number - 11  # Enter or a click took item number - 11
            if number == LAYOUT_MENU:
                self.game_keys.clear()
                self.char_keys.clear()
                self.mapping_confirmed = False
        elif kind == "play" and number is not None:
            if number == TRACK_DONE:
                self.mapping_confirmed = True
            elif number == TRACK_BUILT and not self.mapping_confirmed:
                self.char_keys.clear()
            if number == LETTER_PRESENTED and self.run.play in LETTER_WAITING \
                    and self.last_letter is not None and self.last_letter not in self.game_keys:
                self.game_keys.append(self.last_letter)
        elif kind == "track":
            self.track = [int(w, 16) for w in words[1:]]
            self.track_pos = 0

    def outgoing(self, command):
        """A command about to be sent, as it is to be sent: in the main menu
        the cursor is followed, and a command that would take the Exit item
        is turned into one that does not."""
        if self.run.state == MAIN_MENU and not self.leaving:
            command = self.follow_main_menu(command)
        if command.startswith(("key ", "down ")) and int(command.split()[1], 16) in LETTERS:
            self.last_letter = (next(iter(self.held), None), int(command.split()[1], 16))
        return command

    def follow_main_menu(self, command):
        words = command.split()
        if words[0] in ("key", "down"):
            byte = int(words[1], 16)
            if byte == ENTER and self.cursor == EXIT_ITEM:
                return "%s %02X" % (words[0], SPACE)  # nothing
            if byte in ARROWS:
                self.cursor = (self.cursor + (-1 if byte in PREVIOUS else 1)) % MAIN_ITEMS
        elif words[0] == "click":
            i = main_menu_item(int(words[1]), int(words[2]))
            if i == EXIT_ITEM and self.cursor == EXIT_ITEM:
                return "click 5 5"  # beside the menu: nothing
            if i is not None:
                self.cursor = i
        return command

    # --- choosing -----------------------------------------------------------

    def pick(self, table):
        """Runs one action, chosen from a list of (weight, action), and returns its command."""
        total = sum(w for w, _ in table)
        r = self.rng.uniform(0, total)
        for w, action in table:
            r -= w
            if r <= 0:
                return action()
        return table[-1][1]()

    def key(self, byte):
        return "key %02X" % byte

    def letter(self):
        return self.key(self.rng.choices(LETTERS, LETTER_WEIGHTS)[0])

    def any_key(self):
        r = self.rng.random()
        if r < 0.5:
            return self.key(self.rng.choice(OTHER_KEYS))
        if r < 0.8:
            return self.letter()
        return self.key(self.rng.randint(1, 255))

    def any_click(self):
        x, y = self.rng.randrange(630), self.rng.randrange(440)
        return "%s %d %d" % ("click" if self.rng.random() < 0.8 else "rclick", x, y)

    def click_in(self, left, top, right, bottom):
        """A left click strictly inside the bounds (exclusive, as the menus test them)."""
        return "click %d %d" % (self.rng.randint(left + 1, right - 1), self.rng.randint(top + 1, bottom - 1))

    def arrow(self):
        return self.key(self.rng.choice(ARROWS))

    def language_menu(self):
        i = self.rng.randrange(4)
        return self.pick([(40, self.arrow), (15, lambda: self.key(ENTER)), (4, lambda: self.key(ESC)),
                          (22, lambda: self.click_in(214, 156 + 27 * i, 454, 182 + 27 * i)),
                          (3, lambda: "rclick 300 200"), (8, self.any_key), (8, self.any_click)])

    def main_menu_click(self):
        items = list(range(MAIN_ITEMS))
        weights = [30, 22, 7, 7, 7, 6, 6, 8, 2 if self.cursor != EXIT_ITEM else 0]
        i = self.rng.choices(items, weights)[0]
        return self.click_in(169, 113 + 25 * i, 307, 137 + 25 * i)

    def main_menu(self):
        return self.pick([(25, self.arrow), (22, lambda: self.key(ENTER)), (30, self.main_menu_click),
                          (8, lambda: self.key(ESC)), (6, self.any_key), (6, self.any_click),
                          (2, lambda: "rclick 200 200")])

    def keyboard_menu(self):
        i = self.rng.randrange(3)
        return self.pick([(30, self.arrow), (20, lambda: self.key(ENTER)), (10, lambda: self.key(ESC)),
                          (25, lambda: self.click_in(192 + 85 * i, 152, 276 + 85 * i, 320)),
                          (5, lambda: "rclick 300 300"), (5, self.any_key), (5, self.any_click)])

    def layout_menu(self):
        i = self.rng.randrange(6)
        return self.pick([(30, self.arrow), (20, lambda: self.key(ENTER)), (10, lambda: self.key(ESC)),
                          (25, lambda: self.click_in(254, 163 + 27 * i, 419, 189 + 27 * i)),
                          (5, lambda: "rclick 300 300"), (5, self.any_key), (5, self.any_click)])

    def level_menu(self):
        # Mostly low levels: those games present their letters, which the
        # policy learns to type.
        return self.pick([(20, lambda: self.key(self.rng.choice(PREVIOUS))), (8, self.arrow),
                          (15, lambda: self.key(ENTER)), (8, lambda: self.key(ESC)),
                          (20, lambda: self.click_in(216, 130, 254, 147)),
                          (10, lambda: self.click_in(216, 130, 425, 317)),
                          (4, lambda: "rclick 300 300"), (4, self.any_key), (4, self.any_click)])

    def name_entry(self):
        return self.pick([(60, self.letter), (10, lambda: self.key(BACKSPACE)), (6, lambda: self.key(ENTER)),
                          (3, lambda: self.key(ESC)), (3, lambda: "click 300 300"), (1, lambda: "rclick 9 9"),
                          (5, self.any_key)])

    def records(self):
        return self.pick([(10, lambda: self.key(ESC)), (10, lambda: self.key(ENTER)), (5, self.any_click),
                          (10, self.any_key)])

    def key_for(self, char):
        """(modifier or None, key) typing a symbol of the track, or None when unknown."""
        if char == 0x20:
            return (None, SPACE)
        if char in self.char_keys:
            return self.char_keys[char]
        free = [k for k in self.game_keys if k not in self.char_keys.values()]
        if not free:
            return None
        self.char_keys[char] = free[-1] if self.mapping_confirmed else self.rng.choice(free)
        return self.char_keys[char]

    def wrong_key(self):
        """A key that types no symbol of the track (so the typing stays in step)."""
        known = {k for _, k in self.char_keys.values()} | {SPACE}
        while True:
            command = self.pick([(12, self.letter), (6, self.any_key), (3, self.arrow),
                                 (2, lambda: self.key(BACKSPACE))])
            if int(command.split()[1], 16) not in known:
                return command

    def type_track(self):
        """The next symbol of the track, as far as the policy knows it."""
        if self.track_pos >= len(self.track):
            return self.wrong_key()
        typed = self.key_for(self.track[self.track_pos])
        if typed is None:
            return self.letter()
        modifier, byte = typed
        held = next(iter(self.held), None)
        if held is not None and held != modifier:
            return self.wrong_key()
        self.track_pos += 1
        if modifier is None or held == modifier:
            return self.key(byte)
        self.send("down %02X" % modifier)
        self.send(self.key(byte))
        return "up %02X" % modifier

    def game(self):
        play = self.run.play
        if play in TYPING:
            return self.pick([(75, self.type_track), (15, self.wrong_key), (2, lambda: self.key(ESC)),
                              (3, self.any_click), (1, lambda: self.key(0x1D))])
        if play in NEW_LETTER:
            return self.pick([(85, self.letter), (5, lambda: self.key(ESC)), (5, self.any_click),
                              (5, self.any_key)])
        return self.pick([(50, self.letter), (10, lambda: self.key(ESC)), (20, self.any_key),
                          (5, self.any_click)])

    def lesson_screen(self):
        if self.run.lesson == CHOOSING:
            col, row = self.rng.randrange(12), self.rng.randrange(10)
            return self.pick([(30, self.arrow), (8, lambda: self.key(ENTER)), (25, self.letter),
                              (22, lambda: self.click_in(180 + 22 * col, 34 + 17 * row,
                                                         180 + 22 * col + 22, 34 + 17 * row + 17)),
                              (3, lambda: self.key(ESC)), (2, lambda: "rclick 300 100"),
                              (4, self.any_key), (4, self.any_click)])
        return self.pick([(30, self.letter), (10, self.arrow), (3, lambda: self.key(ESC)),
                          (8, self.any_key), (6, self.any_click)])

    def input_command(self):
        s = self.run.state
        screens = {LANGUAGE_MENU: self.language_menu, MAIN_MENU: self.main_menu,
                   KEYBOARD_MENU: self.keyboard_menu, LAYOUT_MENU: self.layout_menu,
                   LEVEL_MENU: self.level_menu, NAME_ENTRY: self.name_entry, RECORDS: self.records,
                   GAME: self.game, GAME_RESUMED: self.game, LESSON: self.lesson_screen}
        if s in screens:
            return screens[s]()
        if s in TRANSITIONS:
            return self.pick([(5, self.any_key), (3, self.arrow), (2, self.any_click)])
        return self.pick([(5, self.any_key), (5, self.any_click)])

    def wait_ms(self):
        typing = self.run.state in (GAME, GAME_RESUMED) and self.run.play in TYPING
        r = self.rng.random()
        if r < 0.004:
            return self.rng.randint(5000, 30000)  # long enough for the enemy to catch the hero
        if r < 0.03:
            return self.rng.randint(1000, 5000)
        if r < 0.15:
            return self.rng.randint(1, 20)
        if typing:
            return self.rng.randint(120, 900)
        if self.run.state in TRANSITIONS:
            return self.rng.randint(40, 700)
        return self.rng.randint(20, 600)

    def step(self):
        """Sends the next event (one command, or a few for a held key); False once the run has ended."""
        if self.inactive_for > 0:
            self.inactive_for -= 1
            if self.inactive_for == 0:
                return self.send("activate 1")
        for byte in list(self.held):
            self.held[byte] -= 1
            if self.held[byte] <= 0:
                del self.held[byte]
                return self.send("up %02X" % byte)
        r = self.rng.random()
        if r < 0.55 and self.previous_was_input:
            self.previous_was_input = False
            return self.send("wait %d" % self.wait_ms())
        self.previous_was_input = True
        if r < 0.57 and not self.held:
            byte = self.rng.choice(MODIFIERS)
            self.held[byte] = self.rng.randint(1, 8)
            return self.send("down %02X" % byte)
        if r < 0.572 and self.inactive_for == 0:
            self.inactive_for = self.rng.randint(1, 6)
            return self.send("activate 0")
        if r < 0.58:
            # A key held down long enough to repeat (never one that moves the
            # main menu's cursor, which is followed one step at a time).
            byte = self.rng.choice(LETTERS)
            if self.run.state != MAIN_MENU and self.rng.random() < 0.3:
                byte = self.rng.choice(ARROWS + [BACKSPACE])
            ok = True
            for _ in range(self.rng.randint(2, 5)):
                ok = ok and self.send("down %02X" % byte)
            return ok and self.send("up %02X" % byte)
        return self.send(self.input_command())

    # --- the end -------------------------------------------------------------

    def leave(self):
        """Ends the run through the main menu's Exit item; returns how it ended."""
        for byte in list(self.held):
            self.send("up %02X" % byte, counted=False)
        self.held.clear()
        if self.inactive_for:
            self.send("activate 1", counted=False)
        for _ in range(400):
            if self.run.ended:
                return "the program ended while leaving"
            s = self.run.state
            if s == MAIN_MENU:
                break
            if s in (GAME, GAME_RESUMED) and self.run.play in NEW_LETTER:
                # Only the letter shown ends the presentation; it may need a modifier.
                if self.rng.random() < 0.3:
                    modifier = self.rng.choice(MODIFIERS)
                    self.send("down %02X" % modifier, counted=False)
                    self.send(self.letter(), counted=False)
                    command = "up %02X" % modifier
                else:
                    command = self.letter()
            elif s in (LANGUAGE_MENU, KEYBOARD_MENU, LAYOUT_MENU, LEVEL_MENU, GAME, GAME_RESUMED, LESSON,
                       NAME_ENTRY, RECORDS):
                command = self.key(ESC) if self.rng.random() < 0.8 else "rclick 300 300"
            else:
                command = "wait 200"
            self.send(command, counted=False)
            if self.run.state != MAIN_MENU:
                self.send("wait 300", counted=False)
        else:
            self.send("close", counted=False)
            return "closed by the window's close box (the main menu was not reached)"
        # The cursor is known here: walk it to Exit and take it.
        self.leaving = True
        while self.cursor != EXIT_ITEM:
            self.cursor = (self.cursor - 1) % MAIN_ITEMS
            self.send(self.key(UP), counted=False)
        self.send(self.key(ENTER), counted=False)
        self.send("wait 3000", counted=False)
        if self.run.ended and self.run.seen["state"][EXITED] > 0:
            return "left through the Exit item"
        self.send("close", counted=False)
        return "closed by the window's close box (Exit did not end the run)"
