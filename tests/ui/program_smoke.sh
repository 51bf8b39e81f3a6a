#!/bin/sh
# Starts the built program on a virtual X server with Qt's X11 platform, as a user would
# start it: waits for the main window "Kolvane 1.0", opens the help with F1, ends the
# program through "Данные" > "Выход" with the help window still open and expects exit code 0.
# Skips (77) when Xvfb, xauth or xdotool is missing.
set -u
program=$1
for tool in xvfb-run xauth xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ -z "${KOLVANE_SMOKE_INNER:-}" ]; then
    KOLVANE_SMOKE_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
window() { # the id of the visible window whose name matches, waiting up to 15 s
    timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/song.mp3"
cd "$work" || exit 1
# The program reads its settings and its rename journal at start-up: it gets a home of its
# own, away from the user's.
home=$work/home
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
mkdir -m 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime \
    QT_QPA_PLATFORM=xcb "$program" &
pid=$!

main=$(window '^Kolvane 1\.0$')
[ -n "$main" ] || fail "the main window did not appear"
name=$(xdotool getwindowname "$main")
[ "$name" = "Kolvane 1.0" ] || fail "main window caption is '$name'"
echo "main window $main: '$name'"

xdotool windowfocus --sync "$main" key F1
help=$(window '^Помощь$')
[ -n "$help" ] || fail "F1 did not open the help window"
echo "help window $help: '$(xdotool getwindowname "$help")'"

# The help window opens centred, over the main window: bring the main window up first.
# The first menu sits at the left of the menu bar; Up wraps to its last item, "Выход".
xdotool windowraise "$main" windowfocus --sync "$main"
sleep 0.3
xdotool mousemove --window "$main" 20 8 click 1
sleep 0.5
xdotool key Up
sleep 0.3
xdotool key Return

i=0
while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 150 ] || fail "the program did not end after Выход"
    sleep 0.1
done
wait "$pid"
status=$?
pid=
[ $status -eq 0 ] || fail "exit code $status"
echo "the program ended with exit code 0"
