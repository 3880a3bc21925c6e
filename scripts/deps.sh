#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libfreetype-dev libfontconfig-dev
          libgl-dev libglu1-mesa-dev libosmesa6-dev xvfb xdotool x11-utils imagemagick
          fonts-urw-base35 libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev ninja-build lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
