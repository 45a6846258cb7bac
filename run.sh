#!/usr/bin/env bash
# Builds everything, starts the register simulator on a pseudo-terminal and
# opens the window with COM1 mapped to it. Closing the window stops the simulator.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing
build_all

LINK="${TMPDIR:-/tmp}/ks740sim-$$"
"$BUILD_DIR/sim/ks740sim" --link "$LINK" --ecr 1 &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; rm -f "$LINK"' EXIT
for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done

KS740_PORTS="$LINK${KS740_PORTS:+:$KS740_PORTS}" "$BUILD_DIR/app/ks740cfg" "$@"
