#!/usr/bin/env bash
# The whole player under Xvfb: start with a temporary home and an MP3, hear it in the disk output,
# forward a second file from a second start, end by SIGTERM, and find both tracks and every key.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/player_session.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
mkdir -p "$work/music"
# The association question would wait for an answer.
printf '[Options]\r\nCheckExt=0\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=4" -ac 2 -ar 44100 "$work/music/first.mp3"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=660:duration=4" -ac 2 -ar 44100 "$work/music/second.mp3"

"$bin/vornel" "$work/music/first.mp3" &
player=$!

# Sound reaches the disk output.
wait_for_sound "$work/out.raw"

# A second start forwards its file and ends at once.
start=$(date +%s)
timeout 20 "$bin/vornel" "$work/music/second.mp3" || fail "second start did not end with 0"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "second start took too long"
kill -0 "$player" 2>/dev/null || fail "first instance ended after forwarding"
timeout 20 "$bin/vornel" --next || fail "--next did not end with 0"
sleep 1

stop_player

list="$VORNEL_HOME/CurList.vnpl"
[ -f "$list" ] || fail "no CurList.vnpl"
grep -q "first.mp3" "$list" || fail "first track missing from CurList.vnpl"
grep -q "second.mp3" "$list" || fail "forwarded track missing from CurList.vnpl"
ini="$VORNEL_HOME/vornel.ini"
# Every key the settings tables say the saves write.
keys=$("$bin/../tests/settings_key_list") || fail "no key list from the settings tables"
[ -n "$keys" ] || fail "the settings tables list no keys"
for key in $keys; do
  grep -q "^$key=" "$ini" || fail "key $key missing from vornel.ini"
done
grep -q '^setplay=1' "$ini" || fail "the playing track was not remembered"

# The next start resumes the track that was playing at exit; the figures of restored tracks marked
# as never opened come back: the resumed one's from its open, the other's from the background.
/usr/bin/python3 - "$list" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read().decode('utf-8')
lines = [re.sub(r'\*Time=\d+\*(.*)\*BitRate=\d+\*Freq=\d+(.*)\*UpdateFlag=0', r'*Time=0*\1*BitRate=0*Freq=0\2*UpdateFlag=1', l)
         if '.mp3' in l else l for l in data.split('\r\n')]
open(sys.argv[1], 'wb').write('\r\n'.join(lines).encode('utf-8'))
PY
[ "$(grep -c 'UpdateFlag=1' "$list")" = 2 ] || fail "could not mark the restored tracks as never opened"
export SDL_DISKAUDIOFILE="$work/resumed.raw"
"$bin/vornel" &
player=$!
wait_for_sound "$work/resumed.raw"
sleep 1
stop_player
[ "$(grep -c '\*Time=4\*.*UpdateFlag=0' "$list")" = 2 ] || fail "restored tracks not filled: $(grep mp3 "$list")"

# No running player: a remote-control command ends at once and starts nothing.
timeout 20 "$bin/vornel" --stop || fail "--stop without a player did not end with 0"
echo "ok"
