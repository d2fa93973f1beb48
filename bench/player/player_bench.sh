#!/usr/bin/env bash
# Whole-program figures of the player under Xvfb, each beside its baseline in the same run: start to
# the main window mapped (a bare Qt window), idle CPU (a bare Qt window idling alongside), resident
# memory idle and playing, and CPU while playing an MP3 (ffplay: FFmpeg + SDL2, the floor of our
# stack).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${VORNEL_BENCH_BIN:-$here/../bin}"
helpers="${VORNEL_BENCH_HELPERS:-$here/baselines}"
if [ -z "${VORNEL_BENCH_UNDER_XVFB:-}" ]; then
  # A private session bus for MPRIS that ends with the run.
  exec env VORNEL_BENCH_UNDER_XVFB=1 xvfb-run -a dbus-run-session -- "$here/$(basename "$0")" "$@"
fi
# xvfb-run may hand over before the server accepts clients: wait until the display answers.
display_deadline=$(( $(date +%s) + 15 ))
until xdpyinfo >/dev/null 2>&1; do
  if [ "$(date +%s)" -gt "$display_deadline" ]; then
    echo "the X display ${DISPLAY:-} did not answer"
    exit 1
  fi
  sleep 0.1
done
work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export VORNEL_HOME="$work/home/" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM
mkdir -p "$VORNEL_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[Options]\r\nCheckExt=0\r\nAutoMin=0\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=120" -ac 2 -ar 44100 -b:a 192k "$work/tone.mp3"

