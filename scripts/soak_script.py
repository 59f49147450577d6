#!/usr/bin/env python3
"""Drives a long random scripted run of zubbatik and reports how it went.

The run is fed through standard input (--script -), one command at a time,
each followed by a `mark` line; the trace is read up to that mark before the
next command is chosen, so every choice knows the screen the program is on.
What is pressed on which screen is soak_policy.py's; this file runs the
session (the script file, the counts, the pictures along the way, the memory
samples) and prints the report. The choices depend only on the seed and on
that trace, and the program runs on a virtual clock, so the same seed
replays the same run. The commands sent are also written to a script file,
which replays the run on its own:

    zubbatik --headless --script FILE --data-dir DIR --state-dir EMPTY_DIR
"""

import argparse
import collections
import os
import random
import shutil
import sys
import time

from soak_policy import ScreenPolicy
from zubbatik_run import Run


class Session:
    """The soak's run: every command goes through here to the program and to
    the script file, and is counted (events, and events per screen state)."""

    def __init__(self, args, run, script):
        self.run = run
        self.script = script
        self.events = 0
        self.virtual_ms = 0
        self.dwell = collections.Counter()  # events sent in each state
        self.shots_dir = args.shots
        self.shot_every = max(1, args.events // 8)
        self.rss_samples = []  # (events, virtual hours, resident KiB) at every tenth of the run
        self.policy = ScreenPolicy(random.Random(args.seed), run, self.send)
        run.on_line = self.policy.observe

    def send(self, command, counted=True):
        """Sends one command and reads the trace up to its mark; False once the run has ended."""
        if self.run.ended:
            return False
        command = self.policy.outgoing(command)
        self.script.write(command + "\n")
        if counted:
            self.events += 1
            self.dwell[self.run.state] += 1
        if command.startswith("wait "):
            self.virtual_ms += int(command.split()[1])
        return self.run.step(command)

    def step(self):
        """One event: now and then a picture, else what the policy chooses."""
        if self.shots_dir and self.events % self.shot_every == self.shot_every - 1:
            run = self.run
            name = "%07d-state%s%s.png" % (self.events + 1, run.state,
                                           "-play%s" % run.play if run.play is not None else
                                           "-lesson%s" % run.lesson if run.lesson is not None else "")
            return self.send("shot " + os.path.join(self.shots_dir, name))
        return self.policy.step()

    def play(self, count):
        """Sends count events; False when the run ended before."""
        tenth = max(1, count // 10)
        while self.events < count:
            if not self.step():
                return False
            if self.events // tenth > len(self.rss_samples):
                self.rss_samples.append((self.events, self.virtual_ms / 3.6e6, self.run.resident_kib()))
        return True


SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")


def report(args, session, outcome):
    """Prints what the run did and how it ended; returns the exit status of the soak."""
    run = session.run
    with open(outcome["stderr_path"], errors="replace") as f:
        errors = f.read()
    reports = [line for line in errors.splitlines() if any(m in line for m in SANITIZER_MARKS)]

    print("events sent:    %d of %d (seed %d)" % (session.events, args.events, args.seed))
    if outcome["completed"]:
        print("end:            %s" % outcome["ending"])
    elif run.hung:
        print("end:            the program did not answer for %g s; killed" % args.timeout)
    else:
        print("end:            the run ended early, in state %s (play %s, lesson %s)"
              % (run.state, run.play, run.lesson))
    hours = session.virtual_ms / 3.6e6
    print("virtual time:   %.2f h" % hours)
    for kind in ("state", "play", "lesson"):
        seen = run.seen[kind]
        print("%-15s %s" % (kind + "s visited:", " ".join("%d:%d" % (n, seen[n]) for n in sorted(seen)) or "none"))
    print("events by state: %s" % " ".join("%s:%d" % (n, c) for n, c in session.dwell.most_common()))
    print("tracks:         %d built, %d completed" % (len(run.tracks), run.seen["play"][110]))
    print("sounds:         %d" % run.sounds)
    print("wall time:      %.1f s" % outcome["wall"])
    print("peak memory:    %.1f MiB (maximum resident set)" % (outcome["peak_kib"] / 1024))
    if session.rss_samples:
        print("resident along the run (events, virtual h, MiB):")
        print("  " + "  ".join("%d %.2f %.1f" % (e, h, (k or 0) / 1024) for e, h, k in session.rss_samples))
    status = outcome["status"]
    print("exit status:    %d" % status)
    print("script:         %s" % outcome["script_path"])

    failed = False
    if reports:
        print("FAILED: sanitizer reports in %s:" % outcome["stderr_path"])
        for line in reports[:20]:
            print("  " + line)
        failed = True
    if status != 0:
        print("FAILED: exit status %d; the end of %s:" % (status, outcome["stderr_path"]))
        for line in errors.splitlines()[-20:]:
            print("  " + line)
        failed = True
    if run.hung:
        print("FAILED: the program hung")
        failed = True
    if not failed:
        print("OK")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zubbatik", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--work", required=True, help="folder for the script, state, shots and logs")
    parser.add_argument("--events", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--shots", action="store_true", help="take a few pictures along the way")
    parser.add_argument("--timeout", type=float, default=300, help="seconds to wait for one command")
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    state_dir = os.path.join(work, "state")
    shutil.rmtree(state_dir, ignore_errors=True)
    os.makedirs(state_dir)
    args.shots = os.path.join(work, "shots") if args.shots else None
    if args.shots:
        shutil.rmtree(args.shots, ignore_errors=True)
        os.makedirs(args.shots)
    script_path = os.path.join(work, "soak-%d.script" % args.seed)
    stderr_path = os.path.join(work, "stderr.txt")

    started = time.monotonic()
    with open(stderr_path, "wb") as stderr:
        run = Run(args.zubbatik, args.data_dir, state_dir, stderr=stderr, env=dict(os.environ),
                  timeout=args.timeout, keep_trace=False)
    with open(script_path, "w") as script:
        script.write("# zubbatik soak, seed %d, %d events\n" % (args.seed, args.events))
        session = Session(args, run, script)
        completed = session.play(args.events)
        ending = session.policy.leave() if completed else None
    status, peak_kib = run.finish()
    outcome = {"completed": completed, "ending": ending, "status": status, "peak_kib": peak_kib,
               "wall": time.monotonic() - started, "script_path": script_path, "stderr_path": stderr_path}
    return report(args, session, outcome)


if __name__ == "__main__":
    sys.exit(main())
