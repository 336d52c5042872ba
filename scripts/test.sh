#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in the optimised development build,
# under AddressSanitizer and UndefinedBehaviorSanitizer, in the release build (no tester
# shortcuts, full optimisation: the build players get), and built by clang, the compiler of the
# web build, whose warnings and template rules differ from GCC's; then the web build itself
# (scripts/web.sh test). Before building, every C++ file is checked against .clang-format; last,
# the fuzz targets run for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== format"
bash scripts/check_format.sh
jobs="$(nproc)"
for preset in dev asan release clang; do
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
