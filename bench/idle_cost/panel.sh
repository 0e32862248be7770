#!/usr/bin/env bash
# The signed-in shell's idle CPU (panel open, after a hide and show, hidden, monitoring on),
# its memory by process and its start-up, beside minwebview in one run. BENCH_SECONDS sets
# each span (30 by default), BENCH_ROUNDS the rounds (3). It runs in a private network
# namespace: the pages' built-in service port is free there.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for program in "$BUILD_DIR/shell/orvane-chat" "$BUILD_DIR/server/orvane-devserver" \
  "$BUILD_DIR/shell/orvane_startup_bench_minimal"; do
  [ -x "$program" ] || { echo "panel idle bench: build $program first" >&2; exit 1; }
done
[ "${ORVANE_PRIVATE_NETWORK:-}" = 1 ] || exec scripts/private-network bench/idle_cost/panel.sh "$@"
ORVANE_BUILD_DIR="$BUILD_DIR" node bench/idle_cost/panel.mjs
