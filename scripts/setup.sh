#!/usr/bin/env bash
# Installs every Debian package the project needs. Does nothing when they are all present.
set -euo pipefail

packages=(
  build-essential clang clang-format cmake ninja-build pkg-config
  # libFuzzer and the sanitizers' runtime for clang (the fuzz preset)
  libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libstb-dev
  libbullet-dev libopenal-dev
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri
  # The UI reads its fonts from the system: DejaVu for Latin, Greek and Cyrillic, Droid Sans
  # Fallback (smaller than WenQuanYi Micro Hei) for Japanese and Chinese.
  fonts-dejavu-core fonts-droid-fallback
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
# A new machine's package lists may be empty or stale.
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
