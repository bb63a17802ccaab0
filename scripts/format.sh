#!/usr/bin/env bash
# Formats C and C++ files in place with the repository's .clang-format:
#   scripts/format.sh FILE...           the files given
#   scripts/format.sh --since COMMIT    the files under src/, tests/, bench/ and fuzz/ changed since
#                                       COMMIT (committed or not; deleted ones left out)
#   scripts/format.sh --check ...       the same, but only lists the files that would change and
#                                       exits 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 2; }

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
files=()
if [ "${1:-}" = "--since" ]; then
    [ $# -eq 2 ] || { echo "usage: scripts/format.sh [--check] --since COMMIT" >&2; exit 2; }
    while IFS= read -r f; do
        [ -f "$f" ] && files+=("$f")
    done < <(git diff --name-only --diff-filter=d "$2" -- 'src/*.[ch]' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
                 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' | sort -u)
else
    files=("$@")
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ $check -eq 0 ]; then
    clang-format -i --style=file -- "${files[@]}"
    exit 0
fi
changed=0
for f in "${files[@]}"; do
    if ! clang-format --style=file -- "$f" | cmp -s -- "$f" -; then
        echo "$f"
        changed=1
    fi
done
exit $changed
