#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: under AddressSanitizer and
# UndefinedBehaviorSanitizer (a development build, tester shortcuts in), and in the release build
# (no tester shortcuts, full optimisation: the build players get; the benchmarks are built there
# too, so they keep compiling). The optimised development build (dev, what scripts/run.sh plays)
# would run the same tests a third time, and CI's two cores cannot spare its build. Then the web
# build (scripts/web.sh test), whose compiler is clang 14 with libc++ 13: it compiles every file
# with our warnings as errors and runs the unit tests under node; last the fuzz targets, built
# natively by clang over the whole game, run for a few seconds each. So clang, whose warnings and
# template rules differ from GCC's, sees every file twice without a build of its own (the `clang`
# preset stays for a local run). Before building, every C++ file is checked against .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== format"
bash scripts/check_format.sh
jobs="$(nproc)"
for preset in asan release; do
  echo "== $preset build"
  bash scripts/build.sh "$preset"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
# The browser game: its build, its unit tests under node, and the game in headless Chromium.
# TILTCRUSH_SKIP_WEB=1 leaves it out (a quick local run).
if [ "${TILTCRUSH_SKIP_WEB:-0}" != 1 ]; then
  echo "== web"
  bash scripts/web.sh test
fi
# Every run fuzzes each reader of files a little; scripts/fuzz.sh alone runs them longer.
echo "== fuzz"
bash scripts/fuzz.sh 8
