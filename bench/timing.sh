# Shared by the scripts that time kwixel-cli against grep; sourced, not run. The caller sets NAME
# (its own name, for messages), CLI and LOG; this file sets ROOT, PLAIN, DATA, CORPUS and REPEAT,
# checks what the timing needs and builds the corpus of the plain Brown texts repeated 20 times.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PLAIN=$ROOT/data/brown/plain
DATA=$ROOT/build/bench-data
CORPUS=$DATA/brown-x20.txt
REPEAT=20

[ -x "$CLI" ] || { echo "$NAME: no kwixel-cli at $CLI (build first)" >&2; exit 1; }
[ -d "$PLAIN" ] || { echo "$NAME: no sample corpus at $PLAIN (run scripts/setup.sh)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "$NAME: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

mkdir -p "$DATA"
if [ ! -s "$CORPUS" ]; then
  tmp=$CORPUS.part
  : > "$tmp"
  for _ in $(seq "$REPEAT"); do cat "$PLAIN"/*.txt >> "$tmp"; done
  mv "$tmp" "$CORPUS"
fi

export LC_ALL=C
# Runs a command under /usr/bin/time -v; sets SECONDS_TAKEN (wall clock to the millisecond: the
# runs on the 500 small files take tens of milliseconds, which time's own clock gives to 10 ms)
# and PEAK_KB.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -v -o "$LOG" "$@"
  end=$(date +%s%N)
  SECONDS_TAKEN=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  PEAK_KB=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$LOG")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
