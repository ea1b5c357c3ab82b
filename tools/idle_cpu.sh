#!/bin/sh
# How much host CPU a program takes while it waits in its polling loop:
# runs it under pcrun in real time, headless, with no keys, and measures the
# CPU time of pcrun and all its processes over a few seconds through
# /proc/<pid>/stat. The goal is under 2 % of one core (a naive busy loop
# takes 100 %).
#
#   tools/idle_cpu.sh [BUILD_DIR] [PROGRAM] [SECONDS]
#
# defaults: build, BUILD_DIR/demo/pcdemo (its text screen polls the keyboard
# and the clock without pause), 5. Exit status 1 when over the goal.
build=${1:-build}
program=${2:-$build/demo/pcdemo}
seconds=${3:-5}
pcrun=$build/pcrun
[ -x "$pcrun" ] || { echo "idle_cpu: no $pcrun (build first)" >&2; exit 2; }
[ -x "$program" ] || { echo "idle_cpu: no $program" >&2; exit 2; }

"$pcrun" --headless "$program" >/dev/null 2>&1 &
run=$!
trap 'kill $run 2>/dev/null' EXIT INT TERM

# The run's processes: pcrun and everything below it.
tree() {
    pids=$1
    frontier=$1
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

# User plus system time of these processes, in clock ticks.
ticks() {
    total=0
    for p in $1; do
        # Fields after the command name (which may hold blanks): utime is 14, stime 15.
        t=$(sed 's/^.*) //' /proc/$p/stat 2>/dev/null | awk '{print $12 + $13}')
        total=$((total + ${t:-0}))
    done
    echo $total
}

sleep 1  # let the program reach its loop
kill -0 $run 2>/dev/null || { echo "idle_cpu: $program ended before it could be measured" >&2; exit 2; }
pids=$(tree $run)
before=""
for p in $pids; do before="$before $(ticks $p)"; done
s0=$(date +%s%N)
sleep "$seconds"
after=""
for p in $pids; do after="$after $(ticks $p)"; done
s1=$(date +%s%N)
names=""
for p in $pids; do names="$names $(cat /proc/$p/comm 2>/dev/null || echo gone)"; done
kill $run 2>/dev/null
wait $run 2>/dev/null
trap - EXIT INT TERM

awk -v before="$before" -v after="$after" -v names="$names" -v hz="$(getconf CLK_TCK)" -v ns=$((s1 - s0)) 'BEGIN {
    n = split(before, b, " "); split(after, a, " "); split(names, m, " ")
    seconds = ns / 1e9
    total = 0
    for (i = 1; i <= n; i++) {
        pct = (a[i] - b[i]) / hz / seconds * 100
        total += pct
        printf "  %-12s %6.2f %% of one core\n", m[i], pct
    }
    printf "idle CPU of the whole run: %.2f %% of one core over %.1f s (goal: under 2 %%)\n", total, seconds
    exit total < 2 ? 0 : 1
}'
