#!/usr/bin/env bash
# Idle cost of the pointer pass-through loop: CPU time per minute of the main thread (where
# the loop's timer runs each pass) and the whole UI process, with animations off so the bubble
# page stands still, the bubble shown and the pointer still, side by side with "Show Chat
# Bubble" switched off in the tray, and the minimal WebKitGTK program idle (an empty main
# loop) and with an empty 33 ms timer (the least that polling at the busy period costs).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
binary="$PWD/$BUILD_DIR/shell/orvane-chat"
minimal="$PWD/$BUILD_DIR/shell/orvane_startup_bench_minimal"
for program in "$binary" "$minimal"; do
  [ -x "$program" ] || { echo "pass_through bench: build $program first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_BENCH_BINARY="$binary" ORVANE_BENCH_MINIMAL="$minimal" ORVANE_BENCH_WORK="$work"
# The end-to-end tests' private session bus: no services, so the tray is testable and
# nothing leaks out.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  dbus-run-session --config-file=tests/e2e/desktop/harness/session-bus.conf -- bench/pass_through/measure.sh
