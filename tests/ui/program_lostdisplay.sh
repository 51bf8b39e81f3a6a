#!/bin/sh
# Starts the built program on a virtual X server, then ends the X server under it, as a
# display that goes away does (a remote connection cut, a crashed X server): the program must
# end with a line in its own words on standard error, not silently. Skips (77) when Xvfb,
# xauth or xdotool is missing.
set -u
program=$1
for tool in xvfb-run xauth xdotool pgrep; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ -z "${KOLVANE_LOSTDISPLAY_RESULT:-}" ]; then
    # xvfb-run fails itself when its X server is gone at the end: the verdict comes in a file.
    result=$(mktemp)
    KOLVANE_LOSTDISPLAY_RESULT=$result xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
    verdict=$(cat "$result")
    rm -f "$result"
    [ "$verdict" = pass ] || { echo "FAIL: ${verdict:-the test did not run}"; exit 1; }
    exit 0
fi

fail() {
    echo "$*" >"$KOLVANE_LOSTDISPLAY_RESULT"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
mkdir -m 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime \
    QT_QPA_PLATFORM=xcb "$program" "$work" 2>"$work/stderr" &
pid=$!
main=$(timeout 15 xdotool search --sync --onlyvisible --name '^Kolvane 1\.0$' 2>/dev/null | head -n 1)
[ -n "$main" ] || fail "the main window did not appear"

# The X server is xvfb-run's child, beside this script.
server=$(pgrep -P "$PPID" -x Xvfb)
[ -n "$server" ] || fail "no X server found"
kill "$server"

i=0
while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "the program did not end without its display"
    sleep 0.1
done
wait "$pid"
status=$?
pid=
cat "$work/stderr"
[ $status -eq 1 ] || fail "exit code $status"
grep -qx 'Kolvane: потеряна связь с экраном, программа завершается.' "$work/stderr" ||
    fail "no word of the lost display on standard error"
echo "the program ended with exit code 1 and said why"
echo pass >"$KOLVANE_LOSTDISPLAY_RESULT"
