#!/usr/bin/env bash
# stats-ngrams-keywords.sh [CLI]: times the statistics commands of kwixel-cli on the plain Brown
# texts repeated 20 times (the 123 MB file of cli-vs-grep.sh, kept in build/bench-data/):
#   kwixel-cli ngrams --n 5 --min 5             (target: under 10 s and 1 GB peak memory)
#   kwixel-cli ngrams --n 3 --min 5 --sentences
#   kwixel-cli keywords, the 20-fold corpus against the Brown news texts (ca*) as reference
# and reports seconds, peak memory and the rows each wrote. Needs /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=stats-ngrams-keywords
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time.log
. bench/timing.sh
size=$(stat -c %s "$CORPUS")
OUT=$DATA/stats.tsv
cat "$CORPUS" > /dev/null

printf 'corpus: %s (%d bytes, the plain Brown texts x%d)\n' "$CORPUS" "$size" "$REPEAT"
printf '%-52s %8s %12s %10s\n' "run" "seconds" "peak KB" "rows"
run() {
  local label=$1
  shift
  measure "$CLI" "$@" --output "$OUT"
  printf '%-52s %8s %12s %10d\n' "$label" "$SECONDS_TAKEN" "$PEAK_KB" "$(( $(wc -l < "$OUT") - 1 ))"
}
run "ngrams --n 5 --min 5" ngrams --no-settings --n 5 --min 5 "$CORPUS"
fiveTime=$SECONDS_TAKEN
fivePeak=$PEAK_KB
run "ngrams --n 3 --min 5 --sentences" ngrams --no-settings --n 3 --min 5 --sentences "$CORPUS"
run "keywords (x20 against the news texts)" keywords --no-settings --reference "$PLAIN"/ca*.txt "$CORPUS"
printf 'targets: 5-grams under 10 s: %s (%s s); under 1 GB: %s (%d KB)\n' \
  "$(verdict "$fiveTime" 10)" "$fiveTime" "$( [ "$fivePeak" -lt 1048576 ] && echo met || echo MISSED)" "$fivePeak"
rm -f "$OUT" "$LOG"
