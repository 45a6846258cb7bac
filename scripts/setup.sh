#!/usr/bin/env bash
# Installs what the build and the tests need, then configures and builds.
# Sourced by test.sh and run.sh so that both set up the machine the same way.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  xvfb xdotool x11-utils fonts-dejavu-core
  librsvg2-bin  # renders the icon's sizes
  # the Debian package and its test: cpack's shlibdeps, the validators, and
  # bash-completion to try the completion
  dpkg-dev file desktop-file-utils appstream lintian groff man-db bash-completion
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

install_missing() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  local line="apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: $missing" >&2
    echo "Run as root:  apt-get update && $line" >&2
    exit 1
  fi
  echo "Installing: $missing"
  # Another apt-get (a second checkout setting up) may hold the locks: wait for it.
  local try
  for try in $(seq 60); do
    DEBIAN_FRONTEND=noninteractive apt-get update -qq -o DPkg::Lock::Timeout=600 && break
    sleep 10
  done
  DEBIAN_FRONTEND=noninteractive $line -o DPkg::Lock::Timeout=600
}

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# ccache keys on paths relative to the checkout, so another clone or work tree
# of the project reuses the objects already compiled on this machine.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true

build_all() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
