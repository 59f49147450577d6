#!/usr/bin/env python3
"""Damaged-data sweep of zubbatik: every data file, nine ways of damage.

For every file of the data set (Zubbatik.pal and everything under MDATA,
GDATA and DDATA) and each damage below, runs one scripted run (headless,
virtual clock) through the menus (keyboard, layout, level, records), a
whole game on the Russian layout (both new letters typed, then hands off
until four catches end it, the name entry and the records), the guided
lesson (its notice, four demonstrations, closed with Esc) and out by the
exit item, and compares it with the same run on the undamaged data set.

Damages: cut (first half kept), empty, invert16 (first 16 bytes
inverted), random32 (32 random bytes instead), deleted, same-kind
(another file of the same kind in its place; skipped when there is no
other), other-kind (a file of another kind in its place), folder (an empty
folder in its place), fifo (a FIFO in its place).

Outcome of each case, the first that applies:
  crash            killed by a signal, or a sanitizer report
  frozen           still running after --timeout seconds (wall), or the
                   exit item never ended the program: a screen stopped
                   answering keys and clicks
  memory           peak resident memory over --memory-mb
  flow differs     the trace (screen states, game and lesson sub-states,
                   tracks, marks) is not the undamaged run's; a run that
                   refuses to start with a message counts here
  picture differs  same flow, but a picture taken at a phase boundary differs
  same             nothing to tell apart
Each case also says whether standard error named the damaged file.

  scripts/damage_sweep.py [--zubbatik EXE] [--data DIR] [--work DIR]
                          [--jobs N] [--only TEXT] [--damage NAME]...

Prints one line per case and the totals; the report is also written to
WORK/report.txt. Exits 1 when any case crashed, froze or went over the
memory limit. Not part of the default test run (about 1,260 runs).
"""

import argparse
import collections
import concurrent.futures
import hashlib
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from zubbatik_run import Keys  # noqa: E402  the key tables of the data set

DAMAGES = ["cut", "empty", "invert16", "random32", "deleted", "same-kind", "other-kind", "folder", "fifo"]
OUTCOMES = ["same", "picture differs", "flow differs", "frozen", "memory", "crash"]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "==ERROR:")


def run_script(keys):
    """The scripted run: menus, a game, the lesson, exit. @SHOTS@ is the shot folder."""
    first, second = keys.commands(keys.sequence[0]), keys.commands(keys.sequence[1])
    lines = ["wait 600", "key 1C", "wait 800", "shot @SHOTS@/1-main-menu.png", "mark menus"]
    # Keyboard, layout and level menus and the records, each left with Esc.
    for downs, pause in ((2, 800), (1, 800), (1, 800), (3, 1500)):
        lines += ["key D0"] * downs + ["key 1C", "wait %d" % pause, "key 01", "wait %d" % pause]
    # Up to "Play" (item 0 of 9).
    lines += ["mark game"] + ["key C8"] * 7 + ["key 1C", "wait 3000", "shot @SHOTS@/2-first-letter.png"]
    lines += first + ["wait 3000"] + second + ["wait 3000", "shot @SHOTS@/3-play.png"]
    # One wrong key, one right one, then hands off until the game ends.
    lines += ["key 02"] + first + ["wait 300000", "shot @SHOTS@/4-name-entry.png", "mark name"]
    lines += ["key 1C", "wait 2000", "shot @SHOTS@/5-records.png", "key 1C", "wait 2000"]
    # The lesson: the notice, the demonstrations, Esc.
    lines += ["mark lesson", "key D0", "key 1C", "wait 1500", "key 39", "wait 20000",
              "shot @SHOTS@/6-lesson.png", "key 01", "wait 3000"]
    # Out by the exit item, with the mouse (it moves the cursor, then
    # chooses). A damaged run may be elsewhere (a game the enemy cannot
    # end, another game begun, a menu left open): the new letters end a
    # presentation (which answers nothing else), Esc leaves any screen for
    # the main menu (a second one returns to a suspended game, whence the
    # next round leaves again), and Enter ends a name entry or the
    # records. A run still going after all this answers no key or click.
    way_out = ["click 200 320", "wait 300", "click 200 320", "wait 3000"]
    letters = first + ["wait 3000"] + second + ["wait 3000"]
    lines += ["mark exit"] + way_out
    lines += letters + ["key 01", "wait 3000"] + way_out
    lines += ["key 1C", "wait 2000"] + letters + ["key 01", "wait 3000"] + way_out
    lines += letters + ["key 01", "wait 3000"] + way_out + ["mark end"]
    return "\n".join(lines) + "\n"


