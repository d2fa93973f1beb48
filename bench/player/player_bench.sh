#!/usr/bin/env bash
# Whole-program figures of the player under Xvfb: start to first window, idle resident memory, and
# CPU while playing an MP3 against ffplay (FFmpeg + SDL2, the floor of our stack) in the same run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${VORNEL_BENCH_BIN:-$here/../bin}"
if [ -z "${VORNEL_BENCH_UNDER_XVFB:-}" ]; then
  # A private session bus for MPRIS that ends with the run.
  exec env VORNEL_BENCH_UNDER_XVFB=1 xvfb-run -a dbus-run-session -- "$0" "$@"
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
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export VORNEL_HOME="$work/home/" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
mkdir -p "$VORNEL_HOME"
printf '[Options]\r\nCheckExt=0\r\nAutoMin=0\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=60" -ac 2 -ar 44100 -b:a 192k "$work/tone.mp3"

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# grep reads everything: with pipefail an early exit would fail xwininfo on SIGPIPE.
window_shown() { xwininfo -root -tree 2>/dev/null | grep '"Vornel beta"' >/dev/null; }
# Waits for the main window at most 20 s: a player that never shows must not hang the run.
wait_window() {
  local deadline=$(( $(now_ms) + 20000 ))
  until window_shown; do
    if [ "$(now_ms)" -gt "$deadline" ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "the player's window did not appear"
      exit 1
    fi
    sleep "$1"
  done
}
stop_player() { kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }

# 1. Start to the main window mapped (best of three), beside a bare Qt window on the same display.
first_window_ms() { # program title -> best of three, in ms
  local best=999999 start took
  for _ in 1 2 3; do
    start=$(now_ms)
    "$1" & pid=$!
    local deadline=$(( start + 20000 ))
    until xwininfo -root -tree 2>/dev/null | grep "\"$2\"" >/dev/null; do
      if [ "$(now_ms)" -gt "$deadline" ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "the window \"$2\" did not appear" >&2
        exit 1
      fi
      sleep 0.005
    done
    took=$(( $(now_ms) - start ))
    [ "$took" -lt "$best" ] && best=$took
    stop_player
    sleep 0.3
  done
  echo "$best"
}
best=$(first_window_ms "$bin/vornel" "Vornel beta")
bare="${VORNEL_BENCH_BARE_WINDOW:-$here/baselines/bare_qt_window}"
if [ -x "$bare" ]; then
  bare_ms=$(first_window_ms "$bare" "Bare Qt window")
  echo "first window: ${best} ms, a bare Qt window ${bare_ms} ms on the same display -> ratio $(echo "scale=2; $best / $bare_ms" | bc) (goal < 150 ms where a bare Qt window takes ~70 ms, i.e. about 2.1x; a skinned Qt peer ~200 ms)"
else
  echo "first window: ${best} ms (goal < 150 ms; a skinned Qt peer ~200 ms, a bare Qt window ~70 ms)"
fi

# 2. Idle in the tray: resident memory after start-up settles.
"$bin/vornel" & pid=$!
wait_window 0.01
sleep 3
idle=$(rss_kib "$pid")
libraries=$(awk '/RssFile/ {print $2}' "/proc/$pid/status")
echo "idle resident: $(( idle / 1024 )) MiB (goal < 50 MiB; peers 28-90 MiB)"
echo "  of which mapped library and font pages $(( libraries / 1024 )) MiB, the player's own data $(( (idle - libraries) / 1024 )) MiB"
stop_player
sleep 0.3

# 3. CPU while playing, against ffplay on the same file.
thread_ticks() { awk '{print $14 + $15}' "/proc/$1/task/$1/stat"; }
percent() { echo "scale=2; $1 * 100 / ($(getconf CLK_TCK) * $2)" | bc; }
# Two rounds, each player then ffplay, so that a neighbour's build hurts both alike.
ours_sum=0; main_sum=0; floor_sum=0
for _ in 1 2; do
  "$bin/vornel" "$work/tone.mp3" & pid=$!
  wait_window 0.01
  sleep 2
  t0=$(cpu_ticks "$pid"); m0=$(thread_ticks "$pid")
  sleep 15
  t1=$(cpu_ticks "$pid"); m1=$(thread_ticks "$pid")
  stop_player
  ours_sum=$(( ours_sum + t1 - t0 )); main_sum=$(( main_sum + m1 - m0 ))
  ffplay -loglevel quiet -nodisp -autoexit "$work/tone.mp3" & fp=$!
  sleep 2
  f0=$(cpu_ticks "$fp"); sleep 15; f1=$(cpu_ticks "$fp")
  kill "$fp" 2>/dev/null || true; wait "$fp" 2>/dev/null || true
  floor_sum=$(( floor_sum + f1 - f0 ))
done
ours=$(percent "$ours_sum" 30); floor=$(percent "$floor_sum" 30)
interface=$(percent "$main_sum" 30); others=$(percent "$(( ours_sum - main_sum ))" 30)
ratio=$(echo "scale=2; if ($floor > 0) $ours / $floor else 0" | bc)
echo "playing CPU: ${ours}% of a core, ffplay ${floor}% -> ratio ${ratio} (goal <= 1.3)"
# The 1 ms playback timer lives on the interface thread; decoding and output have their own threads.
echo "  of which interface thread (playback timer, painting) ${interface}%, decoding and output threads ${others}%"
