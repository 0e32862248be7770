#!/usr/bin/env bash
# Idle cost of the pointer pass-through loop: CPU time per minute of the main thread (where
# the loop's timer runs each pass) and the whole UI process, with animations off so the bubble
# page stands still, the bubble shown and the pointer still (a pass every 33 ms), side by
# side with "Show Chat Bubble" switched off in the tray (every 250 ms, visibility only), and
# the minimal WebKitGTK program with an empty 33 ms timer as the floor of main-loop polling.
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
# A private session bus with no services, so the tray is testable and nothing leaks out.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

export ORVANE_BENCH_BINARY="$binary" ORVANE_BENCH_MINIMAL="$minimal" ORVANE_BENCH_WORK="$work"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  dbus-run-session --config-file="$work/bus.conf" -- bench/pass_through/measure.sh
