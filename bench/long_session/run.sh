#!/usr/bin/env bash
# Long-session memory: the real orvane-chat signed in, through 10,000 live messages over 20
# conversations, PSS of its whole process tree after start, after the run and after a
# memory-pressure release. It runs in network and mount namespaces of its own: the pages'
# built-in service port is free there, all traffic stays on that loopback, and WebKit's
# memory-pressure monitor reads a copy of the memory figures the bench can lower.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for program in "$BUILD_DIR/shell/orvane-chat" "$BUILD_DIR/server/orvane-devserver"; do
  [ -x "$program" ] || { echo "long_session bench: build $program first" >&2; exit 1; }
done

[ "${ORVANE_PRIVATE_NETWORK:-}" = 1 ] || exec scripts/private-network bench/long_session/run.sh "$@"

work=$(mktemp -d)
trap 'umount /proc/meminfo 2>/dev/null || true; rm -rf "$work"' EXIT
cp /proc/meminfo "$work/meminfo"
mount --bind "$work/meminfo" /proc/meminfo
ORVANE_BUILD_DIR="$BUILD_DIR" ORVANE_BENCH_MEMINFO=/proc/meminfo node bench/long_session/run.mjs
