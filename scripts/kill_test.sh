#!/usr/bin/env bash
# Kills the headless game with SIGKILL at KILLS random moments (default 1000) of drives, the
# menu tour, unlocks and options changes, all on one profile, and checks after every kill
# that the profile opens and holds every value the game reported saved. KILL_SEED picks the
# moments; GAME the executable (default: the release build). Exit status 1 on any fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${GAME:-$root/build/release/bin/kerbside}"
if [ ! -x "$game" ]; then
  echo "kill_test: $game is missing; build the release first (cmake --build --preset release)" >&2
  exit 2
fi
exec python3 "$root/scripts/kill_test.py" --game "$game" --kills "${KILLS:-1000}" \
  --seed "${KILL_SEED:-1}" ${KILL_WORK:+--work "$KILL_WORK"}
