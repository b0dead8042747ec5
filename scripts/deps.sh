#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (python3 runs the
# reliability scripts beside this one); `deps.sh fuzz` also those of the fuzz targets (clang
# with its sanitizer and libFuzzer runtimes), which only `make fuzz` needs.
# Silent and quick when everything is already present; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev
  libcurl4-openssl-dev nlohmann-json3-dev libglm-dev libstb-dev libspdlog-dev
  libcli11-dev libenet-dev libcpp-httplib-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0
  python3
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
