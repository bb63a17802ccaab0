#!/usr/bin/env bash
# speed-vs-peers.sh [CLI]: times kwixel-cli search, sort and freq side by side with the command-line
# tools they are measured against, on the plain Brown texts repeated 20 times (the file of
# cli-vs-grep.sh, kept in build/bench-data/) and on the 500 files of data/brown/plain. Every row is
# the median of five runs; the ratio is kwixel-cli's time over the peer's (for freq: the peer's
# over kwixel-cli's, i.e. how many times faster kwixel-cli is), with its target:
#   search --count the               rg -j1 -o -i -w the | wc -l      <= 1.0x
#   search the --output F            the same rg                      <= 2.0x
#   search --syntax regex --count    grep -o -E -i (C locale)         <= 1.5x  (colou?r, end\s+of)
#   search --syntax regex --count '[a-z]' on one 20 MB line without spaces
#                                    grep -o -E '[a-z]' | wc -l       <= 3.0x
#   search --jobs 8 --count the plain/  rg -o -i -w the plain/ | wc -l  <= 1.0x
#   search the --sort 1r,0,1l (x20)  -                                < 2 s, peak < 250 MB
#   search --patterns FILE (1 000 literal words, plain/, --count and full output, one job)
#                                    -                                < 3 s
#   freq --min 1 (x20)               tr|sort|uniq -c, NLTK FreqDist   >= 10x faster
# Needs /usr/bin/time, ripgrep and python3-nltk. RUNS overrides the five runs.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=speed-vs-peers
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time.log
PYTHON=/usr/bin/python3
RUNS=${RUNS:-5}
. bench/timing.sh
command -v rg > /dev/null || { echo "$NAME: rg is missing (apt-get install ripgrep)" >&2; exit 1; }
"$PYTHON" -c 'import nltk' 2>/dev/null || { echo "$NAME: NLTK is missing (apt-get install python3-nltk)" >&2; exit 1; }

