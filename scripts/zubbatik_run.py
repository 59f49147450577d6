"""Drives a scripted run of zubbatik and reads its trace as it goes.

The one driver of the trace protocol (README.md, "Scripted runs") for the
programs that play zubbatik: the games of zubbatik/tests/screens/play.py,
the soak (scripts/soak_script.py), the damage sweep and the window trials
(scripts/damage_sweep.py and window_trial.py, which need only the key
tables).

The program reads its commands from standard input (`--script -`) and
flushes every trace line, so a driver sends a few commands and a `mark`,
and reads the trace up to that mark before it decides what comes next.

Importing it: the scripts in scripts/ import it as a neighbour (Python puts
a script's own folder first on its path); CTest runs the tests elsewhere in
the tree with scripts/ on PYTHONPATH, and so does a hand run of them:

    PYTHONPATH=scripts python3 zubbatik/tests/screens/play.py ...
"""

import collections
import os
import select
import signal
import subprocess

# Key bytes: PC scan codes, bit 7 for the extended keys.
ESC, ENTER, BACKSPACE, SPACE = 0x01, 0x1C, 0x0E, 0x39
LEFT_SHIFT, RIGHT_SHIFT, ALTGR = 0x2A, 0x36, 0xB8
UP, LEFT, RIGHT, DOWN = 0xC8, 0xCB, 0xCD, 0xD0

# The trace lines that carry a number, and what they number.
NUMBERED = ("state", "play", "lesson")
GAME_STATES = (50, 51)   # the game, and the game resumed from the menu
LESSON_STATE = 60


# --- the key tables of the data set ------------------------------------------

