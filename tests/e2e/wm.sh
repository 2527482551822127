#!/usr/bin/env bash
# e2e_smoke under a real window manager (openbox), which reparents the
# window, draws its frame and sends the requests a desktop user makes: where
# the window opens, activation, moving, minimising and restoring, another
# program taking the focus, closing from the frame's key binding.
#   wm.sh <e2e_smoke> <artifact folder>
set -u
smoke=$1
out=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo xprop import openbox
mkdir -p "$out"

start_xvfb
start_openbox

start_app '^ORVEK smoke$' "$smoke"
# The frame goes where the platform put the outer window, (100, 80), and the
# client area sits inside the frame the window manager drew.
read -r fl _ ft _ < <(xprop -id "$wid" _NET_FRAME_EXTENTS | awk -F'= ' '{ gsub(",", ""); print $2 }')
[[ -n "$ft" ]] || fail "no _NET_FRAME_EXTENTS"
geometry=$(client_geometry)
[[ "$geometry" == "$((100 + fl)) $((80 + ft)) 238 140" ]] || fail "client area at $geometry"
expect_output "active window" "$wid" xdotool getactivewindow

# Moved by another program: the platform's outer window follows the frame,
# and its client area lies inside it by the platform's own metrics.
xdotool windowmove --sync "$wid" 300 200
expect_line "WM_MOVE $((300 - fl + 1)) $((200 - ft + 19))"

xdotool windowminimize --sync "$wid"
expect_line "WM_SIZE 1 .*"
xdotool windowactivate --sync "$wid"
expect_line "WM_SIZE 0 238 140"
expect_output "place after restoring" "300 200 238 140" client_geometry

import -window root "$out/wm.png" || fail "screenshot"

# Another program takes the activation: the focused edit is told it lost the
# focus (EN_KILLFOCUS, 512), as the platform does when the application goes inactive.
first_wid=$wid
"$smoke" >"$work/second.stdout" 2>&1 &
second_pid=$!
for _ in $(seq 50); do
    n=$(xdotool search --onlyvisible --name '^ORVEK smoke$' | wc -l)
    ((n >= 2)) && break
    sleep 0.1
done
second_wid=$(xdotool search --onlyvisible --name '^ORVEK smoke$' | grep -vx "$first_wid" | head -n 1)
[[ -n "$second_wid" ]] || fail "the second window did not appear"
xdotool windowactivate --sync "$second_wid"
for _ in $(seq 50); do
    grep -qx "WM_COMMAND 100 512" "$work/stdout" && break
    sleep 0.1
done
grep -qx "WM_COMMAND 100 512" "$work/stdout" || fail "the first window's edit kept the focus"
kill "$second_pid"

# Closed through the window manager's own binding (Alt+F4): WM_DELETE_WINDOW.
xdotool windowactivate --sync "$first_wid"
xdotool key --window "$first_wid" alt+F4
wait_exit "after Alt+F4"
[[ $status -eq 0 ]] || fail "exit code $status after closing"
kill "$wm_pid" 2>/dev/null
echo "ok"
