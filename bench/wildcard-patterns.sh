#!/usr/bin/env bash
# Times kwixel-cli search --count on patterns that plain backtracking needs exponential time for:
# many zero-or-more or zero-or-one wildcards in one word, long chains of word ranges. Goal: none
# takes more than twice as long as "*", which makes every word of the texts a hit.
# Usage: bench/wildcard-patterns.sh [CLI]   (default build/bin/kwixel-cli)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/bin/kwixel-cli}
PLAIN=$ROOT/data/brown/plain
[ -x "$CLI" ] || { echo "wildcard-patterns: no kwixel-cli at $CLI (build first)" >&2; exit 1; }
[ -d "$PLAIN" ] || { echo "wildcard-patterns: no sample corpus at $PLAIN (run scripts/setup.sh)" >&2; exit 1; }

repeat() { local out=""; for _ in $(seq "$2"); do out+="$1"; done; printf '%s' "$out"; }
seconds() {
  local start end
  start=$(date +%s.%N)
  "$CLI" --no-settings search --count "$@" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

base=$(seconds "*" "$PLAIN")
printf '%-28s %8s s\n' "* (every word)" "$base"
for pattern in "********x" "$(repeat '%' 25)" "$(repeat '*e' 12)" "the$(repeat ' @' 100) of" "a$(repeat ' @ a' 40)"; do
  taken=$(seconds "$pattern" "$PLAIN")
  verdict=$(awk -v t="$taken" -v b="$base" 'BEGIN { print (t <= 2 * b + 0.05) ? "met" : "MISSED" }')
  printf '%-28s %8s s  %s\n' "${pattern:0:28}" "$taken" "$verdict"
done
