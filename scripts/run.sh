#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh dev
if [ $# -eq 0 ]; then
  # No window yet: the headless runner plays the level chain with the autopilot.
  set -- --headless --autoplay --levels 5
fi
exec build/dev/tiltcrush "$@"
