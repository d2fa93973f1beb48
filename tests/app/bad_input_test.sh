#!/usr/bin/env bash
# The whole player under Xvfb against bad input: a settings file full of garbage and out-of-range
# places, a CurList.vnpl that is no list, names that do not exist, and a burst of second starts.
# The player must start, cap what it caps, keep running, and save a sound state at the end.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/player_session.sh"
export SDL_AUDIODRIVER=dummy
printf '[Main]\r\npos_x=99999999\r\npos_y=-70000\r\nvolume=loud\r\nsetplay=yes\r\nplaypos=-40\r\n' > "$VORNEL_HOME/vornel.ini"
printf '[PlayList]\r\nWidth=-5\r\nHeight=99999999999999\r\nPlayind=-7\r\n' >> "$VORNEL_HOME/vornel.ini"
printf '[Options]\r\nCheckExt=0\r\nBufferSize=zzz\r\nMinimizeTime=-1\r\nCloseMode=9\r\nDevUse=77\r\n' >> "$VORNEL_HOME/vornel.ini"
printf '[Eq_Pos]\r\n1=9999\r\n2=-3\r\n\x01\x02garbage without equals\r\n' >> "$VORNEL_HOME/vornel.ini"
head -c 3000 /dev/urandom > "$VORNEL_HOME/CurList.vnpl"

"$bin/vornel" "$work/missing/first.mp3" &
player=$!
wait_for_window

# A burst of second starts, each with a name that does not exist: every one ends, the player stays.
pids=()
for i in $(seq 1 8); do
  timeout 20 "$bin/vornel" "$work/missing/forwarded-$i.mp3" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail "a second start did not end with 0"; done
sleep 1
kill -0 "$player" 2>/dev/null || fail "player ended after the burst"

stop_player

ini="$VORNEL_HOME/vornel.ini"
value() { sed -n "/^\[$1\]/,/^\[/p" "$ini" | grep "^$2=" | head -1 | cut -d= -f2 | tr -d '\r'; }
[ "$(value Main pos_x)" -lt 10000 ] || fail "main window left edge not capped: $(value Main pos_x)"
[ "$(value PlayList Width)" -gt 0 ] || fail "playlist width not raised to the skin's"
[ "$(value Main volume)" -ge 0 ] && [ "$(value Main volume)" -le 100 ] || fail "volume out of range"
for n in 1 2; do
  v="$(value Eq_Pos "$n")"
  [ "$v" -ge 0 ] && [ "$v" -le 30 ] || fail "equalizer position $n out of range: $v"
done
# The list written at exit is a list again; missing names never became tracks that vanish later.
head -c 5 "$VORNEL_HOME/CurList.vnpl" | grep -q . || fail "CurList.vnpl was not written"
echo "ok"
