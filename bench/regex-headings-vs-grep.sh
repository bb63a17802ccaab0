#!/usr/bin/env bash
# regex-headings-vs-grep.sh [CLI]: times the regular-expression search and a heading-restricted
# search of kwixel-cli against grep, on one file made of the plain Brown texts repeated 20 times
# (about 130 MB, shared with cli-vs-grep.sh in build/bench-data/):
#   kwixel-cli search --syntax regex 'colou?r' --count   vs  grep -o -E -i 'colou?r' | wc -l
#                                                            (target: within 3x)
# and, on a copy of the same texts in which every text stands in an SGML-like document
#   <doc><head>category</head><text> ... </text></doc>
# the search for "the" restricted to the texts whose heading matches "press*", beside the same
# search over the whole file and grep's count over the whole file.
# CLI defaults to build/bin/kwixel-cli. Needs /usr/bin/time (Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=regex-headings-vs-grep
CLI=${1:-$(pwd)/build/bin/kwixel-cli}
LOG=$(pwd)/build/bench-data/time-regex.log
. bench/timing.sh
HEADED=$DATA/brown-x20-headed.txt

# The Brown categories by the first two letters of a text's name.
category() {
  case "$1" in
    ca*) echo "press reportage" ;;   cb*) echo "press editorial" ;;  cc*) echo "press reviews" ;;
    cd*) echo "religion" ;;          ce*) echo "skill and hobbies" ;; cf*) echo "popular lore" ;;
    cg*) echo "belles lettres" ;;    ch*) echo "government" ;;       cj*) echo "learned" ;;
    ck*) echo "fiction general" ;;   cl*) echo "mystery" ;;          cm*) echo "science fiction" ;;
    cn*) echo "adventure" ;;         cp*) echo "romance" ;;          cr*) echo "humor" ;;
    *) echo "other" ;;
  esac
}

if [ ! -s "$HEADED" ]; then
  one=$DATA/brown-headed-once.part
  : > "$one"
  for f in "$PLAIN"/*.txt; do
    name=$(basename "$f" .txt)
    printf '<doc><head>%s</head><text>\r\n' "$(category "$name")" >> "$one"
    cat "$f" >> "$one"
    printf '\r\n</text></doc>\r\n' >> "$one"
  done
  tmp=$HEADED.part
  : > "$tmp"
  for _ in $(seq "$REPEAT"); do cat "$one" >> "$tmp"; done
  mv "$tmp" "$HEADED"
  rm -f "$one"
fi

row() { printf '%-58s %8s %8s %10s\n' "$1" "$2" "$3" "$4"; }

cat "$CORPUS" "$HEADED" > /dev/null

measure sh -c "grep -o -E -i 'colou?r' '$CORPUS' | wc -l > '$DATA/grep.count'"
grepRegexTime=$SECONDS_TAKEN; grepRegexCount=$(cat "$DATA/grep.count")
measure sh -c "'$CLI' search --no-settings --syntax regex --count 'colou?r' '$CORPUS' > '$DATA/cli.count'"
regexTime=$SECONDS_TAKEN; regexPeak=$PEAK_KB; regexCount=$(cat "$DATA/cli.count")
regexRatio=$(ratio "$regexTime" "$grepRegexTime")

measure sh -c "grep -o -i -w the '$HEADED' | wc -l > '$DATA/grep.count'"
grepTheTime=$SECONDS_TAKEN; grepTheCount=$(cat "$DATA/grep.count")
measure sh -c "'$CLI' search --no-settings --count the '$HEADED' > '$DATA/cli.count'"
allTime=$SECONDS_TAKEN; allCount=$(cat "$DATA/cli.count")
measure sh -c "'$CLI' search --no-settings --count --heading-start '<head>' --heading-stop '</head>' \
  --text-start '<text>' --text-stop '</text>' --heading-pattern 'press*' the '$HEADED' > '$DATA/cli.count'"
headTime=$SECONDS_TAKEN; headPeak=$PEAK_KB; headCount=$(cat "$DATA/cli.count")

printf 'corpus: %s (%d bytes); headed copy: %s (%d bytes)\n' "$CORPUS" "$(stat -c %s "$CORPUS")" \
  "$HEADED" "$(stat -c %s "$HEADED")"
row "run (hits)" "seconds" "x grep" "peak KB"
row "grep -o -E -i 'colou?r' | wc -l  ($grepRegexCount)" "$grepRegexTime" "1.00" "-"
row "kwixel-cli search --syntax regex --count 'colou?r'  ($regexCount)" "$regexTime" "$regexRatio" "$regexPeak"
row "grep -o -i -w the, headed copy  ($grepTheCount)" "$grepTheTime" "1.00" "-"
row "kwixel-cli search --count the, headed copy  ($allCount)" "$allTime" "$(ratio "$allTime" "$grepTheTime")" "-"
row "  the same, headings matching 'press*' only  ($headCount)" "$headTime" "$(ratio "$headTime" "$grepTheTime")" "$headPeak"
printf 'target: regex --count within 3x of grep: %s\n' "$(verdict "$regexRatio" 3)"
rm -f "$LOG" "$DATA/grep.count" "$DATA/cli.count"
