#!/usr/bin/env bash
# The whole player under Xvfb with one of its parts missing (the skins, the engine, Netvora,
# Lorvane): it shows its boxes, ends with 0 once they are answered, and saves nothing. Without the
# instance module it runs on alone: a later start says why it cannot reach it and ends with 0.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/player_session.sh"
export SDL_AUDIODRIVER=dummy

# Runs a copy of the program without the part; answers every box with Enter.
run_without() {
  local part="$1" case="$work/$2"
  mkdir -p "$case/home"
  cp -r "$bin" "$case/bin"
  rm -rf "${case:?}/bin/$part"
  printf '[Options]\r\nCheckExt=0\r\n' > "$case/home/vornel.ini"
  local before
  before="$(md5sum < "$case/home/vornel.ini")"
  VORNEL_HOME="$case/home/" XDG_CONFIG_HOME="$case/config" XDG_DATA_HOME="$case/data" "$case/bin/vornel" &
  local pid=$! boxes=0
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    for w in $(xdotool search --name "Vornel beta" 2>/dev/null); do
      xdotool windowfocus --sync "$w" key Return 2>/dev/null && boxes=$((boxes + 1)) || true
    done
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "without $part the player kept running"; fi
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" = 0 ] || fail "without $part the exit code was $rc"
  [ "$boxes" -gt 0 ] || fail "without $part no box was shown"
  [ "$(md5sum < "$case/home/vornel.ini")" = "$before" ] || fail "without $part the settings file changed"
  [ ! -e "$case/home/CurList.vnpl" ] || fail "without $part a list was saved"
}

run_without Skins skins
run_without Modules/Engine engine
run_without Modules/Netvora.so netvora
run_without Modules/Lorvane.so lorvane

alone="$work/alone"
mkdir -p "$alone/home"
cp -r "$bin" "$alone/bin"
rm "$alone/bin/Modules/VornelInstance.so"
printf '[Options]\r\nCheckExt=0\r\n' > "$alone/home/vornel.ini"
export VORNEL_HOME="$alone/home/" XDG_CONFIG_HOME="$alone/config" XDG_DATA_HOME="$alone/data"
"$alone/bin/vornel" 2> "$alone/first.err" &
first=$!
for _ in $(seq 1 100); do
  xdotool search --name "Vornel beta" >/dev/null 2>&1 && break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null || fail "without the instance module the player did not run"
timeout 20 "$alone/bin/vornel" --next 2> "$alone/later.err" || fail "a later start without the instance module did not end with 0"
grep -q "VornelInstance.so" "$alone/later.err" || fail "a later start did not say why it could not forward"
kill -0 "$first" 2>/dev/null || fail "the first player ended"
kill -TERM "$first"
wait "$first" || true
grep -q "later starts cannot reach this one" "$alone/first.err" || fail "the first player did not say later starts cannot reach it"
echo "ok"
