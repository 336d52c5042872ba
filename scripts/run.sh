#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh dev
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display to open a window on: the headless runner plays the level chain with the autopilot.
  echo "run.sh: no display, so the autopilot plays five levels headless (scripts/run.sh --help lists the options)"
  set -- --headless --autoplay --levels 5
fi
exec build/dev/tiltcrush "$@"
