#!/usr/bin/env bash
# regex-patterns-vs-grep.sh [CLI]: times kwixel-cli search --syntax regex --count against
# grep -o -E -i | wc -l (C locale) for a table of expressions on the plain Brown texts repeated 20
# times (the file of cli-vs-grep.sh, kept in build/bench-data/): expressions with a run of
# characters every match holds (searched for with a byte search, the engine asked only near its
# occurrences) and expressions without one (the engine tries every start its fast map allows).
# Each row is the median of RUNS runs (default 5), elapsed seconds, with the ratio to grep's and
# both hit counts. CLI defaults to build/bin/kwixel-cli. Needs /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=regex-patterns-vs-grep
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time.log
RUNS=${RUNS:-5}
. bench/timing.sh

cat "$CORPUS" > /dev/null

# The median of RUNS runs of a command: sets MEDIAN.
median() {
  local times=()
  for _ in $(seq "$RUNS"); do
    measure "$@"
    times+=("$SECONDS_TAKEN")
  done
  MEDIAN=$(printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}')
}

printf 'corpus: %s, median of %d runs\n' "$CORPUS" "$RUNS"
printf '%-26s %10s %10s %8s %10s %10s\n' "expression" "kwixel s" "grep s" "ratio" "hits" "grep hits"
for pattern in 'colou?r' 'end\s+of' '\bthe\b' '[0-9]{2}th' 'U\.S\.' '\<[a-z]{3}tion\>' \
               '[a-z]+ment' '(of|the) [a-z]+ing' '[A-Z][a-z]+ly\b'; do
  median sh -c "'$CLI' search --no-settings --syntax regex --count '$pattern' '$CORPUS' > '$DATA/regex.count'"
  ours=$MEDIAN
  median sh -c "grep -o -E -i '$pattern' '$CORPUS' | wc -l > '$DATA/grep.count'"
  theirs=$MEDIAN
  printf '%-26s %10s %10s %7sx %10s %10s\n' "$pattern" "$ours" "$theirs" "$(ratio "$ours" "$theirs")" \
    "$(cat "$DATA/regex.count")" "$(cat "$DATA/grep.count")"
done
