#!/usr/bin/env bash
# A dense screen: at Xft.dpi 192 the window is twice the size and shows the
# same picture at twice the scale, pixel for pixel; the program still sees
# its own pixels (pointer positions and its window's place are divided
# back). ORVEK_SCALE overrides the choice.
#   scale.sh <e2e_probe> <e2e_wmdelete> <artifact folder>
set -u
probe=$1
wmdelete=$2
out=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo xprop import convert compare
mkdir -p "$out"

set_dpi() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"; }
close_probe() {
    "$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
    wait_exit "after WM_DELETE_WINDOW"
}

start_xvfb
set_dpi 96
start_app '^ORVEK probe$' "$probe" 100 80
[[ "$(client_geometry)" == "101 99 140 178" ]] || fail "at 96 dpi the client is $(client_geometry)"
import -window "$wid" "$out/scale1.png" || fail "screenshot"
close_probe

set_dpi 192
start_app '^ORVEK probe$' "$probe" 100 80
# Twice the size, and its frame's place twice as far from the corner.
[[ "$(client_geometry)" == "202 198 280 356" ]] || fail "at 192 dpi the client is $(client_geometry)"
import -window "$wid" "$out/scale2.png" || fail "screenshot"
convert "$out/scale1.png" -sample 200% "$out/scale1x2.png" || fail "convert"
differ=$(compare -metric AE "$out/scale1x2.png" "$out/scale2.png" null: 2>&1)
[[ "$differ" == 0 ]] || fail "the doubled picture differs in $differ pixels"

# The pointer in the program's own pixels, inside and outside the window.
expect_output "focus" "$wid" xdotool getwindowfocus
mark_output
xdotool key F2
expect_new_line "CAPTURE 1"
xdotool mousemove $((202 + 21)) $((198 + 31))
expect_new_line "MOVE 10 15 1"
xdotool mousemove $((202 - 9)) $((198 - 1))
expect_new_line "MOVE -5 -1 1"
xdotool click 1
expect_new_line "LUP -5 -1 0"
close_probe
grep -qx "RECT 100 80 242 278" "$work/stdout" || fail "its rectangle: $(grep RECT "$work/stdout")"

# An override wins over the screen's setting.
ORVEK_SCALE=3 start_app '^ORVEK probe$' "$probe" 10 10
[[ "$(client_geometry)" == "33 87 420 534" ]] || fail "with ORVEK_SCALE=3 the client is $(client_geometry)"
close_probe
echo "ok"
