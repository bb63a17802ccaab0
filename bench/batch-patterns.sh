#!/usr/bin/env bash
# Times kwixel-cli search --patterns with a batch of 1 000 literal words (the most frequent words of
# the plain sample texts) and with a batch of 1 000 literal words and prefixes (every fifth word
# cut to its first three letters and a "*"), over data/brown/plain: counting only and writing the
# whole concordance, on one job and on the default number. Goal: every run under 3 s.
# Prints, of RUNS runs (default 5), the one of median elapsed time: its elapsed and user CPU seconds.
# Usage: bench/batch-patterns.sh [CLI] [PATTERN-FILE]   (default build/bin/kwixel-cli, the words)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/bin/kwixel-cli}
PLAIN=$ROOT/data/brown/plain
RUNS=${RUNS:-5}
[ -x "$CLI" ] || { echo "batch-patterns: no kwixel-cli at $CLI (build first)" >&2; exit 1; }
[ -d "$PLAIN" ] || { echo "batch-patterns: no sample corpus at $PLAIN (run scripts/setup.sh)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "batch-patterns: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C
if [ -n "${2:-}" ]; then
  cp "$2" "$WORK/words.txt"
else
  cat "$PLAIN"/*.txt | tr -cs 'A-Za-z' '\n' | tr 'A-Z' 'a-z' | grep -v '^$' | sort | uniq -c |
    sort -k1,1nr -k2,2 | awk 'NR <= 1000 {print $2}' > "$WORK/words.txt"
fi
awk 'NR % 5 == 0 && length($0) > 3 { print substr($0, 1, 3) "*"; next } { print }' "$WORK/words.txt" |
  awk '!seen[$0]++' > "$WORK/prefixes.txt"

# Median of RUNS runs of a command: "elapsed user" in seconds.
median() {
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f "%e %U" -o "$WORK/time" "$@" > /dev/null
    cat "$WORK/time"
  done | sort -n | awk '{e[NR] = $1; u[NR] = $2} END {m = int((NR + 1) / 2); printf "%s %s\n", e[m], u[m]}'
}

printf '%-34s %10s %10s  %s\n' "run (data/brown/plain)" "elapsed s" "user s" "goal < 3 s"
for list in words prefixes; do
  patterns=$WORK/$list.txt
  for jobs in 1 default; do
    jobArgs=()
    [ "$jobs" = default ] || jobArgs=(--jobs "$jobs")
    for mode in count output; do
      modeArgs=(--count)
      [ "$mode" = count ] || modeArgs=(--output "$WORK/out.txt")
      read -r elapsed user < <(median "$CLI" search --no-settings "${jobArgs[@]}" "${modeArgs[@]}" \
        --patterns "$patterns" "$PLAIN")
      verdict=$(awk -v e="$elapsed" 'BEGIN { print (e < 3) ? "met" : "MISSED" }')
      printf '%-34s %10s %10s  %s\n' "$(wc -l < "$patterns") $list, jobs $jobs, $mode" "$elapsed" "$user" "$verdict"
    done
  done
done
