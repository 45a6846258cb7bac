#!/usr/bin/env bash
# Builds everything and runs every test. CI runs this.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing
build_all
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
