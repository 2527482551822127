#!/usr/bin/env bash
# The calculator itself on a private Xvfb: where its window opens, typing a
# heading, COPY and PASTE through the desktop clipboard, and the position it
# keeps in its profile across runs. Exit 77 (skipped) only without Xvfb.
#   orvek.sh <orvek> <e2e_wmdelete> <artifact folder>
set -u
orvek=$1
wmdelete=$2
out=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xclip xwininfo import
mkdir -p "$out"
# A profile of its own, never the user's.
export XDG_CONFIG_HOME="$work/config"
profile="$XDG_CONFIG_HOME/orvek/QUILLO.INI"
title='^O\.R\.V\.E\.K\.$'

start_xvfb
start_app "$title" "$orvek"

# No profile: the outer window at (158, 205), 142 x 198; the client area
# inside the 1-pixel border and the caption.
geometry=$(client_geometry)
[[ "$geometry" == "159 224 140 178" ]] || fail "client area at $geometry"

# Points in the client area: the True field, the middle of a row's band for
# the drag (Variation 26..45, Magnetic 46..65, Compass 86 and below), COPY, PASTE.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
drag_to_row() {
    click "$1" 116
    xdotool mousemove --window "$wid" 93 "$2"
    sleep 0.1
    xdotool click 1
}
copy_row() { drag_to_row 38 "$1"; }
paste_row() { drag_to_row 103 "$1"; }

# True 123 typed and left with Tab: Magnetic follows (no variation yet).
click 93 17
xdotool type --delay 20 '123'
xdotool key Tab
copy_row 55
expect_output "Magnetic after typing True" "Course: 123" clipboard

# Variation 10 W pasted from another program: Magnetic and Compass move on.
set_clipboard 'Course: 10'
paste_row 35
copy_row 95
expect_output "Compass after pasting Variation" "Course: 133" clipboard

import -window root "$out/orvek.png" || fail "screenshot"

# Moved by the user, closed: the outer position goes to the profile.
xdotool windowmove --sync "$wid" 300 250
sleep 0.2
"$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
wait_exit "after WM_DELETE_WINDOW"
[[ $status -eq 0 ]] || fail "exit code $status after closing"
[[ -f "$profile" ]] || fail "no profile written"
grep -qx '\[ORVEK\]' "$profile" && grep -qx 'x=299' "$profile" && grep -qx 'y=231' "$profile" ||
    fail "profile holds: $(cat "$profile")"

# The next run opens where the last one closed.
start_app "$title" "$orvek"
geometry=$(client_geometry)
[[ "$geometry" == "300 250 140 178" ]] || fail "reopened with the client area at $geometry"
"$wmdelete" "$wid"
wait_exit "after WM_DELETE_WINDOW"

echo "ok"
