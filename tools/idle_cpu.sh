#!/bin/bash
# What the machine costs the host while its programs wait: for each case the
# host CPU of pcrun's whole process tree as a share of one core, and its
# wake-ups a second (context switches of every thread, from
# /proc/PID/task/TID/status), over SECONDS of real time; and the delay from a
# key pressed in a window to the program's read of it.
#
#   tools/idle_cpu.sh [BUILD_DIR] [SECONDS]        (defaults: build, 20)
#
# Cases: pcdemo's text screen and the shell's menu headless; the intro
# scrolling (headless, real time); the shell's menu and an FLI animation in
# a window on Xvfb; and the key delay, from keys sent to that window through
# the XTest extension (python3 with ctypes) to the lines the machine writes
# to PCMACHINE_KEY_LOG when the program takes a key. The window cases need
# Xvfb and python3 and are left out without them. Exit status 1 when a
# figure misses its goal.
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
seconds=${2:-20}
settle=2
magazine=$build/magazine
pcrun=$magazine/pcrun
[ -x "$pcrun" ] || { echo "idle_cpu: no $pcrun (build first)" >&2; exit 2; }

work=$(mktemp -d /tmp/idle_cpu-XXXXXX)
xvfb_pid=""
run_pid=""
cleanup() {
    [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A magazine of its own for every run, and the keys that take the shell to
# its menu: no k00L font, no sound, Esc for the intro, a key for the
# self-displaying picture and one for the start-up picture.
cp -r "$magazine" "$work/mag"
printf 'nn{wait 300}{Esc}{wait 300}{Space}{wait 300}{Space}' > "$work/mag/to_menu.txt"

# The run's processes: pcrun and everything below it.
tree() {
    local pids=$1 frontier=$1 next p c
    while [ -n "$frontier" ]; do
        next=""
        for p in $frontier; do
            for c in $(cat /proc/$p/task/*/children 2>/dev/null); do next="$next $c"; done
        done
        pids="$pids $next"
        frontier=$next
    done
    echo $pids
}

# One line "PID NAME CPU_NS SWITCHES" for each of these processes, all
# threads: run time from schedstat, voluntary and involuntary context
# switches from status.
usage() {
    local p t v cpu sw
    for p in $1; do
        cpu=0
        sw=0
        for t in /proc/$p/task/*; do
            v=$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null) && cpu=$((cpu + ${v:-0}))
            v=$(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$t/status" 2>/dev/null) && sw=$((sw + ${v:-0}))
        done
        echo "$p $(cat /proc/$p/comm 2>/dev/null || echo gone) $cpu $sw"
    done
}

failed=0
# measure NAME GOAL_CPU GOAL_WAKEUPS: measures the run $run_pid; a line for
# the whole tree, and one with each process's share.
measure() {
    local name=$1 goal_cpu=$2 goal_wake=$3
    sleep "$settle"
    if ! kill -0 "$run_pid" 2>/dev/null; then
        printf '%-34s ended before it could be measured\n' "$name"
        failed=1
        return
    fi
    local t0 t1
    usage "$(tree "$run_pid")" > "$work/before"
    t0=$(date +%s%N)
    sleep "$seconds"
    usage "$(tree "$run_pid")" > "$work/after"  # a process that came on the way counts from 0
    t1=$(date +%s%N)
    awk -v name="$name" -v ns=$((t1 - t0)) -v gc="$goal_cpu" -v gw="$goal_wake" '
    NR == FNR { cpu0[$1] = $3; sw0[$1] = $4; next }
    {
        c = ($3 - cpu0[$1]) / ns * 100
        w = ($4 - sw0[$1]) / (ns / 1e9)
        cpu += c
        wake += w
        each = each sprintf("  %s %.3f %% %.1f/s", $2, c, w)
    }
    END {
        ok = (gc == "" || cpu < gc) && (gw == "" || wake < gw)
        goal = (gc == "" ? "" : "cpu < " gc " %") (gw == "" ? "" : ", wake-ups < " gw "/s")
        if (goal == "") goal = "no goal"
        printf "%-34s %7.3f %% of a core %8.1f wake-ups/s   (%s) %s\n", name, cpu, wake, goal, ok ? "ok" : "MISSED"
        printf "%-34s%s\n", "", each
        exit ok ? 0 : 1
    }' "$work/before" "$work/after" || failed=1
}

start() {
    (cd "$work/mag" && exec "$@" >/dev/null 2>&1) &
    run_pid=$!
}

stop() {
    kill "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
    run_pid=""
}

echo "over $seconds s each, after $settle s to settle; $(nproc) cores"
start "$pcrun" --headless PCDEMO.EXE
measure "pcdemo text screen, headless" 0.3 40
stop
start "$pcrun" --headless --keys to_menu.txt calshell
sleep 2
measure "shell menu, headless" 0.3 40
stop
start "$pcrun" --headless glomba.041
measure "intro scrolling, headless" 2 ""
stop

if ! command -v Xvfb >/dev/null; then
    echo "no Xvfb: the window cases are left out"
    exit $failed
fi
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display

export PCMACHINE_KEY_LOG=$work/keys.log
start "$pcrun" --no-sound --keys to_menu.txt calshell
sleep 2
measure "shell menu, window on Xvfb" 3 ""
if command -v python3 >/dev/null; then
    # Down and Up in turn, 40 times, a quarter second apart; the time of each
    # press on the monotonic clock, which the key log uses too.
    : > "$PCMACHINE_KEY_LOG"
    python3 - > "$work/sent.txt" <<'EOF'
import ctypes, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
xtst.XTestFakeMotionEvent(display, -1, 640, 512, 0)  # over the window, which then has the focus
x11.XFlush(display)
time.sleep(0.5)
keys = [x11.XKeysymToKeycode(display, 0xFF54), x11.XKeysymToKeycode(display, 0xFF52)]  # Down, Up
for i in range(40):
    key = keys[i % 2]
    sent = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    xtst.XTestFakeKeyEvent(display, key, 1, 0)
    x11.XFlush(display)
    print(sent)
    time.sleep(0.05)
    xtst.XTestFakeKeyEvent(display, key, 0, 0)
    x11.XFlush(display)
    time.sleep(0.2)
EOF
    sleep 0.5
    awk 'NR == FNR { sent[++n] = $1; next } { read[++m] = $1 }
    END {
        if (m != n) { printf "%-34s %d keys sent, %d read: cannot pair them\n", "key delay, window on Xvfb", n, m; exit 1 }
        for (i = 1; i <= n; i++) d[i] = (read[i] - sent[i]) / 1e6
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (d[j] < d[i]) { t = d[i]; d[i] = d[j]; d[j] = t }
        printf "%-34s median %.2f ms, 90th %.2f ms, max %.2f ms over %d keys (goal median < 2 ms) %s\n",
            "key delay, window on Xvfb", d[int((n + 1) / 2)], d[int(n * 0.9)], d[n], n, d[int((n + 1) / 2)] < 2 ? "ok" : "MISSED"
        exit d[int((n + 1) / 2)] < 2 ? 0 : 1
    }' "$work/sent.txt" "$PCMACHINE_KEY_LOG" || failed=1
else
    echo "no python3: the key delay is left out"
fi
stop
unset PCMACHINE_KEY_LOG

start "$pcrun" --no-sound GLOMBA.DAT SNOW.FLI
measure "FLI animation, window on Xvfb" "" ""
stop
exit $failed
