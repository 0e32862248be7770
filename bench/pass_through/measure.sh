#!/usr/bin/env bash
# Runs inside Xvfb and a private session bus (see run.sh).
set -euo pipefail
binary=$ORVANE_BENCH_BINARY
minimal=$ORVANE_BENCH_MINIMAL
work=$ORVANE_BENCH_WORK
rounds=${ORVANE_BENCH_ROUNDS:-3}
seconds=${ORVANE_BENCH_SECONDS:-20}

mkdir -p "$work/home" "$work/config/gtk-3.0" "$work/runtime"
chmod 700 "$work/runtime"
# Animations off (the pages see prefers-reduced-motion), so the bubble page stands still
# and the UI process's remaining work is the loop's.
printf '[Settings]\ngtk-enable-animations=false\n' >"$work/config/gtk-3.0/settings.ini"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  NO_AT_BRIDGE=1 "$binary" >"$work/shell.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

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

# Nanoseconds on a CPU: "tid ns" for every thread of the UI process.
cpu_snapshot() {
  for task in /proc/"$pid"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns"
  done | sort
}

# CPU time over the period as "main process": the main thread, where the loop's timer runs
# each pass, and the process summed over the threads alive at both ends (threads that come
# and go would otherwise make the sum jump).
measure() {
  local before
  before=$(cpu_snapshot)
  sleep "$seconds"
  join <(echo "$before") <(cpu_snapshot) | awk -v main="$pid" '
    { spent = $3 - $2; total += spent }
    $1 == main { main_ns = spent }
    END { printf "%d %d\n", main_ns, total }'
}

# Menu entry 3 is "Show Chat Bubble".
menu_event() {
  tray --object-path /MenuBar --method com.canonical.dbusmenu.Event "$1" clicked '<int32 0>' 0
  sleep 1
}

# Rounds alternate between the bubble shown (its input region set once, then a pass every
# 250 ms) and switched off (every 250 ms, only visibility checks) so both see the same load.
shown=(0 0)
hidden=(0 0)
for _ in $(seq "$rounds"); do
  read -r -a figures <<<"$(measure)"
  for i in 0 1; do shown[i]=$((shown[i] + figures[i])); done
  menu_event 3
  read -r -a figures <<<"$(measure)"
  for i in 0 1; do hidden[i]=$((hidden[i] + figures[i])); done
  menu_event 3
done

wall_ns=$((rounds * seconds * 1000000000))
report() {
  awk -v label="$1" -v main="$2" -v total="$3" -v wall="$wall_ns" 'BEGIN {
    line = "pass_through: %-30s %-12s %.3f s per minute (%.3f %% of one core)\n"
    printf line, label, "main thread", main / wall * 60, main / wall * 100
    printf line, label, "UI process", total / wall * 60, total / wall * 100
  }'
}
report "bubble shown, pointer still:" "${shown[@]}"
report "bubble off:" "${hidden[@]}"

# The floor: the minimal WebKitGTK program, once idle and once with an empty 33 ms timer.
kill "$pid"
wait "$pid" 2>/dev/null || true
main_thread_ns() {
  read -r ns _ <"/proc/$1/task/$1/schedstat"
  echo "$ns"
}
minimal_main_thread() {
  ORVANE_BENCH_TICK_MS=$1 "$minimal" >/dev/null 2>&1 &
  local reference=$! before
  sleep 5
  before=$(main_thread_ns "$reference")
  sleep $((rounds * seconds))
  echo $(($(main_thread_ns "$reference") - before))
  kill "$reference"
  wait "$reference" 2>/dev/null || true
}
idle_floor=$(minimal_main_thread "")
tick_floor=$(minimal_main_thread 33)
awk -v idle="$idle_floor" -v tick="$tick_floor" -v wall="$wall_ns" 'BEGIN {
  line = "pass_through: minimal WebKitGTK program, %-24s main thread  %.3f s per minute (%.3f %% of one core)\n"
  printf line, "idle:", idle / wall * 60, idle / wall * 100
  printf line, "empty 33 ms timer:", tick / wall * 60, tick / wall * 100
}'
# With the page still, the main thread does little besides the passes, so its time bounds
# the loop's cost from above; the idle program is an empty main loop, and the empty 33 ms
# timer what polling at the busy period would cost at the least.
awk -v main="${shown[0]}" -v idle="$idle_floor" -v tick="$tick_floor" -v wall="$wall_ns" 'BEGIN {
  printf "pass_through: the loop with the bubble shown, at most %.3f %% of one core (goal: under 0.5 %%); an empty main loop %.3f %%, an empty 33 ms timer %.3f %%\n", main / wall * 100, idle / wall * 100, tick / wall * 100
}'
