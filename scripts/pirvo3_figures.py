#!/usr/bin/env python3
"""pirvo3's memory and start-up figures, each printed with what it measured.

  scripts/pirvo3_figures.py [--build DIR] scripted [CYCLES]
      One scripted run of CYCLES lesson cycles (default 2000): lesson 2
      chosen, one letter typed, a second waited, "Выход" and its summary;
      every 40th cycle the menu's statistics window opened and closed.
      Prints the run's wall time and the program's peak resident size.

  scripts/pirvo3_figures.py [--build DIR] window [LESSONS] [WINDOWS]
      One real-window session under a fresh Xvfb, driven with xdotool as a
      user would (mouse and keys): LESSONS lessons of one keystroke each
      (default 200), each ended with "Выход" and Enter on the summary, and
      a statistics window opened from the menu and closed with Esc after
      every LESSONS/WINDOWS lessons (default 50). Prints the resident size
      after the first lesson and its window (warm), and after all of them.

  scripts/pirvo3_figures.py [--build DIR] [--before DIR] startup [ROUNDS]
      pirvo3, vorm and a minimal Qt Widgets window (bench/minimal_window)
      started in turn under one Xvfb, ROUNDS times each (default 15), with
      a history file of 20 runs in place, by
      pirvo3_first_window: milliseconds from the start of the process to
      its first window's first drawing, the resident size half a second
      later, and the shared libraries it has loaded by then (pirvo3 checks
      its history file in the background a second after start). Prints the
      medians side by side and pirvo3's and vorm's excess over the minimal
      window. With --before, the pirvo3 and vorm of another build tree (an
      earlier version, say) take their turns in the same rounds, as
      "pirvo3 before" and "vorm before".

Every run gets an XDG_DATA_HOME of its own, so the real history is never
touched.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def scripted(build, cycles):
    lines = []
    for i in range(cycles):
        lines += ["click frmtre.Label1(1)", "type л", "wait 1000", "click frm1.Command1"]
        if i % 40 == 39:
            lines += ["click frmtre.Label11", "close frmstat"]
    with tempfile.TemporaryDirectory() as home:
        script = os.path.join(home, "cycles.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, XDG_DATA_HOME=home)
        start = time.monotonic()
        proc = subprocess.Popen([os.path.join(build, "pirvo3", "pirvo3"), "--script", script],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        out = proc.stdout.read()
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - start
    closed = out.count("closed frm1")
    print(f"scripted run: {cycles} lesson cycles ({closed} typing screens closed, "
          f"{cycles // 40} statistics windows), exit status {os.waitstatus_to_exitcode(status)}")
    print(f"  wall time {wall:.1f} s, peak resident size {usage.ru_maxrss / 1024:.1f} MB")


class Display:
    def __init__(self, number):
        self.name = f":{number}"
        self.xvfb = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb")
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.05)
        raise SystemExit("Xvfb did not start")

    def xdo(self, *words):
        return subprocess.run(["xdotool", *map(str, words)], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    # Windows are told by their names as getwindowname reads them: the
    # name patterns of "search" do not tell Cyrillic titles apart.
    def shown(self, pid):
        ids = self.xdo("search", "--onlyvisible", "--pid", pid, "--name", ".").split()
        return {w: self.xdo("getwindowname", w) for w in ids}

    def window(self, pid, name, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = [w for w, title in self.shown(pid).items() if title == name]
            if found:
                time.sleep(0.1)  # mapped, and now taking input
                return found[-1]
            time.sleep(0.02)
        raise SystemExit(f"no window '{name}' appeared")

    def gone(self, pid, window, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            shown = self.shown(pid)
            if window not in shown:
                return
            time.sleep(0.02)
        raise SystemExit(f"window '{shown[window]}' stayed; shown: {', '.join(shown.values())}")

    def click(self, window, x, y):
        self.xdo("mousemove", "--window", window, x, y)
        self.xdo("click", 1)

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


def window_session(build, lessons, windows, number):
    every = max(1, lessons // max(1, windows))
    display = Display(number)
    home = tempfile.mkdtemp()
    try:
        env = dict(display.env, XDG_DATA_HOME=home)
        program = subprocess.Popen([os.path.join(build, "pirvo3", "pirvo3")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        menu = display.window(program.pid, "Таприкон")
        opened = 0
        warm = None
        start = time.monotonic()
        for n in range(1, lessons + 1):
            display.click(menu, 71, 61)  # "Первый урок"
            screen = display.window(program.pid, "Первый урок")
            display.xdo("windowfocus", "--sync", screen)
            display.xdo("key", "k")  # л by its position
            time.sleep(0.05)
            display.click(screen, 427, 476)  # "Выход"
            box = display.window(program.pid, "PIRVO3")
            display.xdo("windowfocus", "--sync", box)
            display.xdo("key", "Return")
            display.gone(program.pid, screen)
            if n % every == 0 and opened < windows:
                display.click(menu, 271, 276)  # "Статистика"
                stat = display.window(program.pid, "Статистика")
                display.xdo("windowfocus", "--sync", stat)
                display.xdo("key", "Escape")
                display.gone(program.pid, stat)
                opened += 1
            if n == every:
                time.sleep(0.5)
                warm = rss_kb(program.pid)
        time.sleep(0.5)
        end = rss_kb(program.pid)
        took = time.monotonic() - start
        program.terminate()
        program.wait()
        print(f"real-window session: {lessons} lessons of one keystroke, {opened} statistics "
              f"windows, {took:.0f} s")
        print(f"  resident after the first {every} lessons and 1 window: {warm / 1024:.1f} MB; "
              f"after all: {end / 1024:.1f} MB; growth {(end - warm) / 1024:.2f} MB")
    finally:
        display.close()
        shutil.rmtree(home, ignore_errors=True)


def startup(build, rounds, number, before=None):
    display = Display(number)
    tool = os.path.join(build, "pirvo3", "pirvo3_first_window")
    programs = {
        "minimal Qt Widgets window": [os.path.join(build, "pirvo3", "pirvo3_minimal_window")],
        "pirvo3": [os.path.join(build, "pirvo3", "pirvo3")],
        "vorm": [os.path.join(build, "vorm", "vorm")],
    }
    if before:
        programs["pirvo3 before"] = [os.path.join(before, "pirvo3", "pirvo3")]
        programs["vorm before"] = [os.path.join(before, "vorm", "vorm")]
    results = {name: [] for name in programs}
    home = tempfile.mkdtemp()
    try:
        env = dict(display.env, XDG_DATA_HOME=home)
        # A history to start with, as a user's would be.
        cycles = "".join("click frmtre.Label1(1)\ntype л\nwait 1000\nclick frm1.Command1\n" for _ in range(20))
        subprocess.run([programs["pirvo3"][0], "--script", "-"], input=cycles, text=True,
                       env=dict(os.environ, XDG_DATA_HOME=home), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        for _ in range(rounds):
            for name, argv in programs.items():
                out = subprocess.run([tool, "--settle", "500", "--", *argv], env=env,
                                     capture_output=True, text=True)
                fields = dict(w.split("=") for w in out.stdout.split())
                if "paint_ms" not in fields:
                    raise SystemExit(f"{name}: {out.stdout} {out.stderr}")
                results[name].append((float(fields["paint_ms"]), int(fields["rss_kb"]), int(fields["libs"])))
    finally:
        display.close()
        shutil.rmtree(home, ignore_errors=True)
    print(f"start-up under Xvfb, {rounds} starts each, taken in turn (load average "
          f"{os.getloadavg()[0]:.1f}); first window: fastest and median, the rest medians:")
    print(f"  {'program':28} {'fastest':>10} {'median':>10} {'resident':>10} {'libraries':>10}")
    med = {}
    for name, rows in results.items():
        med[name] = (min(r[0] for r in rows),) + tuple(statistics.median(r[i] for r in rows) for i in range(3))
        fastest, t, rss, libs = med[name]
        print(f"  {name:28} {fastest:7.1f} ms {t:7.1f} ms {rss / 1024:7.1f} MB {libs:10.0f}")
    base = med["minimal Qt Widgets window"]
    for name in [n for n in programs if n != "minimal Qt Widgets window"]:
        fastest, t, rss, libs = med[name]
        print(f"  {name}: {100 * (fastest / base[0] - 1):+.0f} % (fastest), {100 * (t / base[1] - 1):+.0f} % "
              f"(median) time, {(rss - base[2]) / 1024:+.1f} MB, {libs - base[3]:+.0f} libraries "
              f"against the minimal window")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--display", type=int, default=91, help="the Xvfb display number to use")
    parser.add_argument("--before", help="startup: a build tree whose pirvo3 and vorm run alongside")
    parser.add_argument("what", choices=["scripted", "window", "startup"])
    parser.add_argument("numbers", nargs="*", type=int)
    args = parser.parse_args()
    n = args.numbers
    if args.what == "scripted":
        scripted(args.build, n[0] if n else 2000)
    elif args.what == "window":
        window_session(args.build, n[0] if n else 200, n[1] if len(n) > 1 else 50, args.display)
    else:
        startup(args.build, n[0] if n else 15, args.display, args.before)


if __name__ == "__main__":
    sys.exit(main())
