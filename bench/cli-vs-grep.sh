#!/usr/bin/env bash
# cli-vs-grep.sh [CLI]: times kwixel-cli search against grep on one large file made of the plain
# Brown texts repeated 20 times (about 130 MB, kept in build/bench-data/), side by side in one run:
#   kwixel-cli search --count the        vs  grep -o -i -w the | wc -l   (target: within 1.5x)
#   kwixel-cli search the --output FILE  vs  the same grep               (target: within 3x)
# and reports the peak memory of each kwixel-cli run (target: under 150 MB).
# CLI defaults to build/bin/kwixel-cli. Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CLI=${1:-$ROOT/build/bin/kwixel-cli}
PLAIN=$ROOT/data/brown/plain
DATA=$ROOT/build/bench-data
CORPUS=$DATA/brown-x20.txt
REPEAT=20

[ -x "$CLI" ] || { echo "cli-vs-grep: no kwixel-cli at $CLI (build first)" >&2; exit 1; }
[ -d "$PLAIN" ] || { echo "cli-vs-grep: no sample corpus at $PLAIN (run scripts/setup.sh)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "cli-vs-grep: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

mkdir -p "$DATA"
if [ ! -s "$CORPUS" ]; then
  tmp=$CORPUS.part
  : > "$tmp"
  for _ in $(seq "$REPEAT"); do cat "$PLAIN"/*.txt >> "$tmp"; done
  mv "$tmp" "$CORPUS"
fi
size=$(stat -c %s "$CORPUS")
OUT=$DATA/concordance.txt
LOG=$DATA/time.log

export LC_ALL=C
# Runs a command under /usr/bin/time -v; sets SECONDS_TAKEN and PEAK_KB. The file is read once
# beforehand so that every run finds it in the page cache.
measure() {
  /usr/bin/time -v -o "$LOG" "$@"
  SECONDS_TAKEN=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; printf "%.2f", s}' "$LOG")
  PEAK_KB=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$LOG")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }

cat "$CORPUS" > /dev/null

measure sh -c "grep -o -i -w the '$CORPUS' | wc -l > '$DATA/grep.count'"
grepTime=$SECONDS_TAKEN
grepCount=$(cat "$DATA/grep.count")

measure sh -c "'$CLI' search --no-settings --count the '$CORPUS' > '$DATA/cli.count'"
countTime=$SECONDS_TAKEN
countPeak=$PEAK_KB
cliCount=$(cat "$DATA/cli.count")

measure "$CLI" search --no-settings the "$CORPUS" --output "$OUT"
fullTime=$SECONDS_TAKEN
fullPeak=$PEAK_KB
outSize=$(stat -c %s "$OUT")

countRatio=$(ratio "$countTime" "$grepTime")
fullRatio=$(ratio "$fullTime" "$grepTime")
peak=$(( countPeak > fullPeak ? countPeak : fullPeak ))

printf 'corpus: %s (%d bytes, the plain Brown texts x%d)\n' "$CORPUS" "$size" "$REPEAT"
printf '%-44s %8s %8s %12s\n' "run" "seconds" "x grep" "peak KB"
printf '%-44s %8s %8s %12s\n' "grep -o -i -w the | wc -l  ($grepCount)" "$grepTime" "1.00" "-"
printf '%-44s %8s %8s %12s\n' "kwixel-cli search --count the  ($cliCount)" "$countTime" "$countRatio" "$countPeak"
printf '%-44s %8s %8s %12s\n' "kwixel-cli search the --output  ($outSize B)" "$fullTime" "$fullRatio" "$fullPeak"
printf 'targets: --count within 1.5x of grep: %s; full output within 3x: %s; peak memory under 150 MB: %s (%d KB)\n' \
  "$(verdict "$countRatio" 1.5)" "$(verdict "$fullRatio" 3)" "$( [ "$peak" -lt 153600 ] && echo met || echo MISSED)" "$peak"
rm -f "$OUT" "$LOG" "$DATA/grep.count" "$DATA/cli.count"
