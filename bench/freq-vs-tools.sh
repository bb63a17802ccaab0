#!/usr/bin/env bash
# freq-vs-tools.sh [CLI]: times kwixel-cli freq on the plain Brown texts repeated 20 times (the file
# of cli-vs-grep.sh, kept in build/bench-data/) side by side with
#   (a) tr -cs 'A-Za-z' '\n' | tr A-Z a-z | sort | uniq -c | sort -rn      (target: 10x faster)
#   (b) NLTK's FreqDist over the whitespace tokens (bench/nltk_freq.py)     (target: 10x faster)
# reports the peak memory of kwixel-cli (target: under 150 MB), and counts a generated corpus of
# 1,000,000 distinct words (each ten times) to show that the cost per word does not grow with the
# vocabulary: words/second for both corpora. Needs /usr/bin/time and python3-nltk.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=freq-vs-tools
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time.log
PYTHON=/usr/bin/python3
. bench/timing.sh
"$PYTHON" -c 'import nltk' 2>/dev/null || { echo "$NAME: NLTK is missing (apt-get install python3-nltk)" >&2; exit 1; }
size=$(stat -c %s "$CORPUS")
OUT=$DATA/freq.txt

# A million distinct words of letters only, each ten times, in a scattered order.
SYNTHETIC=$DATA/distinct-1e6-x10.txt
if [ ! -s "$SYNTHETIC" ]; then
  "$PYTHON" - "$SYNTHETIC" <<'PY'
import sys
letters = 'abcdefghijklmnopqrstuvwxyz'
def word(n):
    text = ''
    for _ in range(5):
        text = letters[n % 26] + text
        n //= 26
    return 'q' + text
n = 1000000
order = [(i * 7919) % n for i in range(n)]
with open(sys.argv[1], 'w') as f:
    for rounds in range(10):
        for k in range(0, n, 10):
            f.write(' '.join(word(i) for i in order[k:k + 10]) + '\r\n')
PY
fi

cat "$CORPUS" > /dev/null

measure sh -c "tr -cs 'A-Za-z' '\n' < '$CORPUS' | tr A-Z a-z | sort | uniq -c | sort -rn > '$DATA/tr.txt'"
trTime=$SECONDS_TAKEN
measure "$PYTHON" bench/nltk_freq.py "$CORPUS" "$DATA/nltk.txt"
nltkTime=$SECONDS_TAKEN
nltkPeak=$PEAK_KB
measure "$CLI" freq --no-settings --min 1 --output "$OUT" "$CORPUS"
cliTime=$SECONDS_TAKEN
cliPeak=$PEAK_KB
cliWords=$(awk 'NR > 2 { s += $1 } END { print s + 0 }' "$OUT")
cliEntries=$(( $(wc -l < "$OUT") - 2 ))

measure "$CLI" freq --no-settings --min 1 --output "$DATA/freq-synthetic.txt" "$SYNTHETIC"
synTime=$SECONDS_TAKEN
synPeak=$PEAK_KB
synWords=$(awk 'NR > 2 { s += $1 } END { print s + 0 }' "$DATA/freq-synthetic.txt")
synEntries=$(( $(wc -l < "$DATA/freq-synthetic.txt") - 2 ))

trRatio=$(ratio "$trTime" "$cliTime")
nltkRatio=$(ratio "$nltkTime" "$cliTime")
perSecond() { awk -v w="$1" -v s="$2" 'BEGIN { if (s <= 0) s = 0.01; printf "%.0f", w / s }'; }

printf 'corpus: %s (%d bytes, the plain Brown texts x%d)\n' "$CORPUS" "$size" "$REPEAT"
printf '%-52s %8s %10s %12s\n' "run" "seconds" "cli faster" "peak KB"
printf '%-52s %8s %10s %12s\n' "tr | tr | sort | uniq -c | sort -rn" "$trTime" "${trRatio}x" "-"
printf '%-52s %8s %10s %12s\n' "python3 + NLTK FreqDist (whitespace tokens)" "$nltkTime" "${nltkRatio}x" "$nltkPeak"
printf '%-52s %8s %10s %12s\n' "kwixel-cli freq --min 1 ($cliEntries words listed)" "$cliTime" "-" "$cliPeak"
printf '%-52s %8s %10s %12s\n' "kwixel-cli freq --min 1, synthetic ($synEntries words)" "$synTime" "-" "$synPeak"
printf 'words/second: Brown x%d %s (%s words); synthetic %s (%s words, %s distinct)\n' "$REPEAT" \
  "$(perSecond "$cliWords" "$cliTime")" "$cliWords" "$(perSecond "$synWords" "$synTime")" "$synWords" "$synEntries"
printf 'targets: 10x faster than the pipeline: %s; 10x faster than NLTK: %s; peak memory under 150 MB: %s (%d KB)\n' \
  "$(awk -v r="$trRatio" 'BEGIN { print (r >= 10) ? "met" : "MISSED" }')" \
  "$(awk -v r="$nltkRatio" 'BEGIN { print (r >= 10) ? "met" : "MISSED" }')" \
  "$( [ "$cliPeak" -lt 153600 ] && echo met || echo MISSED)" "$cliPeak"
rm -f "$OUT" "$LOG" "$DATA/tr.txt" "$DATA/nltk.txt" "$DATA/freq-synthetic.txt"
