#!/usr/bin/env bash
# Runs every fuzz target of a build for a time, a few at once, and fails when any of them
# finds a crash, a leak, a sanitizer report or a hang.
#   run_fuzz.sh BUILD_DIR SECONDS [JOBS] [TARGET...]
# Each target starts from BUILD_DIR/fuzz-seeds/<name> (made by collect_seeds.sh)
# and keeps what it learns in BUILD_DIR/fuzz-corpus/<name>, so a later run goes on from there.
# What a target found is kept in BUILD_DIR/fuzz-artifacts/<name>/ and its whole output in
# BUILD_DIR/fuzz-logs/<name>.log. The last line per target gives its executions and seconds.
# FUZZ_RUNS, when set, also ends each target after that many executions.
set -u
build=$1
seconds=$2
jobs=${3:-3}
runs=${FUZZ_RUNS:--1}
shift 3 2>/dev/null || shift $#
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/bin/fuzz_*; do targets+=("$(basename "$t")"); done
fi

mkdir -p "$build/fuzz-logs"
run_one() {
  local t=$1 name=${1#fuzz_}
  local corpus=$build/fuzz-corpus/$name artifacts=$build/fuzz-artifacts/$name
  mkdir -p "$corpus" "$artifacts" "$build/fuzz-seeds/$name"
  "$build/bin/$t" "$corpus" "$build/fuzz-seeds/$name" -max_total_time="$seconds" -runs="$runs" -timeout=25 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$build/fuzz-logs/$name.log" 2>&1
}

declare -A pid_of
failed=0
finish() {
  local t=$1 status=$2 name=${1#fuzz_}
  local log=$build/fuzz-logs/$name.log
  local runs secs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ok, ${runs:-?} executions in ${secs:-?} s"
  else
    failed=1
    echo "fuzz $name: FAILED (exit $status), ${runs:-?} executions; see $log and $build/fuzz-artifacts/$name/"
    grep -m 3 -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY" "$log" | sed 's/^/  /'
  fi
}

# Waits for the next target to end and reports it.
reap_one() {
  local done_pid status
  wait -n -p done_pid
  status=$?
  finish "${pid_of[$done_pid]}" "$status"
  unset "pid_of[$done_pid]"
  running=$((running - 1))
}

running=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/bin/$t" ]; then
    echo "fuzz: no target $build/bin/$t"
    failed=1
    continue
  fi
  while [ "$running" -ge "$jobs" ]; do reap_one; done
  run_one "$t" &
  pid_of[$!]=$t
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do reap_one; done
exit $failed
