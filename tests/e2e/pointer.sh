#!/usr/bin/env bash
# Pointer capture on the real desktop, without and with a window manager: a
# captured window hears of moves and clicks anywhere on the screen, in its own
# client coordinates (above it a negative y, left of it a negative x); a
# release ends the capture, and so does a grab the desktop takes away.
#   pointer.sh <e2e_probe>
set -u
probe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo xprop openbox

# The probe at outer (400, 80); its client origin on the screen is read back.
check_capture() {
    local label=$1
    start_app '^ORVEK probe$' "$probe" 400 80
    expect_output "$label: focus" "$wid" xdotool getwindowfocus
    read -r cx cy _ < <(client_geometry)
    mark_output
    xdotool key F2
    expect_new_line "CAPTURE 1"
    # Far outside, below and right of the window.
    xdotool mousemove 600 500
    expect_new_line "MOVE $((600 - cx)) $((500 - cy)) 1"
    # In the caption bar: a negative y.
    xdotool mousemove $((cx + 20)) $((cy - 8))
    expect_new_line "MOVE 20 -8 1"
    # 300 pixels to its left at the height of the second row.
    xdotool mousemove $((cx - 300)) $((cy + 30))
    expect_new_line "MOVE -300 30 1"
    # A click outside comes to us, and its release ends the capture.
    xdotool mousemove 700 550 click 1
    expect_new_line "LDOWN $((700 - cx)) $((550 - cy)) 1"
    expect_new_line "LUP $((700 - cx)) $((550 - cy)) 0"
    xdotool mousemove 650 520
    xdotool mousemove $((cx + 10)) $((cy + 11))
    expect_new_line "MOVE 10 11 0"
    expect_no_line "MOVE $((650 - cx)) $((520 - cy)) .*"
}

start_xvfb
check_capture "no window manager"
# A grab the server ends (the window unmapped under it) ends the capture.
mark_output
xdotool key F2
expect_new_line "CAPTURE 1"
xdotool windowunmap --sync "$wid"
xdotool windowmap --sync "$wid"
wait_viewable "$wid"
xdotool mousemove $((cx + 12)) $((cy + 13))
expect_new_line "MOVE 12 13 0"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=

start_openbox
check_capture "openbox"
# Minimised by the window manager while captured: the capture is gone.
mark_output
xdotool key F2
expect_new_line "CAPTURE 1"
xdotool windowminimize --sync "$wid"
mark_output
xdotool windowactivate --sync "$wid"
wait_viewable "$wid"
# The window manager may still hold the pointer for its restore animation:
# moves until one arrives, and none of them captured.
for step in $(seq 30); do
    xdotool mousemove $((cx + 14 + step)) $((cy + 15))
    tail -n +$((output_mark + 1)) "$work/stdout" | grep -q '^MOVE' && break
    sleep 0.1
done
expect_new_line "MOVE [0-9]* 15 0"
expect_no_new_line "MOVE .* 1"
kill "$wm_pid" 2>/dev/null
echo "ok"
