#!/usr/bin/env bash
# The calculator on a private Xvfb with profile files it did not write:
# binary, 50 MB, one 100,000-character line, duplicate sections, no final
# newline, read-only, a directory in the file's place. Each time it starts
# (at the defaults where nothing can be read) and closes with exit 0, and
# what the file held is still there. Then two calculators closing at the
# same moment leave one whole file. Exit 77 (skipped) only without Xvfb.
#   orvek_profiles.sh <orvek> <e2e_wmdelete>
set -u
orvek=$1
wmdelete=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo
export LC_ALL=C
export XDG_CONFIG_HOME="$work/config"
folder="$XDG_CONFIG_HOME/orvek"
profile="$folder/QUILLO.INI"
title='^O\.R\.V\.E\.K\.$'
defaults="159 224 140 178" # the outer window at (158, 205)
stored="301 269 140 178"   # at (300, 250)

fresh() {
    rm -rf "$folder"
    mkdir -p "$folder"
}

# run_once <case> <expected client geometry>: starts, checks the place,
# closes the window as a window manager would and expects exit 0.
run_once() {
    start_app "$title" "$orvek"
    local geometry
    geometry=$(client_geometry)
    [[ "$geometry" == "$2" ]] || fail "$1: client area at $geometry, expected $2"
    "$wmdelete" "$wid" || fail "$1: could not send WM_DELETE_WINDOW"
    wait_exit "$1"
    [[ $status -eq 0 ]] || fail "$1: exit code $status"
}

# The file begins with everything it held before and now holds the position.
kept_and_written() {
    local size
    size=$(stat -c %s "$work/before")
    cmp -s -n "$size" "$work/before" "$profile" || fail "$1: the old content was not kept"
    grep -aqx 'x=158' "$profile" && grep -aqx 'y=205' "$profile" ||
        fail "$1: no position written"
}

start_xvfb

fresh
head -c 65536 /dev/urandom | tr -d '[' >"$profile" # no section can start by chance
cp "$profile" "$work/before"
run_once binary "$defaults"
kept_and_written binary

fresh
head -c 100000 /dev/zero | tr '\0' 'k' >"$profile"
cp "$profile" "$work/before"
run_once "one long line" "$defaults"
kept_and_written "one long line"

# 50 MB: the head is read, the file is never rewritten.
fresh
{
    printf '[ORVEK]\nx=300\ny=250\n'
    head -c 50000000 /dev/zero | tr '\0' ';'
} >"$profile"
cp "$profile" "$work/before"
start_app "$title" "$orvek"
[[ $(client_geometry) == "$stored" ]] || fail "50 MB: client area at $(client_geometry)"
xdotool windowmove --sync "$wid" 100 100
"$wmdelete" "$wid"
wait_exit "50 MB"
[[ $status -eq 0 ]] || fail "50 MB: exit code $status"
cmp -s "$work/before" "$profile" || fail "50 MB: the file was changed"

fresh
printf '[ORVEK]\nx=300\ny=250\n[Other]\nk=v\n[orvek]\nx=1\ny=2\n' >"$profile"
cp "$profile" "$work/before"
run_once "duplicate sections" "$stored"
cmp -s "$work/before" "$profile" || fail "duplicate sections: now $(cat "$profile")"

fresh
printf '[Other]\r\nk=v\r\n[ORVEK]\r\nx=300\r\ny=250' >"$profile"
run_once "no final newline" "$stored"
# The rewritten last line ends as the file's lines do.
printf '[Other]\r\nk=v\r\n[ORVEK]\r\nx=300\r\ny=250\r\n' >"$work/expected"
cmp -s "$work/expected" "$profile" || fail "no final newline: now $(od -c "$profile" | head)"

fresh
printf '[ORVEK]\nx=300\ny=250\n' >"$profile"
chmod 0444 "$profile"
cp "$profile" "$work/before"
start_app "$title" "$orvek"
[[ $(client_geometry) == "$stored" ]] || fail "read-only: client area at $(client_geometry)"
xdotool windowmove --sync "$wid" 100 100
"$wmdelete" "$wid"
wait_exit "read-only"
[[ $status -eq 0 ]] || fail "read-only: exit code $status"
cmp -s "$work/before" "$profile" || fail "read-only: the file was changed"
[[ $(stat -c %a "$profile") == 444 ]] || fail "read-only: mode now $(stat -c %a "$profile")"

fresh
mkdir "$profile"
echo mine >"$profile/keep"
run_once "directory in the file's place" "$defaults"
[[ -d "$profile" && "$(cat "$profile/keep")" == mine ]] || fail "directory: its content changed"

# Two calculators, moved apart, closed at the same moment: one whole file
# with the other sections kept and each key from one of them.
fresh
printf '; mine\n[Other]\nkeep=1\n' >"$profile"
"$orvek" >"$work/a.log" 2>&1 &
pid_a=$!
"$orvek" >"$work/b.log" 2>&1 &
pid_b=$!
wids=()
for _ in $(seq 150); do
    mapfile -t wids < <(xdotool search --onlyvisible --name "$title" 2>/dev/null)
    ((${#wids[@]} >= 2)) && break
    sleep 0.1
done
((${#wids[@]} == 2)) || fail "two calculators: ${#wids[@]} windows appeared"
xdotool windowmove --sync "${wids[0]}" 10 20
xdotool windowmove --sync "${wids[1]}" 400 300
sleep 0.2
"$wmdelete" "${wids[0]}" &
close_a=$!
"$wmdelete" "${wids[1]}" &
close_b=$!
wait "$close_a" "$close_b"
app_pid=$pid_a
wait_exit "first of two"
[[ $status -eq 0 ]] || fail "first of two: exit code $status"
app_pid=$pid_b
wait_exit "second of two"
[[ $status -eq 0 ]] || fail "second of two: exit code $status"
printf '; mine\n[Other]\nkeep=1\n\n[ORVEK]\n' >"$work/expected"
cmp -s -n "$(stat -c %s "$work/expected")" "$work/expected" "$profile" ||
    fail "two calculators: $(cat "$profile")"
[[ $(grep -c '^\[ORVEK\]$' "$profile") -eq 1 ]] || fail "two calculators: $(cat "$profile")"
grep -Eqx 'x=(9|399)' "$profile" && grep -Eqx 'y=(1|281)' "$profile" ||
    fail "two calculators: $(cat "$profile")"
[[ $(ls -A "$folder") == QUILLO.INI ]] || fail "left in the folder: $(ls -A "$folder")"

echo "ok"
