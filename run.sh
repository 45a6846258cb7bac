#!/usr/bin/env bash
# Builds the window program and the register simulator, starts the simulator
# on a pseudo-terminal and opens the window with COM1 mapped to it. Closing the
# window stops the simulator. Arguments go to the simulator (ks740sim --help),
# for example: ./run.sh --ecr 3 --state ~/ks740sim-state
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target ks740cfg ks740sim

LINK="${TMPDIR:-/tmp}/ks740sim-$$"
"$BUILD_DIR/sim/ks740sim" --link "$LINK" "$@" &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; rm -f "$LINK"' EXIT
for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done
if [ ! -e "$LINK" ]; then
  echo "ks740sim did not start (no $LINK)" >&2
  exit 1
fi

KS740_PORTS="$LINK${KS740_PORTS:+:$KS740_PORTS}" "$BUILD_DIR/app/ks740cfg"