def data_files(data):
    files = ["Zubbatik.pal"]
    for top in ("MDATA", "GDATA", "DDATA"):
        for folder, _, names in os.walk(os.path.join(data, top)):
            for name in names:
                files.append(os.path.relpath(os.path.join(folder, name), data))
    return sorted(files)


def kind(path):
    return os.path.splitext(path)[1].lower()


def copy_tree(data, files, target):
    """A private copy of the data set made of hard links (damage replaces, never writes through)."""
    for f in files:
        destination = os.path.join(target, f)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        try:
            os.link(os.path.join(data, f), destination)
        except OSError:
            shutil.copyfile(os.path.join(data, f), destination)


def damage(data, files, target, name, how):
    """Applies damage how to file name in the copy at target; False when it does not apply."""
    path = os.path.join(target, name)
    original = open(os.path.join(data, name), "rb").read()
    rng = random.Random(name + "/" + how)
    if how == "same-kind":
        others = [f for f in files if kind(f) == kind(name) and f != name]
        if not others:
            return False
        replacement = open(os.path.join(data, rng.choice(others)), "rb").read()
    elif how == "other-kind":
        others = [f for f in files if kind(f) != kind(name)]
        replacement = open(os.path.join(data, rng.choice(others)), "rb").read()
    elif how == "cut":
        replacement = original[: len(original) // 2]
    elif how == "empty":
        replacement = b""
    elif how == "invert16":
        replacement = bytes(b ^ 0xFF for b in original[:16]) + original[16:]
    elif how == "random32":
        replacement = bytes(rng.randrange(256) for _ in range(32))
    else:
        replacement = None
    os.unlink(path)
    if how == "folder":
        os.mkdir(path)
    elif how == "fifo":
        os.mkfifo(path)
    elif replacement is not None:
        with open(path, "wb") as f:
            f.write(replacement)
    return True


class Result:
    def __init__(self):
        self.status = None
        self.timed_out = False
        self.seconds = 0.0
        self.peak_mb = 0.0
        self.trace = []
        self.stderr = ""
        self.shots = {}


def run_once(exe, data, work, script, timeout, sanitized):
    """Runs the script on the data set at data; work is the run's own folder."""
    state = os.path.join(work, "state")
    shots = os.path.join(work, "shots")
    os.makedirs(state, exist_ok=True)
    os.makedirs(shots, exist_ok=True)
    script_path = os.path.join(work, "run.script")
    with open(script_path, "w") as f:
        f.write(script.replace("@SHOTS@", shots))
    env = dict(os.environ)
    if sanitized:
        # A runaway allocation ends the run instead of the machine.
        env["ASAN_OPTIONS"] = "detect_leaks=1:hard_rss_limit_mb=2048:allocator_may_return_null=1"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1"
        env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(ROOT, "cmake", "lsan.supp")

    def limits():
        if not sanitized:
            import resource
            resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))

    result = Result()
    out_path, err_path = os.path.join(work, "stdout"), os.path.join(work, "stderr")
    with open(out_path, "w") as out, open(err_path, "w") as err:
        start = time.monotonic()
        proc = subprocess.Popen([exe, "--headless", "--script", script_path, "--data-dir", data, "--state-dir", state],
                                stdout=out, stderr=err, stdin=subprocess.DEVNULL, env=env, preexec_fn=limits)
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid != 0:
                break
            if time.monotonic() - start > timeout:
                result.timed_out = True
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.01)
        proc.returncode = 0  # reaped here, not by Popen
        result.seconds = time.monotonic() - start
    result.status = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
    result.peak_mb = usage.ru_maxrss / 1024.0
    result.trace = [line for line in open(out_path).read().splitlines() if not line.startswith("sound")]
    result.stderr = open(err_path, errors="replace").read()
    for name in sorted(os.listdir(shots)):
        with open(os.path.join(shots, name), "rb") as f:
            result.shots[name] = hashlib.sha256(f.read()).hexdigest()
    return result


def classify(result, baseline, memory_mb):
    if result.status < 0 or any(mark in result.stderr for mark in SANITIZER_MARKS):
        return "crash"
    if result.timed_out or (result.status == 0 and "state 2" not in result.trace):
        return "frozen"
    if result.peak_mb > memory_mb:
        return "memory"
    if result.trace != baseline.trace or result.status != 0:
        return "flow differs"
    if result.shots != baseline.shots:
        return "picture differs"
    return "same"


