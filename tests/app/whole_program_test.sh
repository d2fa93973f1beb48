#!/usr/bin/env bash
# The whole player under Xvfb: start with a temporary home and an MP3, hear it in the disk output,
# forward a second file from a second start, end by SIGTERM, and find both tracks and every key.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap '[ -n "${player:-}" ] && kill "$player" 2>/dev/null; rm -rf "$work"' EXIT
export VORNEL_HOME="$work/home/"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
unset QT_QPA_PLATFORM
mkdir -p "$VORNEL_HOME" "$work/music"
# The association question would wait for an answer.
printf '[Options]\r\nCheckExt=0\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=4" -ac 2 -ar 44100 "$work/music/first.mp3"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=660:duration=4" -ac 2 -ar 44100 "$work/music/second.mp3"

fail() { echo "FAIL: $*"; exit 1; }

"$bin/vornel" "$work/music/first.mp3" &
player=$!

# Sound reaches the disk output: some non-zero samples.
heard=0
for _ in $(seq 1 100); do
  if [ -s "$work/out.raw" ] && /usr/bin/python3 - "$work/out.raw" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(0 if sum(1 for b in data if b) > 4096 else 1)
PY
  then heard=1; break; fi
  kill -0 "$player" 2>/dev/null || fail "player ended early"
  sleep 0.2
done
[ "$heard" = 1 ] || fail "no sound in the disk output"

# A second start forwards its file and ends at once.
start=$(date +%s)
timeout 20 "$bin/vornel" "$work/music/second.mp3" || fail "second start did not end with 0"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "second start took too long"
kill -0 "$player" 2>/dev/null || fail "first instance ended after forwarding"
timeout 20 "$bin/vornel" --next || fail "--next did not end with 0"
sleep 1

kill -TERM "$player"
for _ in $(seq 1 100); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player" 2>/dev/null && fail "player did not end on SIGTERM"
wait "$player" || true
player=

list="$VORNEL_HOME/CurList.vnpl"
[ -f "$list" ] || fail "no CurList.vnpl"
grep -q "first.mp3" "$list" || fail "first track missing from CurList.vnpl"
grep -q "second.mp3" "$list" || fail "forwarded track missing from CurList.vnpl"
ini="$VORNEL_HOME/vornel.ini"
for key in Skin pos_x pos_y volume repeatOne OpenPl OpenEQ StayOnTop CountDown setplay playpos Pause \
           Width Height Playind repeatAll random EqStart AutoMin RunstrSpeed1 RunstrSpeed2 UseTranspMain1 \
           TranspValMain1 UseTranspMain2 TranspValMain2 NoLeaveDeskEQ UseTranspEQ TranspvalEQ NoLeaveDeskPl \
           UseTranspPl TranspvalPl UseTranspHint TranspvalHint UseSkinHint DevUse BufferSize MinimizeTime \
           Autorun CangeSysVol CloseMode top2down FileAddMode PlayListAddMode AddNum RunPlay ShowItemHint \
           RandIncBest VKLogin TranslateName OutText DefVkLoad ReadFromTeg CueReadFromTeg VKReadFromTeg \
           OpenFromParams CheckExt DlPath LegacyCodePage 1 10; do
  grep -q "^$key=" "$ini" || fail "key $key missing from vornel.ini"
done
grep -q '^setplay=1' "$ini" || fail "the playing track was not remembered"

# The next start resumes the track that was playing at exit.
export SDL_DISKAUDIOFILE="$work/resumed.raw"
"$bin/vornel" &
player=$!
resumed=0
for _ in $(seq 1 100); do
  if [ -s "$work/resumed.raw" ] && /usr/bin/python3 - "$work/resumed.raw" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(0 if sum(1 for b in data if b) > 4096 else 1)
PY
  then resumed=1; break; fi
  kill -0 "$player" 2>/dev/null || fail "player ended early on the second run"
  sleep 0.2
done
[ "$resumed" = 1 ] || fail "the second run did not resume playing"
kill -TERM "$player"
wait "$player" || true
player=

# No running player: a remote-control command ends at once and starts nothing.
timeout 20 "$bin/vornel" --stop || fail "--stop without a player did not end with 0"
echo "ok"
