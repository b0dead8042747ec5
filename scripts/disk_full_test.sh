#!/usr/bin/env bash
# A full disk while the game saves: the data folder is a small tmpfs (needs root, or a user
# allowed to make mount namespaces), filled up but for a little room, and the tutorial drive is
# driven to its end, whose saves cannot all fit. The failed saves must be logged with key,
# file and reason, and once there is room again the profile must open as it was, with every
# value reported saved and nothing set aside. GAME the executable (default: the release build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${GAME:-$root/build/release/bin/kerbside}"
[ -x "$game" ] || { echo "disk_full_test: $game is missing; build the release first" >&2; exit 2; }

if [ "${KB_DISK_FULL_INSIDE:-}" != 1 ]; then
  work="$(mktemp -d -t kb-diskfull-XXXXXX)"
  trap 'rm -rf "$work"' EXIT
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "disk_full_test: cannot make a mount namespace here (needs root); skipped"
    exit 0
  fi
  KB_DISK_FULL_INSIDE=1 WORK="$work" GAME="$game" unshare -m --propagation private "$0"
  exit $?
fi

data="$WORK/data"
mkdir -p "$data"
mount -t tmpfs -o size=4m tmpfs "$data"
common=(--headless --data-dir "$data" --profile "$data/profile.sqlite" --log-level debug)

# A profile to keep: the first start's values.
"$game" "${common[@]}" --scene MainMenu --seconds 3 >/dev/null 2>"$WORK/first.txt"

# Fill the folder but for 48 KB: room for the start-up's saves, not for the drive's.
avail_kb=$(df -k --output=avail "$data" | tail -1)
dd if=/dev/zero of="$data/filler" bs=1k count=$((avail_kb - 48)) status=none || true
"$game" "${common[@]}" --demo --map 0 --route 0 >/dev/null 2>"$WORK/full.txt" || true
rm -f "$data/filler"

fail=0
if ! grep -q "^\[error\] preferences: cannot write key '.*' in '$data/profile.sqlite': database or disk is full" "$WORK/full.txt"; then
  echo "disk_full_test: FAULT: no failed save was reported"
  fail=1
fi
grep "^\[error\] preferences" "$WORK/full.txt" | head -3 | sed 's/^/disk_full_test: the game said: /'
echo "disk_full_test: saves committed $(grep -c '^\[debug\] saved:' "$WORK/full.txt"), refused $(grep -c "^\[error\] preferences: cannot write" "$WORK/full.txt")"

# With room again: the profile opens, not set aside, holding every value reported saved.
"$game" "${common[@]}" --scene MainMenu --seconds 1 >/dev/null 2>"$WORK/after.txt"
if grep -q "not a usable preference database\|keeping preferences in memory" "$WORK/after.txt" ||
  ls "$data" | grep -q "damaged"; then
  echo "disk_full_test: FAULT: the profile did not open as it was"
  fail=1
fi
python3 - "$data/profile.sqlite" "$WORK/first.txt" "$WORK/full.txt" "$WORK/after.txt" <<'PY' || fail=1
import re, sqlite3, struct, sys
path, logs = sys.argv[1], sys.argv[2:]
saved = {}
for log in logs:
    for line in open(log, errors="replace"):
        m = re.match(r"^\[debug\] saved: ([^=]+)=(.*)$", line.rstrip("\n"))
        if m:
            saved[m.group(1)] = m.group(2)
rows = dict((k, v) for k, v in sqlite3.connect(path).execute("SELECT key, value FROM prefs"))
f32 = lambda x: struct.unpack("f", struct.pack("f", float(x)))[0]
lost = [k for k, v in saved.items()
        if k not in rows or not (str(rows[k]) == v or
                                 (isinstance(rows[k], float) and f32(rows[k]) == f32(v)))]
print("disk_full_test: %d values reported saved, %d in the profile, %d lost" %
      (len(saved), len(rows), len(lost)))
for k in lost:
    print("disk_full_test: lost %s=%s (the profile holds %r)" % (k, saved[k], rows.get(k)))
sys.exit(1 if lost else 0)
PY
umount "$data"
[ "$fail" -eq 0 ] && echo "disk_full_test: passed" || echo "disk_full_test: failed"
exit "$fail"
