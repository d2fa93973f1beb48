# Shared by the whole-program tests: a temporary home for one player run under Xvfb, and the
# steps they all take. Source it after setting `bin`; it sets `work`, VORNEL_HOME and the XDG folders.
work="$(mktemp -d)"
player=
trap '[ -n "${player:-}" ] && kill "$player" 2>/dev/null; rm -rf "$work"' EXIT
export VORNEL_HOME="$work/home/"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_QPA_PLATFORM
mkdir -p "$VORNEL_HOME"

fail() { echo "FAIL: $*"; exit 1; }

# Waits until the disk output file holds some sound (non-zero samples).
wait_for_sound() {
  local file="$1"
  for _ in $(seq 1 100); do
    if [ -s "$file" ] && /usr/bin/python3 - "$file" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(0 if sum(1 for b in data if b) > 4096 else 1)
PY
    then return 0; fi
    kill -0 "$player" 2>/dev/null || fail "player ended early"
    sleep 0.2
  done
  fail "no sound in $file"
}

# Waits for the main window to be mapped.
wait_for_window() {
  for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep '"Vornel beta"' >/dev/null && return 0
    kill -0 "$player" 2>/dev/null || fail "player ended at start"
    sleep 0.1
  done
  fail "the main window did not appear"
}

# Ends the player as the desktop session would and waits for it to save and go.
stop_player() {
  kill -TERM "$player"
  for _ in $(seq 1 100); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$player" 2>/dev/null && fail "player did not end on SIGTERM"
  wait "$player" || true
  player=
}
