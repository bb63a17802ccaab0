#!/bin/sh
# Pictures of the main window (with nine Brown texts loaded), of the program's own dialogs, of a
# concordance window (the hits of "made @ mind" over the whole Brown plain corpus, loaded after the
# other pictures) and then of a collocate window, an advanced collocation result and its dialog, the
# corpus word list in both orders, the frequency options and the stop list dialog, saved as PNG
# files into screenshots/ (not kept in git). Runs offscreen; settings are read from and left in a
# throw-away configuration folder.
#   scripts/screenshots.sh [BUILD_DIR]      default: build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
program="$build/bin/kwixel"
out="$root/screenshots"
[ -x "$program" ] || { echo "no program at $program; build the kwixel target first" >&2; exit 2; }

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT INT TERM
mkdir -p "$out"

set --
for text in "$root"/data/brown/plain/ca0*.txt; do
    [ -f "$text" ] && set -- "$@" "$text"
done
[ $# -gt 0 ] || echo "no sample corpus under data/brown/plain: the main window is shown empty" >&2

XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen "$program" --screenshot "$out" "$@"
ls "$out"/*.png