LONGLINE=$DATA/line-20mb.txt
[ -s "$LONGLINE" ] || "$PYTHON" -c "open('$LONGLINE', 'w').write('abcdefghij' * 2000000)"
OUT=$DATA/speed-out.txt
cat "$CORPUS" "$PLAIN"/*.txt "$LONGLINE" > /dev/null

# Runs a command RUNS times; sets MEDIAN (seconds) and PEAK (the largest peak KB of the runs).
median() {
  local times=() peak=0
  for _ in $(seq "$RUNS"); do
    measure "$@"
    times+=("$SECONDS_TAKEN")
    [ "$PEAK_KB" -gt "$peak" ] && peak=$PEAK_KB
  done
  MEDIAN=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  PEAK=$peak
}

printf 'corpus: %s (%d bytes, the plain Brown texts x%d) and %s (%d files); median of %d runs\n' \
  "$CORPUS" "$(stat -c %s "$CORPUS")" "$REPEAT" "$PLAIN" "$(ls "$PLAIN" | wc -l)" "$RUNS"
printf '%-58s %8s %-40s %8s %7s %6s %10s\n' "run" "seconds" "peer" "seconds" "ratio" "target" "peak KB"
row() {   # label seconds peer peerSeconds ratio target peak
  printf '%-58s %8s %-40s %8s %7s %6s %10s\n' "$@"
}

# Row: a kwixel-cli command against a peer command (both strings for sh -c), target ratio.
versus() {
  local label=$1 cli=$2 peerLabel=$3 peer=$4 target=$5
  median sh -c "$peer"
  local peerTime=$MEDIAN
  median sh -c "$cli"
  local r
  r=$(ratio "$MEDIAN" "$peerTime")
  row "$label" "$MEDIAN" "$peerLabel" "$peerTime" "${r}x" "<=${target}" "$PEAK"
}

for where in x20 plain; do
  if [ "$where" = x20 ]; then TEXTS="'$CORPUS'"; else TEXTS="'$PLAIN'"; fi
  versus "search --count the ($where)" "'$CLI' search --no-settings --count the $TEXTS > /dev/null" \
    "rg -j1 -o -i -w the | wc -l" "rg -j1 -o -i -w the $TEXTS | wc -l > /dev/null" 1.0
  versus "search the --output F ($where)" "'$CLI' search --no-settings the $TEXTS --output '$OUT'" \
    "rg -j1 -o -i -w the | wc -l" "rg -j1 -o -i -w the $TEXTS | wc -l > /dev/null" 2.0
  versus "search --syntax regex --count 'colou?r' ($where)" \
    "'$CLI' search --no-settings --syntax regex --count 'colou?r' $TEXTS > /dev/null" \
    "grep -o -E -i 'colou?r' | wc -l" "grep -r -o -E -i 'colou?r' $TEXTS | wc -l > /dev/null" 1.5
  versus "search --syntax regex --count 'end\\s+of' ($where)" \
    "'$CLI' search --no-settings --syntax regex --count 'end\\s+of' $TEXTS > /dev/null" \
    "grep -o -E -i 'end\\s+of' | wc -l" "grep -r -o -E -i 'end\\s+of' $TEXTS | wc -l > /dev/null" 1.5
done
versus "search --syntax regex --count '[a-z]' (20 MB line)" \
  "'$CLI' search --no-settings --syntax regex --count '[a-z]' '$LONGLINE' > /dev/null" \
  "grep -o -E '[a-z]' | wc -l" "grep -o -E '[a-z]' '$LONGLINE' | wc -l > /dev/null" 3.0
versus "search --jobs 8 --count the (plain)" "'$CLI' search --no-settings --jobs 8 --count the '$PLAIN' > /dev/null" \
  "rg -o -i -w the | wc -l (its threads)" "rg -o -i -w the '$PLAIN' | wc -l > /dev/null" 1.0

median "$CLI" search --no-settings the --sort 1r,0,1l "$CORPUS" --output "$OUT"
row "search the --sort 1r,0,1l --output F (x20)" "$MEDIAN" "-" "-" "-" "<2s" "$PEAK"

# The 1 000 patterns: the words ranked 40 to 1 039 in the sample corpus's word list.
PATTERNS=$DATA/patterns-1000.txt
if [ ! -s "$PATTERNS" ]; then
  "$CLI" freq --no-settings --min 1 "$PLAIN" | tr -d '\r' | awk 'NR > 2 { print $3 }' | grep -E '^[a-z]+$' |
    sed -n 40,1039p > "$PATTERNS"
fi
median sh -c "'$CLI' search --no-settings --jobs 1 --patterns '$PATTERNS' --count '$PLAIN' > /dev/null"
row "search --jobs 1 --patterns 1000 words --count (plain)" "$MEDIAN" "-" "-" "-" "<3s" "$PEAK"
median "$CLI" search --no-settings --jobs 1 --patterns "$PATTERNS" "$PLAIN" --output "$OUT"
row "search --jobs 1 --patterns 1000 words --output F (plain)" "$MEDIAN" "-" "-" "-" "<3s" "$PEAK"

median sh -c "tr -cs 'A-Za-z' '\n' < '$CORPUS' | tr A-Z a-z | sort | uniq -c | sort -rn > /dev/null"
trTime=$MEDIAN
median "$PYTHON" bench/nltk_freq.py "$CORPUS" "$DATA/nltk.txt"
nltkTime=$MEDIAN
median "$CLI" freq --no-settings --min 1 --output "$OUT" "$CORPUS"
row "freq --min 1 (x20)" "$MEDIAN" "tr | sort | uniq -c" "$trTime" "$(ratio "$trTime" "$MEDIAN")x" ">=10" "$PEAK"
row "freq --min 1 (x20)" "$MEDIAN" "NLTK FreqDist" "$nltkTime" "$(ratio "$nltkTime" "$MEDIAN")x" ">=10" "$PEAK"
rm -f "$OUT" "$LOG" "$DATA/nltk.txt"
