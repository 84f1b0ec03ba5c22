#!/usr/bin/env bash
# One run of a peer (bench/peers.sh) under its own Xvfb (1024x768), for bench/all.sh: prints the
# lines bench/desktop_figures.sh prints for the game, those that the peer has:
#   idle_cpu, idle_wakeups, idle_threads  on its first screen (GCompris' menu, Quadrapassel's
#                   field before a game, DOSBox's prompt), no input
#   game_cpu, game_wakeups  a game without input (Quadrapassel)
#   key_to_screen_ms  a key to the window's change, seen from outside (DOSBox: a letter typed)
#   peak_mb         peak memory (VmHWM)
# Usage: bench/peer_figures.sh NAME   (MIRA_BENCH_WINDOW_MANAGER, MIRA_BENCH_SECONDS as there)
set -uo pipefail
peer_name=$1
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/bench/desktop_run.sh"
. "$source/bench/peers.sh"
peer_home
peer "$peer_name" || { echo "not installed: $peer_name" >&2; exit 1; }
seconds=${MIRA_BENCH_SECONDS:-10}
window_class=$peer_class

start_screen 1024x768 || exit 1
# A first start writes its settings; the measured one is a later start.
start_mira "${peer_command[@]:0:1}" "$work/first.log" "${peer_command[@]:1}" || exit 1
sleep 2
stop_x_session
start_screen 1024x768 || exit 1
start_mira "${peer_command[@]:0:1}" "$work/peer.log" "${peer_command[@]:1}" || exit 1
xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))
sleep 3  # past its opening animations
measure idle "$seconds"
case $peer_name in
  dosbox)
    for _ in $(seq 8); do press a 20; sleep 0.3; done
    key_to_screen ;;
  quadrapassel)
    # Its play button, at the window's lower right (a key ends it here: see bench/peers.sh).
    xdotool mousemove $((win_x + win_w - 104)) $((win_y + win_h - 76)) click 1
    xdotool mousemove $((win_x + 4)) $((win_y + win_h - 4))
    sleep 2
    measure game "$seconds" ;;
esac
echo "peak_mb $(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$mira_pid/status")"
