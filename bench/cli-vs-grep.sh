#!/usr/bin/env bash
# cli-vs-grep.sh [CLI]: times kwixel-cli search against grep on one large file made of the plain
# Brown texts repeated 20 times (about 130 MB, kept in build/bench-data/), side by side in one run:
#   kwixel-cli search --count the        vs  grep -o -i -w the | wc -l   (target: within 1.5x)
#   kwixel-cli search the --output FILE  vs  the same grep               (target: within 3x)
# and reports the peak memory of each kwixel-cli run (target: under 150 MB).
# CLI defaults to build/bin/kwixel-cli. Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=cli-vs-grep
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time.log
. bench/timing.sh
size=$(stat -c %s "$CORPUS")
OUT=$DATA/concordance.txt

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
