#!/usr/bin/env bash
# sort-memory.sh [CLI]: times the sorted search of a common word, whose hits all stay in memory
# until they are written: `search the --sort 1r,0,1l` on the plain Brown texts repeated 20 times
# (1.4 million hits; the file of cli-vs-grep.sh, kept in build/bench-data/) and `search the --sort
# 1l,0,1r` on the 500 files of data/brown/plain, each against the unsorted run of the same search,
# which tells the part of the sort and of the sort words. Prints the median of RUNS runs (default
# five) of the elapsed and user CPU seconds and the largest peak resident size. Target for the
# first row: under 2 s with a peak under 250 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=sort-memory
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/sort-time.log
RUNS=${RUNS:-5}
. bench/timing.sh
OUT=$DATA/sort-out.txt

# Runs a command RUNS times; sets MEDIAN, USER (median seconds) and PEAK (largest peak KB).
median() {
  local times=() users=() peak=0
  for _ in $(seq "$RUNS"); do
    measure "$@"
    times+=("$SECONDS_TAKEN")
    users+=("$(awk -F': ' '/User time/ {print $2}' "$LOG")")
    [ "$PEAK_KB" -gt "$peak" ] && peak=$PEAK_KB
  done
  MEDIAN=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  USER=$(printf '%s\n' "${users[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  PEAK=$peak
}

printf '%-52s %8s %8s %10s\n' "run (median of $RUNS)" "seconds" "user" "peak KB"
for args in "the --sort 1r,0,1l $CORPUS" "the $CORPUS" "the --sort 1l,0,1r $PLAIN" "the $PLAIN"; do
  # shellcheck disable=SC2086
  median "$CLI" search --no-settings $args --output "$OUT"
  printf '%-52s %8s %8s %10s\n' "search ${args/$ROOT\//}" "$MEDIAN" "$USER" "$PEAK"
done
rm -f "$OUT" "$LOG"