def data_rows(path):
    """The rows of one of the data set's tables (tab-separated, # and @ lines skipped)."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("@"):
                continue
            yield line.split("\t")


def unicode_of(cell):
    return chr(int(cell[2:], 16)) if cell.startswith("U+") else cell


class Keys:
    """Which key byte, with which modifier, types a character of a layout.

    Read from the tables the data set is built from (zubbatik/data): the
    character code, the scan codes of keyboard type 1 and the layout's
    keys; `sequence` is the order in which the game brings the layout's
    letters in."""

    SUFFIX = ["rus", "amr", "grm", "fr", "eng", "sw"]

    def __init__(self, sources, layout):
        self.code_of = {}  # unicode character -> byte of the data set's code
        for row in data_rows(os.path.join(sources, "charset.tsv")):
            self.code_of[unicode_of(row[1])] = int(row[0], 16)
        scan = {row[0]: int(row[1], 16) for row in data_rows(os.path.join(sources, "keyboards", "kbdt1.tsv"))}
        self.keys = {}  # code -> (scan, modifier or None)
        path = os.path.join(sources, "keyboards", "kbd%s.tsv" % self.SUFFIX[layout])
        for row in data_rows(path):
            for column, modifier in ((1, None), (2, LEFT_SHIFT), (3, ALTGR)):
                if column < len(row) and row[column]:
                    code = self.code_of.get(unicode_of(row[column]))
                    if code is not None and code not in self.keys and row[0] in scan:
                        self.keys[code] = (scan[row[0]], modifier)
        letters = dict((row[0], row[1]) for row in data_rows(os.path.join(sources, "texts", "letters.tsv")))
        self.sequence = [self.code_of[c] for c in letters[self.SUFFIX[layout]]]

    def commands(self, code):
        """The script commands that type one character."""
        key, modifier = self.keys[code]
        if modifier is None:
            return ["key %02X" % key]
        return ["down %02X" % modifier, "key %02X" % key, "up %02X" % modifier]


# --- the run -------------------------------------------------------------------

class RunEnded(RuntimeError):
    """The run ended, or stopped answering, before a mark came back."""


class Run:
    """zubbatik running a script from its standard input.

    What the trace has said so far:
      state          the last screen state (`state N`), None before the first
      play, lesson   the game's and the lesson's last sub-state, None while the
                     program is on another screen
      tracks         every track built, each a list of symbols (character codes)
      seen           per kind of numbered line, a Counter of the numbers
      sounds, clips  how many `sound` lines; each `clip NAME` in order
      trace          every line but the marks, when keep_trace (a long run
                     need not hold them)
    on_line(kind, number, words), when set, sees each line before the run
    takes it in, so it can tell where the trace was before it.
    """

    def __init__(self, exe, data_dir, state_dir, stderr=None, env=None, timeout=60, keep_trace=True):
        self.proc = subprocess.Popen(
            [exe, "--headless", "--script", "-", "--data-dir", data_dir, "--state-dir", state_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, env=env)
        self.timeout = timeout
        self.buffer = b""
        self.ended = False   # the program has ended or stopped answering
        self.hung = False    # ... stopped answering for `timeout` seconds
        self.marks = 0
        self.keep_trace = keep_trace
        self.trace = []
        self.state = self.play = self.lesson = None
        self.tracks = []
        self.seen = {kind: collections.Counter() for kind in NUMBERED}
        self.sounds = 0
        self.clips = []
        self.on_line = None

    # --- sending ---------------------------------------------------------

    def send(self, *commands):
        """Sends commands without waiting for anything; False once the program is gone."""
        try:
            for c in commands:
                self.proc.stdin.write(c.encode() + b"\n")
            self.proc.stdin.flush()
            return True
        except (BrokenPipeError, OSError, ValueError):
            self.ended = True
            return False

    def step(self, *commands):
        """Sends commands and a mark, and reads the trace up to the mark.
        False when the run ended (or stopped answering) first."""
        if self.ended:
            return False
        self.marks += 1
        mark = "mark %d" % self.marks
        if not self.send(*commands, mark):
            self.drain()
            return False
        while True:
            line = self.read_line()
            if line is None:
                return False
            if line == mark:
                return True
            self.take(line)

    def sync(self, *commands):
        """step(), raising RunEnded when the run does not get to the mark."""
        if not self.step(*commands):
            raise RunEnded("the program %s before mark %d" % (
                "did not answer for %g s" % self.timeout if self.hung else "ended", self.marks))

    def wait(self, ms):
        self.sync("wait %d" % ms)

    def wait_for(self, test, limit_ms, step=100):
        """Lets the virtual clock run in steps of `step` ms until test() holds."""
        waited = 0
        while not test():
            if waited >= limit_ms:
                raise RuntimeError("waited %d ms in vain (state %s, play %s)" % (waited, self.state, self.play))
            self.wait(step)
            waited += step

    # --- reading -----------------------------------------------------------

    def read_line(self):
        """The next trace line, or None once the program has ended or stopped answering."""
        while b"\n" not in self.buffer:
            if self.ended:
                return None
            ready, _, _ = select.select([self.proc.stdout], [], [], self.timeout)
            if not ready:
                self.hung = True
                self.ended = True
                return None
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                self.ended = True
                if self.buffer:
                    line, self.buffer = self.buffer, b""
                    return line.decode(errors="replace")
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode(errors="replace")

    def drain(self):
        """Takes in what is left of the trace, up to the program's end."""
        while (line := self.read_line()) is not None:
            self.take(line)

    def take(self, line):
        words = line.split()
        if not words:
            return
        kind = words[0]
        number = int(words[1]) if kind in NUMBERED and len(words) == 2 and words[1].isdigit() else None
        if self.on_line:
            self.on_line(kind, number, words)
        if self.keep_trace:
            self.trace.append(line)
        if number is not None:
            self.seen[kind][number] += 1
            if kind == "state":
                self.state = number
                if number not in GAME_STATES:
                    self.play = None
                if number != LESSON_STATE:
                    self.lesson = None
            elif kind == "play":
                self.play = number
            else:
                self.lesson = number
        elif kind == "track":
            self.tracks.append([int(w, 16) for w in words[1:]])
        elif kind == "sound":
            self.sounds += 1
        elif kind == "clip" and len(words) == 2:
            self.clips.append(words[1])

    # --- the end -----------------------------------------------------------

    def close(self):
        """Closes the window, reads the trace to the end; returns the exit status."""
        self.send("close")
        status, _ = self.finish()
        return status

    def finish(self):
        """Closes standard input (a program that stopped answering is killed),
        reads the rest of the trace and waits for the end; returns the exit
        status and the peak resident memory in KiB."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        if self.hung:
            self.proc.send_signal(signal.SIGKILL)
        self.drain()
        while os.read(self.proc.stdout.fileno(), 65536):
            pass
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        return self.proc.returncode, usage.ru_maxrss

    def kill(self):
        self.proc.kill()

    def resident_kib(self):
        """The program's resident memory now, or None."""
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None
