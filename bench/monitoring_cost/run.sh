#!/usr/bin/env bash
# The monitoring agent's cost in the real orvane-chat: CPU of the whole client over the same
# span with monitoring on (a reading a minute) and off, side by side in one run, and the cost
# of one collect_activity call. BENCH_MINUTES sets each span (10 by default).
# It runs in a private network namespace: the pages' built-in service port is free there.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for program in "$BUILD_DIR/shell/orvane-chat" "$BUILD_DIR/server/orvane-devserver"; do
  [ -x "$program" ] || { echo "monitoring_cost bench: build $program first" >&2; exit 1; }
done
[ "${ORVANE_PRIVATE_NETWORK:-}" = 1 ] || exec scripts/private-network bench/monitoring_cost/run.sh "$@"
ORVANE_BUILD_DIR="$BUILD_DIR" node bench/monitoring_cost/run.mjs
