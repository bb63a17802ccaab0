#!/bin/sh
# Pictures of the main window (with nine Brown texts loaded), of the program's own dialogs, of a
# concordance window (the hits of "made @ mind" over the whole Brown plain corpus, loaded after the
# other pictures), of the corpus text window at the first hit (highlighted), of the distribution
# window of that concordance (in steps of 10%), and then of a
# collocate window, an advanced collocation result and its dialog, the corpus word list in both
# orders, the frequency options and the stop list dialog, "Save Workspace Options" and the main
# window with a workspace bound (its caption drawn above it), saved as PNG files into screenshots/ (not
# kept in git). Runs offscreen; settings are read from and left in a throw-away configuration
# folder. The test HTTP server of tests/servers/ runs on 127.0.0.1 meanwhile, so that the main
# window also holds a download that is still running ("url-download.png" shows its box in the
# status bar).
#   scripts/screenshots.sh [BUILD_DIR]      default: build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
program="$build/bin/kwixel-screenshots"
out="$root/screenshots"
[ -x "$program" ] || { echo "no program at $program; build the kwixel-screenshots target first (CMake option KWIXEL_SCREENSHOTS)" >&2; exit 2; }

config=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$config"' EXIT INT TERM
mkdir -p "$out"

set --
for text in "$root"/data/brown/plain/ca0*.txt; do
    [ -f "$text" ] && set -- "$@" "$text"
done
[ $# -gt 0 ] || echo "no sample corpus under data/brown/plain: the main window is shown empty" >&2

# The server ends by itself when this script's end closes its standard input (fd 3).
if [ -f "$root/data/brown/plain/ca10.txt" ] && [ -x /usr/bin/python3 ]; then
    mkfifo "$config/server-in"
    /usr/bin/python3 "$root/tests/servers/http_cases.py" "$root/data/brown/plain" <"$config/server-in" >"$config/port" &
    server=$!
    exec 3>"$config/server-in"
    for _ in $(seq 50); do grep -q PORT "$config/port" 2>/dev/null && break; sleep 0.1; done
    port=$(sed -n 's/^PORT //p' "$config/port")
    [ -n "$port" ] && set -- "$@" "http://127.0.0.1:$port/stall/ca10.txt"
fi

XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen "$program" "$out" "$@"
ls "$out"/*.png
