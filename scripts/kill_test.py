#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks the profile after every kill.

All runs share one profile. Each run is one of: the demo's tour of the menus (which drives
and unlocks routes), the tutorial drive to its end, a free ride that changes the bus, the
steering and the display name, or a walk through the options panel pressing its buttons.
Half the kills come at a random moment, half as the game logs the n-th write it is about to
commit. The game runs with --log-level debug, which logs every profile write around its commit:

    [debug] saving: key=value     before the write
    [debug] saved: key=value      once it is committed

After the kill the profile must open (integrity check on a copy, and the next run opens it
in the game, which would set a damaged file aside) and hold every value reported "saved";
the writes in flight at the kill (one alone, or the several the game saves together in one
transaction, whose "saved:" lines follow its commit) may have landed or not.

Usage: kill_test.py --game build/release/bin/kerbside [--kills N] [--seed S] [--work DIR]
"""
import argparse
import os
import random
import re
import select
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

SAVE_LINE = re.compile(r"^\[debug\] (saving|saved): (.*)$")
CUT_TEXT = re.compile(r"\.\.\. \(\d+ bytes\)$")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "0": "\0", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_change(text):
    """('set', key, value text) or ('delete', key) or ('delete_all',)."""
    if text == "deleted all":
        return ("delete_all",)
    if text.startswith("deleted "):
        return ("delete", unescape(text[len("deleted "):]))
    key, _, value = text.partition("=")
    return ("set", unescape(key), value)


def as_float32(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def same_value(kind, stored, logged):
    """Whether the row (kind, stored) holds the value a save line showed as text."""
    if kind == "int":
        return isinstance(stored, int) and str(stored) == logged
    if kind == "float":
        try:
            return as_float32(stored) == as_float32(logged)
        except ValueError:
            return False
    cut = CUT_TEXT.search(logged)
    if cut:  # a long text is shown only in part
        return isinstance(stored, str) and stored.startswith(unescape(logged[:cut.start()]))
    return stored == unescape(logged)


def read_profile(profile, scratch):
    """The rows of a copy of the profile (so the original stays as the kill left it), or an
    error text when the copy does not open or fails its integrity check."""
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    copy = os.path.join(scratch, "copy.sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(profile + suffix):
            shutil.copyfile(profile + suffix, copy + suffix)
    if not os.path.exists(copy):
        return {}, None
    try:
        db = sqlite3.connect(copy)
        try:
            check = db.execute("PRAGMA quick_check").fetchall()
            if check != [("ok",)]:
                return None, "integrity check: %r" % (check,)
            tables = db.execute(
                "SELECT name FROM sqlite_schema WHERE type='table' AND name='prefs'").fetchall()
            if not tables:
                return {}, None
            rows = db.execute("SELECT key, kind, value FROM prefs").fetchall()
        finally:
            db.close()
    except sqlite3.Error as e:
        return None, "sqlite: %s" % e
    return {k: (kind, v) for k, kind, v in rows}, None


class Scenarios:
    def __init__(self, game, assets, rng):
        self.game, self.rng = game, rng
        self.routes = {}
        routes_dir = os.path.join(assets, "Routes")
        for m in range(13):
            names = os.listdir(os.path.join(routes_dir, "map%d" % m))
            self.routes[m] = sorted(int(re.match(r"route(\d+)", n).group(1)) for n in names)
        self.free_ride_maps = sorted(
            int(re.match(r"map(\d+)", n).group(1))
            for n in os.listdir(os.path.join(assets, "FreeRide")) if re.match(r"map\d+", n))

    def options_replay(self, path):
        """Opens the options panel from the main menu and presses its buttons at random."""
        # The highlight's way from CAREER to OPTIONS, then a wait while the panel opens.
        keys = ["Down", "Down", "Down", "Down", "Left", "Enter", None]
        # The panel's rows from DONE up: engine start, gearbox, speed, steering. Down never
        # goes back to DONE, which would close the panel.
        row = 0
        for _ in range(self.rng.randint(10, 40)):
            k = self.rng.choice(["Up", "Down", "Enter", "Enter"] if row > 0 else ["Up"])
            if k == "Down" and row <= 1:
                k = "Up"
            row = min(4, row + 1) if k == "Up" else row - 1 if k == "Down" else row
            keys.append(k)
        t, lines = 2.0, ["# kerbside recorded input: the options panel, pressed at random"]
        for k in keys:
            if k is None:
                t += 1.5
                continue
            lines += ["%.2f down %s" % (t, k), "%.2f up %s" % (t + 0.1, k)]
            t += 0.25
        lines.append("%.2f end" % (t + 0.5))
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")

    def pick(self, work):
        """(name, arguments, latest kill moment in seconds)."""
        r = self.rng.random()
        if r < 0.3:
            return "menu tour", ["--demo"], 3.0
        if r < 0.5:
            return "tutorial drive", ["--demo", "--map", "0", "--route", "0"], 6.0
        if r < 0.75:
            m = self.rng.choice(self.free_ride_maps)
            return "free ride", [
                "--map", str(m), "--free-ride", "--bus", str(self.rng.randrange(20)),
                "--steering", self.rng.choice(["tilt", "buttons", "wheel"]),
                "--weather", self.rng.choice(["clear", "rain", "snow", "fog", "night-rain"]),
                "--name", "driver%d" % self.rng.randrange(1000), "--seconds", "20"], 3.0
        replay = os.path.join(work, "options.txt")
        self.options_replay(replay)
        return "options", ["--scene", "MainMenu", "--replay", replay], 0.45


# About how many writes each kind of run makes before its end, for kills at a write.
WRITES_PER_RUN = {"menu tour": 22, "tutorial drive": 8, "free ride": 5, "options": 12}


def kill_at_write(p, log, nth, deadline):
    """Copies the game's standard error to log and kills it as the n-th "saving:" line comes,
    or at the deadline when it makes fewer writes. True when it was killed."""
    pending, seen = b"", 0
    fd = p.stderr.fileno()
    while True:
        left = deadline - time.time()
        ready = select.select([fd], [], [], max(0.0, left))[0] if left > 0 else []
        if not ready:
            p.send_signal(signal.SIGKILL)
            break
        chunk = os.read(fd, 65536)
        if not chunk:  # the game ended first
            p.wait()
            return False
        log.write(chunk)
        pending += chunk
        *lines, pending = pending.split(b"\n")
        seen += sum(1 for line in lines if line.startswith(b"[debug] saving: "))
        if seen >= nth:
            p.send_signal(signal.SIGKILL)
            break
    log.write(p.stderr.read())
    p.wait()
    return True


def check_run(log_text, profile, scratch, model):
    """Compares the profile with the model advanced by the run's save lines. Returns
    (problems, new model, number of saves seen, whether a write was under way)."""
    # The writes logged "saving:" and not yet "saved:": one alone, or several the game saves
    # together (one transaction, whose "saved:" lines all follow its commit). A kill may land
    # before or after the commit, so each of them may or may not be in the file. A failed
    # write or commit logs an error and is in flight no more.
    pending = []
    saves = 0
    expected = dict(model)
    lines = log_text.split("\n")
    complete = lines[:-1]  # a line cut by the kill has no newline yet
    for line in complete:
        if line.startswith("[error] preferences:"):
            pending = []
            continue
        m = SAVE_LINE.match(line)
        if not m:
            continue
        stage, change = m.group(1), parse_change(m.group(2))
        if stage == "saving":
            pending.append(change)
            continue
        saves += 1
        if change in pending:
            pending.remove(change)
        if change[0] == "set":
            expected[change[1]] = change[2]
        elif change[0] == "delete":
            expected.pop(change[1], None)
        else:
            expected.clear()
    problems = []
    for marker in ("not a usable preference database", "keeping preferences in memory"):
        if marker in log_text:
            problems.append("the game said: " + marker)
    rows, error = read_profile(profile, scratch)
    if error:
        return problems + ["profile does not open: " + error], model, saves, bool(pending)
    # What each key in flight may hold besides its saved value: a new value, or nothing.
    may_be = {}
    for change in pending:
        if change[0] == "delete_all":
            for key in set(rows) | set(expected):
                may_be.setdefault(key, []).append(None)
        elif change[0] == "delete":
            may_be.setdefault(change[1], []).append(None)
        else:
            may_be.setdefault(change[1], []).append(change[2])
    # Several writes in flight are one transaction: all of them landed, or none.
    if len(pending) > 1:
        landed, missed = [], []
        last = {c[1]: c[2] for c in pending if c[0] == "set"}  # a key written twice: its last
        if any(c[0] != "set" for c in pending):
            last = {}  # deletes in the group: nothing to tell all from none by
        for key, value in last.items():
            if key in expected and expected[key] == value:
                continue  # no change to tell by
            here = key in rows and same_value(rows[key][0], rows[key][1], value)
            (landed if here else missed).append(key)
        if landed and missed:
            problems.append("half of the writes saved together landed: %s yes, %s no" %
                            (", ".join(sorted(set(landed))), ", ".join(sorted(set(missed)))))
    for key in set(expected) | set(rows):
        if key in may_be:
            options = may_be[key]
            if key not in rows:
                if key in expected and None not in options:
                    problems.append("lost %s=%s (a new value for it was being written)" %
                                    (key, expected[key]))
            elif not any(v is not None and same_value(rows[key][0], rows[key][1], v)
                         for v in options) and not (
                             key in expected and
                             same_value(rows[key][0], rows[key][1], expected[key])):
                problems.append("%s is %r, neither the saved %s nor a value being written (%s)" %
                                (key, rows[key][1], expected.get(key),
                                 ", ".join(str(v) for v in options)))
            continue
        if key not in rows:
            problems.append("lost %s=%s" % (key, expected[key]))
        elif key not in expected:
            problems.append("unexpected %s=%r" % (key, rows[key][1]))
        elif not same_value(rows[key][0], rows[key][1], expected[key]):
            problems.append("%s is %r, saved as %s" % (key, rows[key][1], expected[key]))
    # From here on the file itself is the truth (it agrees with the log, in-flight aside).
    new_model = {}
    for key, (kind, value) in rows.items():
        if kind == "int":
            new_model[key] = str(value)
        elif kind == "float":
            new_model[key] = repr(as_float32(value))
        else:
            new_model[key] = value.replace("\\", "\\\\").replace("\n", "\\n").replace(
                "\r", "\\r").replace("\0", "\\0")
    return problems, new_model, saves, bool(pending)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", default=None)
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", default=None)
    args = ap.parse_args()
    game = os.path.abspath(args.game)
    assets = args.assets or os.path.join(os.path.dirname(game), "..", "assets")
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="kb-kill-")
    data = os.path.join(work, "data")
    scratch = os.path.join(work, "scratch")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    os.makedirs(scratch, exist_ok=True)
    profile = os.path.join(data, "profile.sqlite")
    scenarios = Scenarios(game, assets, rng)
    print("kill test: %d kills, seed %d, profile %s" % (args.kills, args.seed, profile))

    model, kills, ended, saves_total, failures, mid_writes, at_writes = {}, 0, 0, 0, 0, 0, 0
    kinds = {}
    start = time.time()
    run = 0
    # Runs that end before their kill moment are checked too but do not count as kills.
    while kills < args.kills:
        run += 1
        name, extra, latest = scenarios.pick(work)
        delay = rng.uniform(0.1, latest)
        # Half the kills land at a random moment, half right as the game logs a write it is
        # about to commit (the n-th "saving:" line), inside or just after the commit.
        at_write = rng.random() < 0.5
        nth = rng.randint(1, WRITES_PER_RUN[name])
        cmd = [game, "--headless", "--data-dir", data, "--profile", profile, "--log-level",
               "debug", "--seed", str(rng.randrange(1 << 30))] + extra
        log_path = os.path.join(work, "run.log")
        with open(log_path, "wb") as log:
            if at_write:
                p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                killed = kill_at_write(p, log, nth, time.time() + 2 * latest)
            else:
                p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=log)
                try:
                    p.wait(timeout=delay)
                    killed = False
                except subprocess.TimeoutExpired:
                    p.send_signal(signal.SIGKILL)
                    p.wait()
                    killed = True
        with open(log_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        if not killed and p.returncode not in (0, 3):
            print("run %d (%s) exited %d before its kill:\n%s" % (run, name, p.returncode,
                                                                   text[-2000:]))
            failures += 1
        problems, model, saves, mid_write = check_run(text, profile, scratch, model)
        aside = [n for n in os.listdir(data) if ".damaged-" in n]
        if aside:
            problems.append("set aside as damaged: " + ", ".join(aside))
        saves_total += saves
        if killed:
            kills += 1
            mid_writes += mid_write
            at_writes += at_write
            kinds[name] = kinds.get(name, 0) + 1
        else:
            ended += 1
        if problems:
            failures += 1
            moment = ("at write %d" % nth) if at_write else ("at %.2f s" % delay)
            print("FAIL run %d (%s, %s %s): %s" % (run, name, "killed" if killed else "ended",
                                                   moment, "; ".join(problems)))
            print("  command: " + " ".join(cmd))
            if failures >= 5:
                break
            # Carry on from what the file holds now.
            _, model, _, _ = check_run("", profile, scratch, {})
        if kills % 100 == 0 and killed:
            print("  %d kills, %.0f s, %d keys in the profile" % (kills, time.time() - start,
                                                                   len(model)), flush=True)
    elapsed = time.time() - start
    print("kill test: kills=%d at_a_write=%d write_in_flight=%d ended_first=%d saves_reported=%d "
          "keys=%d failures=%d wall_s=%.0f" % (kills, at_writes, mid_writes, ended, saves_total,
                                               len(model), failures, elapsed))
    print("kill test: kills by run: " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
