#!/bin/bash
# The playlist's "Добавить в список" → "VK" opens the VK music window of the signed-in user, filled
# from the fake VK server, and the player still ends cleanly. Run under xvfb-run with a private bus.
set -u
bin="$1"
source "$(dirname "$0")/player_session.sh"

fake_out="$work/fake.out"
mkfifo "$work/fake.in"
/usr/bin/python3 "$(dirname "$0")/../fakes/vk_fake.py" <"$work/fake.in" >"$fake_out" &
fake=$!
exec 7>"$work/fake.in" # the fake ends when this closes
trap '[ -n "${player:-}" ] && kill "$player" 2>/dev/null; exec 7>&-; kill $fake 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do grep -q PORT "$fake_out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^PORT //p' "$fake_out")
[ -n "$port" ] || fail "the fake VK server did not start"
base="http://127.0.0.1:$port"
export VORNEL_VK_API="$base/method/" VORNEL_VK_OAUTH="$base/token" SDL_AUDIODRIVER=dummy
curl -s -X POST "$base/_control/setup" -d '{"audio": {"1234": [{"aid": 1, "owner_id": 1234,
  "artist": "Own", "title": "One", "duration": 100, "url": "http://127.0.0.1:9/a1.mp3"}]}}' >/dev/null

echo "s3cret pass" | "$bin/vornelctl" vk-login ann@example.com >/dev/null || fail "vk-login against the fake"
printf '[Main]\r\nOpenPl=1\r\n[Options]\r\nCheckExt=0\r\nVKLogin=1\r\n' >"$VORNEL_HOME/vornel.ini"

"$bin/vornel" >"$work/vornel.log" 2>&1 &
player=$!
wait_for_window
list=
for _ in $(seq 1 50); do
  list=$(xdotool search --name "^Play_List$" 2>/dev/null | head -1)
  [ -n "$list" ] && break
  sleep 0.1
done
[ -n "$list" ] || fail "the playlist window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$list")"
# "Добавить в список" is the first button of the bottom row, centred in the window.
xdotool mousemove $((X + (WIDTH - 101) / 2 + 8)) $((Y + HEIGHT - 22)) click 1
sleep 0.5
xdotool key Down Down Down Return # the third entry is "VK"

vk=
for _ in $(seq 1 100); do
  vk=$(xdotool search --name "Музыка ВК" 2>/dev/null | head -1)
  [ -n "$vk" ] && break
  kill -0 "$player" 2>/dev/null || fail "the player ended"
  sleep 0.1
done
[ -n "$vk" ] || fail "the VK window did not open"
for _ in $(seq 1 100); do
  curl -s "$base/_control/requests" | grep -q '"/method/audio.get"' && break
  sleep 0.1
done
requests=$(curl -s "$base/_control/requests")
echo "$requests" | grep -q '"/method/friends.get"' || fail "the friends were not asked for"
echo "$requests" | grep -q '"/method/audio.get"' || fail "the first user's records were not asked for"
stop_player
echo "PASS"
