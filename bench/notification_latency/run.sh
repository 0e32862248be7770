#!/usr/bin/env bash
# Notification latency in the real orvane-chat: from the service accepting a message to its
# notification on the session bus, against the same message's live event reaching the page.
# It runs in a private network namespace: the pages' built-in service port is free there.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for program in "$BUILD_DIR/shell/orvane-chat" "$BUILD_DIR/server/orvane-devserver"; do
  [ -x "$program" ] || { echo "notification_latency bench: build $program first" >&2; exit 1; }
done
[ "${ORVANE_PRIVATE_NETWORK:-}" = 1 ] || exec scripts/private-network bench/notification_latency/run.sh "$@"
ORVANE_BUILD_DIR="$BUILD_DIR" node bench/notification_latency/run.mjs
