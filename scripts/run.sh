#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh dev
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display to open a window on: the headless runner plays the level chain with the autopilot.
  echo "run.sh: no display; playing headless with the autopilot (scripts/run.sh --headless --help)"
  set -- --headless --autoplay --levels 5
fi
exec build/dev/tiltcrush "$@"
