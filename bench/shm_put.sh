#!/usr/bin/env bash
# Whether shared memory (MIT-SHM) would make presenting faster: times a
# picture sent through the socket and through shared memory on a private
# Xvfb, at the sizes the program sends (the calculator's whole client area,
# the smoke window's, a field, the caret). Not a test; it prints figures.
#   bench/shm_put.sh [count]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count="${1:-500}"
build="$root/build-bench"
mkdir -p "$build"
cc -O2 "$root/bench/shm_put.c" -o "$build/shm_put" -lX11 -lXext

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
for size in "140 178" "238 140" "198 20" "1 16"; do
    # shellcheck disable=SC2086
    "$build/shm_put" $size "$count"
done