def is_sanitized(exe):
    with open(exe, "rb") as f:
        return b"__asan_init" in f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zubbatik", default=os.path.join(ROOT, "build", "zubbatik", "zubbatik"))
    parser.add_argument("--data", default=None, help="the built data set (default: beside the program)")
    parser.add_argument("--sources", default=os.path.join(ROOT, "zubbatik", "data"))
    parser.add_argument("--work", default=None, help="default: damage-sweep beside the program's build folder")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", default="", help="only files whose path contains this")
    parser.add_argument("--damage", action="append", choices=DAMAGES, help="only these damages")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds of wall time before a run counts as frozen")
    parser.add_argument("--memory-mb", type=float, default=100.0)
    parser.add_argument("--keep", action="store_true", help="keep every run's folder, not only the bad ones")
    args = parser.parse_args()

    exe = os.path.abspath(args.zubbatik)
    data = os.path.abspath(args.data or os.path.dirname(exe))
    work = os.path.abspath(args.work or os.path.join(os.path.dirname(os.path.dirname(exe)), "damage-sweep"))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    sanitized = is_sanitized(exe)
    files = data_files(data)
    script = run_script(Keys(args.sources, 0))

    base_dir = os.path.join(work, "baseline")
    os.makedirs(base_dir)
    copy_tree(data, files, os.path.join(base_dir, "data"))
    baseline = run_once(exe, os.path.join(base_dir, "data"), base_dir, script, args.timeout, sanitized)
    if baseline.status != 0 or "state 2" not in baseline.trace:
        print("the undamaged run did not finish (status %s); see %s" % (baseline.status, base_dir))
        return 2

    cases = [(f, d) for f in files if args.only in f for d in (args.damage or DAMAGES)]

    def one(case):
        name, how = case
        folder = os.path.join(work, "runs", name.replace(os.sep, "_") + "." + how)
        os.makedirs(folder)
        copy_tree(data, files, os.path.join(folder, "data"))
        if not damage(data, files, os.path.join(folder, "data"), name, how):
            shutil.rmtree(folder)
            return case, None, None
        result = run_once(exe, os.path.join(folder, "data"), folder, script, args.timeout, sanitized)
        outcome = classify(result, baseline, args.memory_mb)
        if not args.keep and outcome in ("same", "picture differs", "flow differs"):
            shutil.rmtree(folder)
        return case, result, outcome

    lines = []
    totals = collections.Counter()
    unnamed = []
    over_time = 0
    slowest = (0.0, "")
    largest = (baseline.peak_mb, "baseline")
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (name, how), result, outcome in pool.map(one, cases):
            if result is None:
                continue
            totals[outcome] += 1
            over_time += result.timed_out
            engine_name = name.replace(os.sep, "\\")
            named = engine_name in result.stderr or name in result.stderr
            if outcome != "same" and how != "same-kind" and not named:
                unnamed.append("%s %s" % (name, how))
            told = result.stderr.strip().splitlines()[0] if result.stderr.strip() else ""
            line = "%-28s %-10s %-15s %5.2f s %6.1f MB  %s" % (name, how, outcome, result.seconds, result.peak_mb, told)
            lines.append(line)
            print(line, flush=True)
            slowest = max(slowest, (result.seconds, "%s %s" % (name, how)))
            largest = max(largest, (result.peak_mb, "%s %s" % (name, how)))

    summary = ["", "%d runs (%s, %d files): baseline %.2f s, %.1f MB" % (
        sum(totals.values()), "sanitizers" if sanitized else "release", len(files), baseline.seconds, baseline.peak_mb)]
    summary += ["  %-16s %d" % (o, totals[o]) for o in OUTCOMES]
    summary += ["  slowest run      %.2f s (%s)" % slowest, "  largest run      %.1f MB (%s)" % largest,
                "  runs over %g s: %d (the other frozen runs never got out)" % (args.timeout, over_time),
                "  changed outcomes (a file of the same kind aside) whose standard error did not name"
                " the file: %d" % len(unnamed)]
    summary += ["    " + u for u in unnamed[:40]]
    for line in summary:
        print(line)
    with open(os.path.join(work, "report.txt"), "w") as f:
        f.write("\n".join(lines + summary) + "\n")
    return 1 if totals["crash"] or totals["frozen"] or totals["memory"] else 0


if __name__ == "__main__":
    sys.exit(main())
