#!/usr/bin/env bash
# Sets up and builds (as scripts/setup.sh), then runs the whole test suite with CTest twice: in
# build/ (the normal build) and in build-asan/ (Debug, AddressSanitizer with leak detection and
# UndefinedBehaviorSanitizer; the first error stops the test that made it). Before the tests,
# scripts/check-packages.py checks that both builds use only what the set-up installs.
# Tests run $(nproc) at a time, or CTEST_PARALLEL_LEVEL at a time when that is set; the build's
# parallelism is Ninja's own, or CMAKE_BUILD_PARALLEL_LEVEL.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${CTEST_PARALLEL_LEVEL:-$(nproc)}

bash scripts/setup.sh
python3 scripts/check-packages.py build
(cd build && ctest --output-on-failure -j"$JOBS" --timeout 900)

# The sanitizer tree. The options hold for the build too: test discovery runs the test programs.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKWIXEL_SANITIZE=address,undefined
fi
cmake --build build-asan
python3 scripts/check-packages.py build-asan
(cd build-asan && ctest --output-on-failure -j"$JOBS" --timeout 900)
