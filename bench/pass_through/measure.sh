#!/usr/bin/env bash
# Runs inside Xvfb and a private session bus (see run.sh).
set -euo pipefail
binary=$ORVANE_BENCH_BINARY
work=$ORVANE_BENCH_WORK
rounds=${ORVANE_BENCH_ROUNDS:-3}
seconds=${ORVANE_BENCH_SECONDS:-10}

mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  NO_AT_BRIDGE=1 "$binary" >"$work/shell.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# Nanoseconds on a CPU per thread of the UI process, one "tid ns" line each.
cpu_snapshot() {
  for task in /proc/"$pid"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns"
  done | sort
}

item="org.kde.StatusNotifierItem-$pid-1"
tray() {
  gdbus call --session --dest "$item" "$@" >/dev/null
}

timeout 30 xdotool search --sync --onlyvisible --name '^Orvane Chat Bubble$' >/dev/null
timeout 30 bash -c "until gdbus introspect --session --dest $item --object-path /MenuBar >/dev/null 2>&1; do sleep 0.2; done"
# Signed out, the panel opens itself; ask it to close so only the bubble shows.
sleep 3
if xdotool search --onlyvisible --name '^Orvane Chat$' >/dev/null 2>&1; then
  tray --object-path /StatusNotifierItem --method org.kde.StatusNotifierItem.Activate 0 0
  sleep 2
fi
xdotool mousemove 3 3
sleep 2

# Menu entry 1 is "Open Chat", entry 3 "Show Chat Bubble".
menu_event() {
  tray --object-path /MenuBar --method com.canonical.dbusmenu.Event "$1" clicked '<int32 0>' 0
  sleep 1
}
toggle_panel() {
  tray --object-path /StatusNotifierItem --method org.kde.StatusNotifierItem.Activate 0 0
  sleep 2
}

# CPU time over the period, summed over the threads alive at both ends (threads that come
# and go would otherwise make the sum jump).
measure() {
  local before
  before=$(cpu_snapshot)
  sleep "$seconds"
  join <(echo "$before") <(cpu_snapshot) | awk '{ total += $3 - $2 } END { printf "%d\n", total }'
}

# Three states: the bubble shown (its page animates, the loop polls every 33 ms); the bubble
# switched off (the loop polls every 250 ms); the panel open with the bubble off (a still
# page, the loop polls the panel every 33 ms: the loop's busy cost without the bubble's
# animation).
shown=0
hidden=0
panel=0
for _ in $(seq "$rounds"); do
  shown=$((shown + $(measure)))
  menu_event 3
  hidden=$((hidden + $(measure)))
  menu_event 1
  sleep 1
  panel=$((panel + $(measure)))
  toggle_panel
  menu_event 3
done

wall_ns=$((rounds * seconds * 1000000000))
awk -v shown="$shown" -v hidden="$hidden" -v panel="$panel" -v wall="$wall_ns" 'BEGIN {
  printf "pass_through: UI process CPU per minute, bubble shown, pointer still:   %.3f s (%.3f %% of one core)\n", shown / wall * 60, shown / wall * 100
  printf "pass_through: UI process CPU per minute, bubble off, panel hidden:      %.3f s (%.3f %% of one core)\n", hidden / wall * 60, hidden / wall * 100
  printf "pass_through: UI process CPU per minute, panel open, pointer still:     %.3f s (%.3f %% of one core)\n", panel / wall * 60, panel / wall * 100
  printf "pass_through: goal: the loop under 0.5 %% of one core (the bubble state also pays for its page)\n"
}'
