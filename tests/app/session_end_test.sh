#!/usr/bin/env bash
# The whole player under Xvfb ended by SIGTERM, as a logout would, while it has something to ask:
# a later start that forwards a list gets its answer at once although the list's question is up;
# SIGTERM then cancels the question, keeps the list, saves and ends within moments. With the saves
# failing, the failure goes to standard error instead of a box that nobody will answer.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/player_session.sh"
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/music"
# The association question would wait for an answer; mode 1 asks what to do with a list.
printf '[Options]\r\nCheckExt=0\r\nPlayListAddMode=1\r\n' > "$VORNEL_HOME/vornel.ini"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=2" -ac 2 -ar 44100 "$work/music/kept.mp3"
printf '#EXTM3U\n%s\n' "$work/music/listed.mp3" > "$work/music/other.m3u"

# Ends the player by SIGTERM; fails unless it is gone within the given seconds.
end_within() {
  local seconds="$1" start
  start=$(date +%s%N)
  kill -TERM "$player"
  for _ in $(seq 1 $((seconds * 20))); do kill -0 "$player" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$player" 2>/dev/null && fail "the player did not end within $seconds s of SIGTERM"
  wait "$player" || true
  player=
  echo "ended $(( ($(date +%s%N) - start) / 1000000 )) ms after SIGTERM"
}

"$bin/vornel" "$work/music/kept.mp3" 2> "$work/first.err" &
player=$!
wait_for_window
sleep 1

start=$(date +%s)
timeout 20 "$bin/vornel" "$work/music/other.m3u" || fail "the later start did not end by itself"
[ $(( $(date +%s) - start )) -lt 5 ] || fail "the later start waited for the list's question"
question=
for _ in $(seq 1 100); do
  question=$(xdotool search --name "Открытие списка" 2>/dev/null | head -1) && [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "the list's question did not appear"

end_within 3
list="$VORNEL_HOME/CurList.vnpl"
grep -q "kept.mp3" "$list" || fail "the list was not saved"
grep -q "listed.mp3" "$list" && fail "the cancelled question still opened the list"

# The saves fail (the list's name is taken by a folder): the end reports it and does not wait.
"$bin/vornel" 2> "$work/second.err" &
player=$!
wait_for_window
sleep 1
rm -f "$list"
mkdir "$list"
end_within 3
grep -q "Не удалось сохранить" "$work/second.err" || fail "the failed save was not reported: $(cat "$work/second.err")"
grep -q "CurList.vnpl" "$work/second.err" || fail "the report does not name the list"
echo "ok"