verdict() { # figure goal -> "" or "  MISSED" (figure <= goal holds)
  [ "$(echo "$1 <= $2" | bc)" = 1 ] && echo "" || echo "  MISSED"
}
ratio() { echo "scale=2; if ($2 > 0) $1 / $2 else 0" | bc; }
# CPU time of every live thread in nanoseconds: finer than the 10 ms ticks of /proc/<pid>/stat, so
# an idle figure of 0.00% means under a millisecond in 20 s.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
main_thread_ns() { awk '{print $1}' "/proc/$1/task/$1/schedstat"; }
percent() { echo "scale=3; $1 / ($2 * 10000000)" | bc; } # ns over seconds -> % of a core
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
file_kib() { awk '/RssFile/ {print $2}' "/proc/$1/status"; }
window_shown() { xwininfo -root -tree 2>/dev/null | grep "\"$1\"" >/dev/null; }
wait_window() { # pid title
  local deadline=$(( $(date +%s) + 20 ))
  until window_shown "$2"; do
    if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$1" 2>/dev/null; then
      echo "the window \"$2\" did not appear"
      exit 1
    fi
    sleep 0.05
  done
}
stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# 1. Launch to the main window's MapNotify, best of ten each, the two programs taking turns: on a
# shared virtual machine a single start swings by a third, and the best of few still follows the
# noise. The player starts as a user's does: with its list from the last session to restore.
"$bin/vornel" "$work/tone.mp3" & ours=$!; pids+=("$ours")
wait_window "$ours" "Vornel beta"
sleep 1
"$bin/vornel" --stop
sleep 0.5
stop "$ours"
best_ours=999999; best_bare=999999; flashed=0
starts=10
for _ in $(seq "$starts"); do
  out=$("$helpers/map_timer" "Vornel beta" "$bin/vornel")
  ms=${out%%$'\n'*}; before=${out##*$'\n'}
  [ "$(echo "$ms < $best_ours" | bc)" = 1 ] && best_ours=$ms
  [ "$before" -gt 0 ] && flashed=$(( flashed + 1 ))
  sleep 0.3
  out=$("$helpers/map_timer" "Bare Qt window" "$helpers/bare_qt_window")
  ms=${out%%$'\n'*}
  [ "$(echo "$ms < $best_bare" | bc)" = 1 ] && best_bare=$ms
  sleep 0.3
done
r=$(ratio "$best_ours" "$best_bare")
echo "first window (launch to X MapNotify, best of ${starts}): ${best_ours} ms, a bare Qt window ${best_bare} ms -> ratio ${r} (goal <= 1.30)$(verdict "$r" 1.30)"
echo "starts that mapped another window before the main one (the busy window): ${flashed} of ${starts} (goal 0)$(verdict "$flashed" 0)"

# 1b. The same at a screen ratio of 2: the main window's 2x art is read and decoded on the way, a bare
# Qt window at the same scale is the baseline.
best_ours=999999; best_bare=999999
for _ in $(seq "$starts"); do
  out=$(QT_SCALE_FACTOR=2 "$helpers/map_timer" "Vornel beta" "$bin/vornel")
  ms=${out%%$'\n'*}
  [ "$(echo "$ms < $best_ours" | bc)" = 1 ] && best_ours=$ms
  sleep 0.3
  out=$(QT_SCALE_FACTOR=2 "$helpers/map_timer" "Bare Qt window" "$helpers/bare_qt_window")
  ms=${out%%$'\n'*}
  [ "$(echo "$ms < $best_bare" | bc)" = 1 ] && best_bare=$ms
  sleep 0.3
done
r=$(ratio "$best_ours" "$best_bare")
echo "first window at scale 2 (best of ${starts}): ${best_ours} ms, a bare Qt window at scale 2 ${best_bare} ms -> ratio ${r} (goal <= 1.30)$(verdict "$r" 1.30)"

# 2. Stopped with the window shown: CPU over 20 s beside a bare Qt window idling at the same time,
# then resident memory.
"$bin/vornel" & ours=$!; pids+=("$ours")
"$helpers/bare_qt_window" & bare=$!; pids+=("$bare")
wait_window "$ours" "Vornel beta"
wait_window "$bare" "Bare Qt window"
sleep 3
o0=$(cpu_ns "$ours"); b0=$(cpu_ns "$bare")
sleep 20
o1=$(cpu_ns "$ours"); b1=$(cpu_ns "$bare")
idle_ours=$(percent "$(( o1 - o0 ))" 20); idle_bare=$(percent "$(( b1 - b0 ))" 20)
printf 'idle CPU (stopped, window shown, 20 s): %.2f%% of a core, a bare Qt window %.2f%% (goal 0.00%%)%s\n' \
  "$idle_ours" "$idle_bare" "$(verdict "$idle_ours" 0.0049)"
idle=$(rss_kib "$ours"); idle_files=$(file_kib "$ours"); bare_rss=$(rss_kib "$bare")
echo "idle resident: $(( idle / 1024 )) MiB, a bare Qt window $(( bare_rss / 1024 )) MiB -> ratio $(ratio "$idle" "$bare_rss") (goal < 40 MiB)$(verdict "$idle" 40959)"
echo "  of which mapped library and font pages $(( idle_files / 1024 )) MiB, the player's own data $(( (idle - idle_files) / 1024 )) MiB"
stop "$ours"; stop "$bare"
sleep 0.3

# 3. Playing: two rounds, the player then ffplay, so that a neighbour's load hurts both alike.
ours_ns=0; main_ns=0; floor_ns=0; playing_rss=0; ffplay_rss=0
for _ in 1 2; do
  "$bin/vornel" "$work/tone.mp3" & ours=$!; pids+=("$ours")
  wait_window "$ours" "Vornel beta"
  sleep 2
  t0=$(cpu_ns "$ours"); m0=$(main_thread_ns "$ours")
  sleep 15
  t1=$(cpu_ns "$ours"); m1=$(main_thread_ns "$ours")
  rss=$(rss_kib "$ours"); [ "$rss" -gt "$playing_rss" ] && playing_rss=$rss
  stop "$ours"
  ours_ns=$(( ours_ns + t1 - t0 )); main_ns=$(( main_ns + m1 - m0 ))
  ffplay -loglevel quiet -nodisp -autoexit "$work/tone.mp3" & fp=$!; pids+=("$fp")
  sleep 2
  f0=$(cpu_ns "$fp"); sleep 15; f1=$(cpu_ns "$fp")
  rss=$(rss_kib "$fp"); [ "$rss" -gt "$ffplay_rss" ] && ffplay_rss=$rss
  stop "$fp"
  floor_ns=$(( floor_ns + f1 - f0 ))
done
ours=$(percent "$ours_ns" 30); floor=$(percent "$floor_ns" 30)
r=$(ratio "$ours" "$floor")
printf 'playing CPU (192 kbit/s MP3, 2 x 15 s): %.2f%% of a core, ffplay %.2f%% -> ratio %s (goal <= 0.80)%s\n' \
  "$ours" "$floor" "$r" "$(verdict "$r" 0.80)"
printf '  of which the interface thread %.2f%%, decoding and output threads %.2f%%\n' \
  "$(percent "$main_ns" 30)" "$(percent "$(( ours_ns - main_ns ))" 30)"
echo "playing resident: $(( playing_rss / 1024 )) MiB, ffplay $(( ffplay_rss / 1024 )) MiB -> ratio $(ratio "$playing_rss" "$ffplay_rss") (goal < 55 MiB)$(verdict "$playing_rss" 56319)"
