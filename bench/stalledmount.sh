#!/bin/bash
# How long the program takes to show its window when the folder of an interrupted batch is
# on a mount that has stopped answering: a FAT image mounted through FUSE (fusefat), with a
# batch's journal cut short in a fresh home, and the FUSE daemon stopped (SIGSTOP). The
# program runs on a virtual X display (Xvfb); the time is from its start until xdotool sees
# its window on the screen (looked for every 10 ms), and until it answers F1, pressed as soon
# as the window shows, by opening its help window. Prints each run and the medians.
#
#   bench/stalledmount.sh [PROGRAM] [RUNS]     (default: build/ui/kolvane, 5 runs)
#
# Needs Xvfb, xdotool, mkfs.vfat, fusefat, fusermount and /dev/fuse. A program that never
# shows its window is given up on after 10 s.
set -eu
program=$(realpath "${1:-build/ui/kolvane}")
runs=${2:-5}
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
daemon=
xvfb=
started=

cleanup() {
    [ -n "$started" ] && kill "$started" 2>/dev/null || true
    [ -n "$daemon" ] && kill -CONT "$daemon" 2>/dev/null || true
    for _ in $(seq 50); do
        mountpoint -q "$work/mnt" || break
        fusermount -u -q "$work/mnt" 2>/dev/null || sleep 0.1
    done
    [ -n "$daemon" ] && wait "$daemon" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 0.5

truncate -s 8M "$work/fat.img"
mkfs.vfat -n STALLED "$work/fat.img" >/dev/null
mkdir "$work/mnt" "$work/start"
fusefat -f -o rw+ "$work/fat.img" "$work/mnt" >/dev/null 2>&1 &
daemon=$!
for _ in $(seq 100); do mountpoint -q "$work/mnt" && break; sleep 0.05; done
echo song > "$work/mnt/renamed.mp3"

# The journal of a batch cut short after renaming song.mp3, as the program leaves it.
home="$work/home"
journals="$home/.local/share/Kolvane/journals"
mkdir -p "$journals"
chmod 700 "$journals"
id=$(printf '%016d-%016x' "$(date +%s%3N)" "$RANDOM")
printf 'kolvane-rename-journal 1\nbatch %s\nstate running\nfolder %s\npairs 1\n?/song.mp3/renamed.mp3/\nend\n' \
    "$id" "$work/mnt" > "$journals/$id.journal"
printf '%s\n' "$id" > "$journals/$id.marks"
chmod 600 "$journals/$id.journal" "$journals/$id.marks"

kill -STOP "$daemon"
times=()
usableTimes=()
for run in $(seq "$runs"); do
    begin=$(date +%s%N)
    (cd "$work/start" && exec env HOME="$home" XDG_DATA_HOME="$home/.local/share" \
        XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        "$program" >/dev/null 2>&1) &
    started=$!
    # Looked for every 10 ms: xdotool's own --sync looks only every half second.
    shown=
    while [ $(( $(date +%s%N) - begin )) -lt 10000000000 ]; do
        if DISPLAY="$display" xdotool search --onlyvisible --name '^Kolvane' >/dev/null 2>&1; then
            shown=$(( ($(date +%s%N) - begin) / 1000000 ))
            break
        fi
        sleep 0.01
    done
    if [ -n "$shown" ]; then
        # Usable: F1 pressed at once opens the help window as soon as input is taken.
        window=$(DISPLAY="$display" xdotool search --onlyvisible --name '^Kolvane' | head -1)
        DISPLAY="$display" xdotool windowfocus "$window" key F1 2>/dev/null || true
        usable=
        while [ $(( $(date +%s%N) - begin )) -lt 10000000000 ]; do
            if DISPLAY="$display" xdotool search --onlyvisible --name '^Помощь$' >/dev/null 2>&1; then
                usable=$(( ($(date +%s%N) - begin) / 1000000 ))
                break
            fi
            sleep 0.01
        done
        echo "run $run: window shown after $shown ms, usable (F1 answered) after ${usable:-?} ms"
        times+=("$shown")
        usableTimes+=("${usable:-10000}")
    else
        echo "run $run: no window within 10 s"
        times+=(10000)
        usableTimes+=(10000)
    fi
    kill "$started" 2>/dev/null || true
    # A program held inside the stopped mount ends only once the daemon goes on.
    kill -CONT "$daemon"; wait "$started" 2>/dev/null || true; kill -STOP "$daemon"
    started=
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
echo "median over $runs runs: shown after $(median "${times[@]}") ms," \
    "usable after $(median "${usableTimes[@]}") ms"
