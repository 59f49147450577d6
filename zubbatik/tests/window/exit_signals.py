#!/usr/bin/env python3
"""A window session ended other than by its close box still saves.

For each way out (SIGHUP, SIGTERM, SIGINT, SIGTERM followed at once by
SIGHUP as a session manager may send at logout, and the X server killed
under the program) starts zubbatik in a real window under its own Xvfb,
with a state folder holding damaged settings and records files, ends it
that way and checks that both files were written again whole: a 41-byte
settings file and a 467-byte records file, and no temporary left.

  exit_signals.py ZUBBATIK DATA_DIR WORK_DIR

Exits 77 (skipped) when Xvfb is not installed.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

SETTINGS_SIZE = 41
RECORDS_SIZE = 467


def start_xvfb():
    read_end, write_end = os.pipe()
    # -noreset: without it the server starts afresh whenever its last client
    # leaves (the window search below may be that client), and a program
    # connecting just then finds no server.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def wait_for_window(display, seconds=30):
    """True once the X server lists a window named zubbatik (xdotool), or after a pause without it."""
    if not shutil.which("xdotool"):
        time.sleep(1.5)
        return True
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "ubbatik"], env=dict(os.environ, DISPLAY=display),
                               capture_output=True)
        if found.returncode == 0 and found.stdout.strip():
            time.sleep(0.3)  # the first frame
            return True
        time.sleep(0.1)
    return False


def run_case(name, zubbatik, data, work, how):
    state = os.path.join(work, name)
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(state)
    for file in ("Zubbatik.cfg", "Zubbatik.rdt"):
        with open(os.path.join(state, file), "wb") as f:
            f.write(b"damaged " * 3)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    problems = []
    program = subprocess.Popen([zubbatik, "--data-dir", data, "--state-dir", state], env=env,
                               stderr=subprocess.PIPE, text=True)
    try:
        if not wait_for_window(display):
            problems.append("no window appeared")
        if program.poll() is not None:
            problems.append("ended before it was told to")
        if how == "display":
            xvfb.kill()
        else:
            for s in how:
                program.send_signal(s)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            problems.append("still running 10 s later")
            program.kill()
            program.wait()
    finally:
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait()
    errors = program.stderr.read()
    sizes = {file: os.path.getsize(os.path.join(state, file)) for file in ("Zubbatik.cfg", "Zubbatik.rdt")}
    if sizes["Zubbatik.cfg"] != SETTINGS_SIZE:
        problems.append("settings not saved (%d bytes)" % sizes["Zubbatik.cfg"])
    if sizes["Zubbatik.rdt"] != RECORDS_SIZE:
        problems.append("records not saved (%d bytes)" % sizes["Zubbatik.rdt"])
    left = sorted(set(os.listdir(state)) - {"Zubbatik.cfg", "Zubbatik.rdt"})
    if left:
        problems.append("left behind: " + " ".join(left))
    print("%-10s status %-4s %s" % (name, program.returncode, "; ".join(problems) or "saved"))
    if problems and errors:
        print("  stderr: " + errors.strip().replace("\n", "\n  stderr: "))
    return not problems


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    if not shutil.which("Xvfb"):
        print("Xvfb is not installed: skipped")
        return 77
    zubbatik, data, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    cases = [
        ("hup", [signal.SIGHUP]),
        ("term", [signal.SIGTERM]),
        ("int", [signal.SIGINT]),
        ("term-hup", [signal.SIGTERM, signal.SIGHUP]),
        ("display", "display"),
    ]
    results = [run_case(name, zubbatik, data, work, how) for name, how in cases]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
