#!/usr/bin/env python3
"""Plays zubbatik through a scripted run, reading its trace as it goes.

The run's commands go to its standard input and its trace comes back line
by line, so the player can type the tracks the game builds. The keys come
from the same tables the data set is built from (zubbatik/data).

  play.py --zubbatik EXE --data DIR --sources zubbatik/data --work DIR SCENARIO

Scenarios:
  whole-game   a new game on the Russian layout at level 2: both new
               letters, three tracks typed, then the enemy catches the hero
               until the game ends; a name is entered and the records shown
  level-up     a game on the French layout at a high level, played until the
               level rises and the letter that joins is presented
  pace-12      a beginner on the US layout at level 2 who types only correct
               keys, one every 5 seconds: the first track must be finished
               with at most one catch
  pace-20      the same child at one key every 3 seconds: at least four
               tracks before the game ends (and a picture of each
               chaser's catch)
  pace-fast    a quick typist (three keys a second): the enemy speeds up
               track by track until it ends the game

Pictures go to WORK/shots; the run fails (exit 1) when the trace or the
records file is not what the scenario expects. The run is driven through
scripts/zubbatik_run.py, which CTest puts on PYTHONPATH; by hand:

  PYTHONPATH=scripts python3 zubbatik/tests/screens/play.py ...
"""

import argparse
import os
import sys

from zubbatik_run import Keys, Run  # scripts/zubbatik_run.py, on PYTHONPATH


CHASERS = 3  # GDATA\\ENMS\\enm<m>.im3


def type_symbols(run, keys, symbols):
    for code in symbols:
        run.send(*keys.commands(code))
    run.sync()


def present_letters(run, keys, first=0):
    """Types each new letter the game presents until play starts; first is
    the number of letters the game had presented before this run's trace."""
    while True:
        run.wait_for(lambda: run.play in (120, 121) or run.play >= 170, 5000, 50)
        if run.play in (120, 121):
            return
        introduced = first + run.trace.count("play 160")
        run.send(*keys.commands(keys.sequence[introduced]))
        run.wait_for(lambda: run.play != 160 and run.play not in range(170, 181), 3000, 50)


def read_records(path):
    """The ten rows of Zubbatik.rdt: (name bytes, score)."""
    data = open(path, "rb").read()
    if data[:5] != b"RDTv1" or len(data) != 467:
        raise RuntimeError("%s is not a records file" % path)
    key = b"Dudarovi"
    pos, k = 7, 0
    rows = []
    for _ in range(10):
        fields = []
        for n in (15, 4):
            copy = data[pos:pos + n]
            field = bytes(b ^ key[(k + i) % 8] for i, b in enumerate(copy))
            fields.append(field)
            k = (k + 2 * n) % 8
            pos += 2 * n + 4
        rows.append((fields[0].split(b"\0")[0], int.from_bytes(fields[1], "little")))
    return rows


