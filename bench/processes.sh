#!/usr/bin/env bash
# Whole processes on a private Xvfb, the calculator beside its peers:
#   1. start-up to the first complete frame, each run on a fresh server with
#      the calculator, xcalc and a minimal Xlib program that maps a window and
#      fills it (in turns, so no one is always first); medians and ratios;
#   2. peak resident memory of the calculator and of xcalc, once each has
#      shown its window and seen the pointer move over it for a second;
#   3. processor time of the calculator and of xcalc idle for ten seconds,
#      and while the pointer moves over them (500 moves, 10 ms apart).
# Not a test; it prints its figures and how they were made.
#   bench/processes.sh [runs]        (5 runs by default)
# Builds the program (Release, in build-bench/) with the packages
# tools/deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
# Quiet time that counts as settled. It must stay below the caret's 500 ms
# blink, or the blink itself is taken for the picture still changing.
settle="${SETTLE_MS:-300}"

source "$root/tools/deps.sh"
ensure_packages bench

# The shared measuring tools sit beside the project root in a clean clone.
src=
for candidate in "${FIRSTFRAME_SRC:-}" "$root/../shared/tools/firstframe.c" /work/shared/tools/firstframe.c; do
    if [[ -n "$candidate" && -f "$candidate" ]]; then
        src="$candidate"
        break
    fi
done
[[ -n "$src" ]] || { echo "firstframe.c not found (set FIRSTFRAME_SRC)" >&2; exit 1; }

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target orvek >/dev/null
tools="$build/bench-tools"
mkdir -p "$tools"
cc -O2 "$src" -o "$tools/firstframe" -lX11 -lXdamage
cc -O2 "$root/bench/minimal_xlib.c" -o "$tools/minimal_xlib" -lX11

source "$root/tests/e2e/lib.sh"
# The calculator's profile goes to a scratch folder, not the user's.
export XDG_CONFIG_HOME="$work/config"

declare -A program=([orvek]="$build/orvek" [xcalc]="$(command -v xcalc)" [minimal]="$tools/minimal_xlib")
names=(orvek xcalc minimal)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)]; else printf "-" }'; }

echo "== First complete frame: $runs runs, each on a fresh Xvfb (800x600x24, no window manager)"
echo "   firstframe -s $settle: from the start of the process to the first grab equal to the settled picture"
for name in "${names[@]}"; do : >"$work/frame.$name"; done
for i in $(seq "$runs"); do
    start_xvfb 24
    line="run $i:"
    for k in 0 1 2; do
        name=${names[$(((i + k) % 3))]}
        out=$("$tools/firstframe" -t 8000 -s "$settle" -- ${program[$name]} 2>/dev/null | grep 'frame_ms=' || true)
        frame=$(sed -n 's/.*frame_ms=\([0-9.-]*\).*/\1/p' <<<"$out")
        [[ -n "$frame" && "$frame" != -* ]] && echo "$frame" >>"$work/frame.$name"
        line+="  $name ${frame:--} ms"
    done
    echo "$line"
    stop_xvfb
done
declare -A frame
for name in "${names[@]}"; do frame[$name]=$(median <"$work/frame.$name"); done
printf 'median: orvek %s ms, xcalc %s ms, minimal Xlib %s ms\n' "${frame[orvek]}" "${frame[xcalc]}" "${frame[minimal]}"
awk -v o="${frame[orvek]}" -v x="${frame[xcalc]}" -v m="${frame[minimal]}" 'BEGIN {
    if (m > 0 && x > 0) printf "ratios: orvek / minimal %.2f (goal <= 3), orvek / xcalc %.2f (goal < 1)\n", o / m, o / x }'

# CPU time of a process and its threads, in ms, from the scheduler's own
# nanosecond count (or clock ticks where that is missing).
cpu_ms() {
    local pid=$1 total=0 t
    if [[ -r /proc/$pid/schedstat ]]; then
        for t in /proc/"$pid"/task/*/schedstat; do
            total=$((total + $(cut -d' ' -f1 "$t")))
        done
        awk -v n="$total" 'BEGIN { printf "%.2f", n / 1e6 }'
    else
        awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) * 1000 / hz }' "/proc/$pid/stat"
    fi
}

# 500 pointer moves back and forth across the window, 10 ms apart, in one
# xdotool process.
sweep() {
    local wid=$1 args=() j x
    for j in $(seq 0 499); do
        x=$((5 + (j * 7) % 130))
        args+=(mousemove --window "$wid" "$x" $((10 + (j * 13) % 160)) sleep 0.01)
    done
    xdotool "${args[@]}"
}

echo
echo "== Peak memory and processor time (one fresh Xvfb per program)"
for name in orvek xcalc; do
    start_xvfb 24
    ${program[$name]} >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
    # xcalc does not name its process on its window; its class finds it.
    if [[ $name == xcalc ]]; then find=(--class XCalc); else find=(--pid "$app_pid"); fi
    wid=$(timeout 10 xdotool search --sync --onlyvisible "${find[@]}" 2>/dev/null | head -n 1 || true)
    [[ -n "$wid" ]] || fail "$name showed no window"
    sleep 1
    for j in $(seq 0 99); do echo "mousemove --window $wid $((j % 120 + 5)) $((j % 150 + 10)) sleep 0.01"; done |
        xdotool - >/dev/null 2>&1 || true
    sleep 0.5
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$app_pid/status")
    xdotool mousemove 790 590
    sleep 0.5
    before=$(cpu_ms "$app_pid")
    sleep 10
    after=$(cpu_ms "$app_pid")
    idle=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }')
    before=$(cpu_ms "$app_pid")
    t0=$(date +%s.%N)
    sweep "$wid"
    t1=$(date +%s.%N)
    after=$(cpu_ms "$app_pid")
    moving=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }')
    seconds=$(awk -v a="$t1" -v b="$t0" 'BEGIN { printf "%.1f", a - b }')
    printf '%-6s peak RSS %6d KiB   CPU idle 10 s: %6s ms   CPU during 500 moves (%s s): %6s ms\n' \
        "$name" "$hwm" "$idle" "$seconds" "$moving"
    echo "$hwm" >"$work/hwm.$name"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    stop_xvfb
done
awk -v o="$(cat "$work/hwm.orvek")" -v x="$(cat "$work/hwm.xcalc")" 'BEGIN {
    printf "peak RSS ratio: orvek / xcalc %.2f (goal <= 1)\n", o / x }'
