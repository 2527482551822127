#!/usr/bin/env bash
# The calculator itself on a private Xvfb: where its window opens, the chain
# worked with the keyboard, the position it keeps in its profile across
# runs, and the one line it gives without a display. Exit 77 (skipped) only
# without Xvfb.
#   orvek.sh <orvek> <e2e_wmdelete> <artifact folder> <e2e_orvek_headless>
set -u
orvek=$1
wmdelete=$2
out=$3
headless=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xclip xwininfo import compare
export LC_ALL=C
mkdir -p "$out"
# A profile of its own, never the user's.
export XDG_CONFIG_HOME="$work/config"
profile="$XDG_CONFIG_HOME/orvek/QUILLO.INI"
title='^O\.R\.V\.E\.K\.$'

# Without a display: one line on stderr and a plain failure.
err=$(env -u DISPLAY "$orvek" 2>&1 >/dev/null)
status=$?
[[ $status -ne 0 && $status -lt 126 ]] || fail "exit $status without a display"
[[ "$err" == "orvek: "*"cannot open the X display"* && $(printf '%s\n' "$err" | wc -l) -eq 1 ]] ||
    fail "without a display it said: $err"

start_xvfb
start_app "$title" "$orvek"

# No profile: the outer window at (158, 205), 142 x 198; the client area
# inside the 1-pixel border and the caption.
geometry=$(client_geometry)
[[ "$geometry" == "159 224 140 178" ]] || fail "client area at $geometry"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# A row's field read through the desktop clipboard: a click selects its
# whole text, Ctrl+C copies it (the degree sign arrives as UTF-8).
field() {
    click 93 "$1"
    xdotool key ctrl+c
}
degrees() { printf '%s\xc2\xb0' "$1"; }

# The focus starts on True. Variation 10 E, Deviation 2 W, then True 100,
# with Tab and Enter only; Shift+Tab from True leaves it for PASTE.
xdotool key Tab
xdotool type --delay 20 '10'
xdotool key Tab
xdotool type 'e'
xdotool key Tab Tab
xdotool type '2'
xdotool key Tab Tab Return
xdotool type --delay 20 '100'
xdotool key shift+Tab
sleep 0.2
import -window "$wid" "$out/orvek-chain.png" || fail "window capture"
# The same rasteriser drew the headless capture of the same keys: any pixel
# that differs went wrong on its way to the screen.
"$headless" "$out/orvek-chain-headless.png" || fail "the headless run failed"
differ=$(compare -metric AE "$out/orvek-chain.png" "$out/orvek-chain-headless.png" null: 2>&1)
[[ "$differ" == 0 ]] || fail "$differ pixels differ from the headless capture"

field 57
expect_output "Magnetic" "$(degrees 090)" clipboard
field 97
expect_output "Compass" "$(degrees 092)" clipboard
# Compass 95 typed over its selected text: Magnetic and True follow.
xdotool type --delay 20 '95'
xdotool key Tab
field 57
expect_output "Magnetic after Compass 95" "$(degrees 093)" clipboard
field 17
expect_output "True after Compass 95" "$(degrees 103)" clipboard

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

# The next run opens where the last one closed; moved partly off the
# screen it keeps -20, which reads back as 0.
start_app "$title" "$orvek"
geometry=$(client_geometry)
[[ "$geometry" == "300 250 140 178" ]] || fail "reopened with the client area at $geometry"
xdotool windowmove --sync "$wid" -19 59
sleep 0.2
"$wmdelete" "$wid"
wait_exit "after WM_DELETE_WINDOW"
grep -qx 'x=-20' "$profile" && grep -qx 'y=40' "$profile" ||
    fail "profile after moving off the left edge: $(cat "$profile")"
start_app "$title" "$orvek"
geometry=$(client_geometry)
[[ "$geometry" == "1 59 140 178" ]] || fail "reopened after -20 with the client area at $geometry"
"$wmdelete" "$wid"
wait_exit "after WM_DELETE_WINDOW"

echo "ok"
