#!/usr/bin/env bash
# The whole player at QT_SCALE_FACTOR=2: the main window is twice its size in screen pixels, and
# play, the volume slider, the playlist toggle and dragging by the body act at their scaled places.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/../app/player_session.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
export QT_SCALE_FACTOR=2
mkdir -p "$work/music"
printf '[Options]\r\nCheckExt=0\r\nAutoMin=0\r\n[Main]\r\npos_x=40\r\npos_y=40\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=30" -ac 2 -ar 44100 "$work/music/tone.mp3"

mpris() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.vornel /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" 2>/dev/null |
    sed -n 's/.*\(string\|double\) "\{0,1\}\([^"]*\)"\{0,1\}$/\2/p' | tail -1
}
wait_for() { # wait_for WHAT COMMAND...: until the command succeeds
  local what="$1"; shift
  for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done
  fail "$what"
}

"$bin/vornel" "$work/music/tone.mp3" &
player=$!
wait_for_window
wait_for_sound "$work/out.raw"
main=$(xdotool search --onlyvisible --name "^Vornel beta$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 236 ] || fail "main window is ${WIDTH}x$HEIGHT screen pixels, not 640x236"
# Logical places of the built skins, in screen pixels: twice as far from the window's corner.
at() { xdotool mousemove --sync $((X + 2 * $1)) $((Y + 2 * $2)); }

is_status() { [ "$(mpris PlaybackStatus)" = "$1" ]; }
wait_for "not playing at start" is_status Playing
at 58 102; xdotool click 1
wait_for "the play button did not pause" is_status Paused
at 58 102; xdotool click 1
wait_for "the play button did not play again" is_status Playing

before=$(mpris Volume)
at 250 102; xdotool click 1
low() { /usr/bin/python3 -c "import sys; v=float(sys.argv[1]); sys.exit(0 if 0.05 < v < 0.4 else 1)" "$(mpris Volume)"; }
wait_for "the volume slider did not take the click (was $before, now $(mpris Volume))" low

list_shown() { xdotool search --onlyvisible --name "^Play_List$" >/dev/null 2>&1; }
list_shown && fail "the playlist was open before the toggle"
at 180 102; xdotool click 1
wait_for "the playlist toggle did not show the list" list_shown

# Dragged by its body (right of the word mark, left of the window buttons).
at 200 14
xdotool mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative --sync 20 10; done
xdotool mouseup 1
moved() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "$X" -ge $((startX + 80)) ] && [ "$Y" -ge $((startY + 40)) ]
}
startX=$X startY=$Y
wait_for "dragging the body did not move the window" moved

stop_player
echo "ok"
