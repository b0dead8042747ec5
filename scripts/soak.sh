#!/usr/bin/env bash
# A long headless run: a free ride with full traffic for SOAK_SECONDS of game time (default
# 7200, two hours), to the menu and back with the next weather every ten minutes, then the
# figures of scripts/soak_report.py (memory, pools, warnings, frame time per segment).
# SOAK_MAP picks the map (default 1); SOAK_WORK keeps the run's files (default: a temporary
# folder). GAME the executable (default: the release build). Exit status 1 on a fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${GAME:-$root/build/release/bin/kerbside}"
if [ ! -x "$game" ]; then
  echo "soak: $game is missing; build the release first (cmake --build --preset release)" >&2
  exit 2
fi
work="${SOAK_WORK:-$(mktemp -d -t kb-soak-XXXXXX)}"
mkdir -p "$work"
seconds="${SOAK_SECONDS:-7200}"
echo "soak: $seconds s of game time on map ${SOAK_MAP:-1}, files in $work"
start=$(date +%s)
status=0
"$game" --headless --soak --free-ride --map "${SOAK_MAP:-1}" --weather clear --bus 0 \
  --steering buttons --seconds "$seconds" --seed "${SOAK_SEED:-1}" --stats \
  --data-dir "$work/data" --profile "$work/data/profile.sqlite" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
echo "soak: the run took $(($(date +%s) - start)) s of wall time (exit status $status)"
grep -E '^(stats|traffic):' "$work/stdout.txt" | head -2 || true
[ "$status" -eq 0 ] || { tail -20 "$work/stderr.txt"; exit 1; }
python3 "$root/scripts/soak_report.py" "$work/stderr.txt"