def whole_game(run, keys, shots, state):
    run.send("wait 1000", "key 1C", "wait 1000")  # the language menu
    run.send("key 1C", "wait 1000")               # "Play"
    run.send("shot %s/01-first-letter.png" % shots)
    run.sync()
    present_letters(run, keys)
    run.send("shot %s/02-play.png" % shots)
    score = 0
    for n in range(3):
        symbols = run.tracks[-1]
        type_symbols(run, keys, symbols[:len(symbols) // 2])
        run.send("wait 200", "shot %s/%02d-track-half.png" % (shots, 3 + n))
        type_symbols(run, keys, symbols[len(symbols) // 2:])
        score += len(symbols) - 1 + 50
        run.wait_for(lambda: len(run.tracks) == n + 2, 3000)
        present_letters(run, keys)  # a level may have risen
    run.send("shot %s/06-new-track.png" % shots)
    # Hands off: the enemy catches the hero until the damage ends the game.
    run.wait(300)
    run.send("shot %s/07-chase.png" % shots)
    run.wait_for(lambda: run.play == 131, 60000)
    run.wait(500)
    run.send("shot %s/08-caught.png" % shots)
    run.wait_for(lambda: run.state == 100, 240000, 500)
    if run.trace.count("play 130") != 4:
        raise RuntimeError("expected four catches, saw %d" % run.trace.count("play 130"))
    run.wait(600)
    run.send("shot %s/09-name-entry.png" % shots)
    name = [keys.code_of[c] for c in "Маша"]
    run.send("down 2A")
    type_symbols(run, keys, name[:1])
    run.send("up 2A")
    type_symbols(run, keys, name[1:])
    run.send("wait 200", "key 1C", "wait 1200", "shot %s/10-records.png" % shots)
    run.sync()
    if run.state != 160:
        raise RuntimeError("the records screen did not open (state %s)" % run.state)
    status = run.close()
    if status != 0:
        raise RuntimeError("the run ended with status %d" % status)
    rows = read_records(os.path.join(state, "Zubbatik.rdt"))
    if rows[0] != (bytes(name), score):
        raise RuntimeError("records row 0 is %r, expected %r" % (rows[0], (bytes(name), score)))
    print("whole game: %d tracks, score %d, %d catches, name in row 0" % (len(run.tracks), score, 4))


def level_up(run, keys, shots, state):
    # Level 27 of the French layout, chosen in the menus: the next letter
    # is a key of the number row.
    run.send("wait 1000", "key 1C", "wait 1000")
    run.send("key D0", "key D0", "key D0", "key 1C", "wait 1000")   # "Layout"
    run.send("key D0", "key D0", "key D0", "key 1C", "wait 1500")   # French
    run.send("key D0", "key 1C", "wait 1000")                       # "Level"
    run.send(*(["key CD"] * 25), "key 1C", "wait 1500")             # 27 letters
    run.send("key C8", "key C8", "key C8", "key C8", "key 1C", "wait 1000")  # "Play"
    run.sync()
    present_letters(run, keys)
    tracks_typed = 0
    while run.trace.count("play 150") == 0:
        symbols = run.tracks[-1]
        type_symbols(run, keys, symbols)
        tracks_typed += 1
        # Short tracks: the level may take many, and the enemy grows fast;
        # the next track is typed the moment it stands.
        run.wait_for(lambda: len(run.tracks) == tracks_typed + 1, 3000, 10)
        if run.trace.count("play 150"):
            break
        if tracks_typed > 80:
            raise RuntimeError("the level never rose")
    run.wait_for(lambda: run.play in range(170, 181), 3000, 50)
    run.wait(700)
    run.send("shot %s/21-number-row-letter.png" % shots)
    run.sync()
    present_letters(run, keys, 27)
    run.send("shot %s/22-after-level-up.png" % shots)
    run.sync()
    if run.close() != 0:
        raise RuntimeError("the run failed")
    print("level up: after %d tracks the letter %02X joined" % (tracks_typed, keys.sequence[27]))


def choose_us_layout(run):
    """From a first run's language menu to the main menu with the US layout."""
    run.send("wait 1000", "key 1C", "wait 1000")                   # English
    run.send("key D0", "key D0", "key D0", "key 1C", "wait 1500")  # "Layout"
    run.send("key D0", "key 1C", "wait 1500")                      # US
    run.send("key C8", "key C8", "key C8", "key 1C", "wait 1000")  # "Play"
    run.sync()


def play_at_pace(run, keys, keys_per_minute, stop, limit_ms, look=lambda: None):
    """Types one correct key every 60000 / keys_per_minute ms of the game's
    clock: the next symbol of the track, or the letter being presented.
    Returns per finished track the catches it took, and whether the game
    ended. stop(finished) ends the run early; look() is called before each
    key, and may take a picture."""
    interval = 60000 // keys_per_minute
    finished = []
    catches = 0
    typed = 0           # symbols of the current track typed
    track_count = len(run.tracks)
    introduced = 0
    elapsed = 0
    seen = len(run.trace)
    while elapsed < limit_ms and not stop(finished):
        run.wait(interval)
        elapsed += interval
        for line in run.trace[seen:]:
            if line == "play 130":
                catches += 1
            elif line == "play 110":
                finished.append(catches)
                catches = 0
            elif line == "play 160":
                introduced += 1
        seen = len(run.trace)
        if run.state != 50:
            return finished, True
        look()
        if len(run.tracks) != track_count:
            track_count = len(run.tracks)
            typed = 0
        if run.play in (120, 121) and typed < len(run.tracks[-1]):
            run.send(*keys.commands(run.tracks[-1][typed]))
            typed += 1
        elif run.play == 155 or 170 <= run.play <= 180:
            run.send(*keys.commands(keys.sequence[introduced]))
    return finished, False


def pace(run, keys, shots, keys_per_minute):
    choose_us_layout(run)
    if keys_per_minute == 12:
        finished, over = play_at_pace(run, keys, 12, lambda f: len(f) >= 1, 10 * 60000)
        run.send("shot %s/pace-12.png" % shots)
        print("pace 12 keys a minute: first track of %d symbols %s with %s catch(es)"
              % (len(run.tracks[0]), "finished" if finished else "NOT finished",
                 finished[0] if finished else "-"))
        if not finished or finished[0] > 1:
            raise RuntimeError("a beginner at 12 keys a minute must finish the first track with at most one catch")
    elif keys_per_minute == 20:
        # Each chaser's catch, once, as the game leaves it for a moment (the
        # chasers take turns track by track, as the grounds do).
        caught = set()

        def catch():
            chaser = (len(run.tracks) - 1) % CHASERS
            if run.play == 131 and chaser not in caught:
                caught.add(chaser)
                run.sync("shot %s/pace-20-catch%d.png" % (shots, chaser))
        finished, over = play_at_pace(run, keys, 20, lambda f: False, 30 * 60000, catch)
        print("pace 20 keys a minute: %d tracks finished (catches per track %s), game %s"
              % (len(finished), finished, "over" if over else "still running after 30 minutes"))
        if len(finished) < 4:
            raise RuntimeError("a child at 20 keys a minute must finish at least four tracks")
    else:
        finished, over = play_at_pace(run, keys, keys_per_minute, lambda f: False, 30 * 60000)
        print("pace %d keys a minute: %d tracks finished, game %s"
              % (keys_per_minute, len(finished), "over" if over else "still running after 30 minutes"))
        if not over:
            raise RuntimeError("a quick typist must still meet a game that ends")
    run.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zubbatik", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("scenario", choices=["whole-game", "level-up", "pace-12", "pace-20", "pace-fast"])
    args = parser.parse_args()
    shots = os.path.join(args.work, "shots")
    state = os.path.join(args.work, "state")
    os.makedirs(shots, exist_ok=True)
    os.makedirs(state, exist_ok=True)
    for name in ("Zubbatik.cfg", "Zubbatik.rdt"):
        if os.path.exists(os.path.join(state, name)):
            os.remove(os.path.join(state, name))
    layout = {"whole-game": 0, "level-up": 3}.get(args.scenario, 1)
    keys = Keys(args.sources, layout)
    run = Run(args.zubbatik, args.data, state)
    scenarios = {
        "whole-game": lambda: whole_game(run, keys, shots, state),
        "level-up": lambda: level_up(run, keys, shots, state),
        "pace-12": lambda: pace(run, keys, shots, 12),
        "pace-20": lambda: pace(run, keys, shots, 20),
        "pace-fast": lambda: pace(run, keys, shots, 180),
    }
    try:
        scenarios[args.scenario]()
    except Exception as e:  # noqa: BLE001 - report and fail
        run.kill()
        print("FAILED: %s" % e, file=sys.stderr)
        print("\n".join(run.trace[-40:]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
