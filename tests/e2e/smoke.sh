#!/usr/bin/env bash
# Drives e2e_smoke on a private Xvfb, as a user would: click, type, copy and
# paste through the desktop clipboard, press the button, close the window.
# Then the server is taken away under a running program, which must end
# plainly. Exit 77 (skipped) only when Xvfb is not installed.
# The screen depth (24 by default) picks the backend's pixel path: 24 is the
# direct one, 16 and 8 (a colour map) the general one.
#   smoke.sh <e2e_smoke> <e2e_wmdelete> <e2e_clipmanager> <artifact folder> [depth]
set -u
export LC_ALL=C # texts are compared byte for byte
smoke=$1
wmdelete=$2
clipmanager=$3
out=$4
depth=${5:-24}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xclip xwininfo xprop import convert compare
mkdir -p "$out"

start_xvfb "$depth"
start_app '^ORVEK smoke$' "$smoke"
echo "window $wid on $DISPLAY"

# The client area is where the platform put it: outer (100, 80) plus the
# frame's insets (1, 19); 240 x 160 outside is 238 x 140 inside.
geometry=$(client_geometry)
[[ "$geometry" == "101 99 238 140" ]] || fail "client area at $geometry"

# What the window tells a window manager: its title, that it closes by
# request, that it has a fixed size (no thick frame) and, from its style, may
# be moved, minimised and closed but neither resized nor maximised.
props=$(xprop -id "$wid")
for expected in 'WM_NAME(STRING) = "ORVEK smoke"' '_NET_WM_NAME(UTF8_STRING) = "ORVEK smoke"' \
    'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING' \
    'program specified minimum size: 238 by 140' 'program specified maximum size: 238 by 140' \
    'window gravity: Static' '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x1, 0x2c, 0x0, 0x0, 0x0'; do
    grep -qF "$expected" <<<"$props" || fail "no '$expected' among the window's properties: $props"
done

# Type into the edit and copy it out to another program.
xdotool mousemove --window "$wid" 50 20 click 1
xdotool type --delay 15 'Course: 123'
xdotool key shift+Home ctrl+c
expect_output "copy to the desktop" "Course: 123" clipboard

# Another program's text, with a degree sign, pasted over the selection.
set_clipboard $'Course: 245\xc2\xb0'
xdotool key shift+Home ctrl+v
# Copy it back: the degree sign went in as one Windows-1252 byte and comes
# out as UTF-8 again.
xdotool key shift+Home ctrl+c
expect_output "paste from the desktop" $'Course: 245\xc2\xb0' clipboard

# Old clients ask for Latin-1 (STRING), and may ask what we offer.
expect_output "Latin-1 for old clients" $'Course: 245\xb0' \
    timeout 5 xclip -o -selection clipboard -t STRING
targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS)
for target in TARGETS UTF8_STRING STRING TEXT; do
    grep -qx "$target" <<<"$targets" || fail "$target missing from the targets: $targets"
done

# A program whose text is Latin-1 says so in the reply's type (STRING), even
# when asked for UTF-8: its degree sign is one byte, not a broken sequence.
printf 'Course: 7\xb0' | xclip -selection clipboard -t STRING -i
xdotool key shift+Home ctrl+v shift+Home ctrl+c
expect_output "paste from a Latin-1 program" $'Course: 7\xc2\xb0' clipboard

import -window root "$out/smoke-$depth.png" || fail "screenshot"
echo "screenshot: $out/smoke-$depth.png"

# Unmapped and mapped again, the window has lost its pixels (it keeps no
# backing): the expose must bring the picture back. The first round takes the
# focus away too, which changes the picture; the second must give the same.
remap() {
    xdotool windowunmap --sync "$wid"
    xdotool windowmap --sync "$wid"
}
remap
sleep 0.3
import -window "$wid" "$work/before.png" || fail "window capture"
colours=$(convert "$work/before.png" -format %k info:)
((colours > 2)) || fail "the window shows $colours colours after an expose"
# The class background is the button face, light grey (192, 192, 192),
# whatever the depth makes of it.
face=$(convert "$work/before.png" -crop 1x1+225+120 -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:)
for channel in $face; do
    ((channel >= 180 && channel <= 205)) || fail "background pixel is ($face), not light grey"
done
remap
same_picture() {
    import -window "$wid" "$work/after.png" 2>/dev/null &&
        compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1
}
expect_output "picture after an expose" 0 same_picture

# Moved by someone else (a user with a window manager): the platform hears of
# it and tells the window its new client origin.
xdotool windowmove --sync "$wid" 200 150
expect_line "WM_MOVE 200 150"

# The button reports BN_CLICKED (0) with its id.
xdotool mousemove --window "$wid" 60 85 click 1
expect_line "WM_COMMAND 102 0"

# Escape reaches the dialog keys: IDCANCEL (2) with no control.
xdotool mousemove --window "$wid" 50 20 click 1
xdotool key Escape
expect_line "WM_COMMAND 2 0"

# Closing as a window manager asks: WM_DELETE_WINDOW ends the program with 0.
# What it last copied outlives it, handed to the clipboard manager.
"$clipmanager" >"$work/manager.out" 2>&1 &
expect_output "clipboard manager" ready head -n 1 "$work/manager.out"
xdotool mousemove --window "$wid" 50 20 click 1
xdotool key End shift+Home ctrl+c
expect_output "copy before closing" $'Course: 7\xc2\xb0' clipboard
"$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
wait_exit "after WM_DELETE_WINDOW"
[[ $status -eq 0 ]] || fail "exit code $status after closing"
expect_output "clipboard after the program ended" $'Course: 7\xc2\xb0' clipboard

# The server goes away under a running program: a message and exit 1, no crash.
start_app '^ORVEK smoke$' "$smoke"
stop_xvfb
wait_exit "without its server"
[[ $status -eq 1 ]] || fail "exit code $status when the server went away"
grep -q "lost the connection to the X server" "$work/stderr" || fail "no message when the server went away"

echo "ok"
