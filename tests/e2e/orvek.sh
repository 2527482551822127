#!/usr/bin/env bash
# The calculator itself on a private Xvfb: where its window opens, the chain
# worked with the keyboard, COPY and PASTE through the desktop clipboard with
# the lit line on the screen, the position it keeps in its profile across
# runs, and the one line it gives without a display. Exit 77 (skipped) only
# without Xvfb.
#   orvek.sh <orvek> <e2e_wmdelete> <artifact folder> <e2e_orvek_headless>
set -u
orvek=$1
wmdelete=$2
out=$3
headless=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xclip xwininfo import convert compare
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
# The middle of a row's band for the drag: True 0..25, Variation 26..45,
# Magnetic 46..65, Deviation 66..85, Compass 86 and below.
band() { echo $((9 + 20 * ($1 - 1))); }
# COPY (or PASTE), the pointer over the row's band, a click there.
gesture() {
    click "$1" 116
    xdotool mousemove --window "$wid" 93 "$(band "$2")"
    sleep 0.1
    xdotool click 1
}
copy_row() { gesture 38 "$1"; }
paste_row() { gesture 103 "$1"; }
# The colour of a client pixel in a capture, as rrggbb.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6; }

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

copy_row 3
expect_output "COPY over Magnetic" "Course: 90" clipboard
copy_row 5
expect_output "COPY over Compass" "Course: 92" clipboard

# During a gesture the line under the pointer's row is lit red; after it
# the line is white over the window colour again.
click 38 116
xdotool mousemove --window "$wid" 93 "$(band 3)"
sleep 0.2
import -window "$wid" "$out/orvek-lit.png" || fail "capture during the gesture"
xdotool click 1
sleep 0.2
import -window "$wid" "$out/orvek-unlit.png" || fail "capture after the gesture"
for x in 9 70 134; do
    [[ $(pixel "$out/orvek-lit.png" $x 66) == ff0000 && $(pixel "$out/orvek-lit.png" $x 67) == ff0000 ]] ||
        fail "line under Magnetic not red at x=$x during the gesture"
    [[ $(pixel "$out/orvek-unlit.png" $x 66) == ffffff && $(pixel "$out/orvek-unlit.png" $x 67) == ffffff ]] ||
        fail "line under Magnetic not restored at x=$x"
done
[[ $(pixel "$out/orvek-unlit.png" 70 68) == 000000 ]] || fail "the line's black row was touched"
expect_output "COPY over Magnetic again" "Course: 90" clipboard

# Another program's record pasted into True, then copied back reduced.
set_clipboard 'Course: 400'
paste_row 1
copy_row 1
expect_output "True after pasting Course: 400" "Course: 40" clipboard
copy_row 3
expect_output "Magnetic after the paste" "Course: 30" clipboard

# Compass 95 typed over its selected text: Magnetic and True follow.
click 93 97
xdotool type --delay 20 '95'
xdotool key Tab
copy_row 3
expect_output "Magnetic after Compass 95" "Course: 93" clipboard
copy_row 1
expect_output "True after Compass 95" "Course: 103" clipboard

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
