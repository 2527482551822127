#!/usr/bin/env bash
# Times how long the program takes to show its first complete frame on a
# private Xvfb: from start to the window being mapped (map_ms) and to its
# final pixels (frame_ms). Not a test; it prints figures.
#   bench/firstframe.sh [runs]
# Times build/orvek's counterpart in build-bench/ when the program exists,
# else the end-to-end smoke program. Needs the packages tools/test installs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
# Quiet time that counts as settled. It must stay below the caret's 500 ms
# blink, or the blink itself is taken for the picture still changing.
settle="${SETTLE_MS:-300}"
build="$root/build-bench"

src=
for candidate in "${FIRSTFRAME_SRC:-}" "$root/../shared/tools/firstframe.c" /work/shared/tools/firstframe.c; do
    if [[ -n "$candidate" && -f "$candidate" ]]; then
        src="$candidate"
        break
    fi
done
[[ -n "$src" ]] || { echo "firstframe.c not found (set FIRSTFRAME_SRC)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=ON >/dev/null
cmake --build "$build" -j 2 >/dev/null
cc -O2 "$src" -o "$build/firstframe" -lX11 -lXdamage

if [[ -x "$build/orvek" ]]; then
    program="$build/orvek"
else
    program="$build/tests/e2e/e2e_smoke"
fi
echo "program: ${program#$root/}, $runs runs, each on a fresh Xvfb"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# The program's profile goes to a scratch folder, not the user's.
export XDG_CONFIG_HOME="$work/config"

frames=()
for i in $(seq "$runs"); do
    : >"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
    # The program's own output is not ours to print.
    line=$("$build/firstframe" -t 8000 -s "$settle" -- "$program" | grep 'map_ms=' || true)
    echo "run $i: $line"
    frame=$(sed -n 's/.*frame_ms=\([0-9.-]*\).*/\1/p' <<<"$line")
    [[ -n "$frame" && "$frame" != -* ]] && frames+=("$frame")
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
done

if ((${#frames[@]})); then
    printf '%s\n' "${frames[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        printf "frame_ms: min %.1f  median %.1f  max %.1f  (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
else
    echo "no run showed a complete frame"
    exit 1
fi
