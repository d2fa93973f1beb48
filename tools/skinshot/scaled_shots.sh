#!/usr/bin/env bash
# Screenshots of the running player's three skinned windows at several screen scales and in the
# double size, for both built-in skins, taken from a real X server (Xvfb with openbox):
#   tools/skinshot/scaled_shots.sh BIN_DIR OUT_DIR [DISPLAY_NUMBER]
# Writes OUT_DIR/<skin>-windows-scale<N>.png and OUT_DIR/<skin>-windows-double.png.
set -euo pipefail
bin="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
display=":${3:-58}"
work="$(mktemp -d)"
server= wm= player=
cleanup() {
  for p in $player $wm $server; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 2600x1600x24 -nolisten tcp & server=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & wm=$!
sleep 0.5
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=600" -ac 2 -ar 44100 \
  -metadata artist="Кино" -metadata title="Звезда по имени Солнце" "$work/Кино - Звезда по имени Солнце.mp3"

shot() { # shot SKIN_FILE NAME SCALE DOUBLE
  local skin="$1" name="$2" scale="$3" double="$4"
  rm -rf "$work/home"; mkdir -p "$work/home"
  printf '[Main]\r\nSkin=%s\r\npos_x=20\r\npos_y=20\r\nOpenPl=1\r\nOpenEQ=1\r\n[Options]\r\nCheckExt=0\r\nDoubleSize=%s\r\nUseTranspMain1=0\r\nUseTranspEQ=0\r\nUseTranspPl=0\r\nAutoMin=0\r\n' \
    "$bin/Skins/$skin" "$double" > "$work/home/vornel.ini"
  VORNEL_HOME="$work/home/" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    QT_SCALE_FACTOR="$scale" SDL_AUDIODRIVER=dummy "$bin/vornel" "$work/"*.mp3 & player=$!
  for _ in $(seq 100); do xdotool search --onlyvisible --name "^Play_List$" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 2.5
  import -window root "$work/root.png"
  kill -TERM "$player"; wait "$player" 2>/dev/null || true; player=
  # The bare X root is black: it becomes a calm backdrop (no skin colour is pure black).
  convert "$work/root.png" -fill '#6d83a3' -opaque black -bordercolor '#6d83a3' -border 1 -fuzz 1% -trim +repage \
    -bordercolor '#6d83a3' -border 12 "$out/$name"
}

for pair in Default.vnsk:default Midnight.vnsk:midnight; do
  skin=${pair%%:*} prefix=${pair##*:}
  for scale in 1 1.5 2; do
    shot "$skin" "$prefix-windows-scale${scale/./_}.png" "$scale" 0
  done
  shot "$skin" "$prefix-windows-double.png" 1 1
done
