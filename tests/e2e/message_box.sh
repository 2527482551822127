#!/usr/bin/env bash
# The message box on the desktop: a real window with its caption, text and an
# OK button, transient for its owner, which takes no input meanwhile; Enter
# and Escape each close one.
#   message_box.sh <e2e_smoke> <e2e_wmdelete> <artifact folder>
set -u
export LC_ALL=C
smoke=$1
wmdelete=$2
out=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo xprop import convert openbox
mkdir -p "$out"

start_xvfb 24
start_app '^ORVEK smoke$' "$smoke" box

# find_box: sets $box to the box's window once it is shown and has the focus.
find_box() {
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORVEK box$' | head -n 1)
    [[ -n "$box" ]] || fail "no message box appeared"
    for _ in $(seq 50); do
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$box" ]] && return 0
        sleep 0.1
    done
    fail "the message box did not get the focus"
}

find_box
transient=$(xprop -id "$box" WM_TRANSIENT_FOR)
[[ "$transient" == *"$(printf '0x%x' "$wid")"* ]] || fail "box not transient for its owner: $transient"
sleep 0.2
import -window "$box" "$out/message-box.png" || fail "box capture"
colours=$(convert "$out/message-box.png" -format %k info:)
((colours > 2)) || fail "the box shows $colours colours: no text or button drawn"

# The owner is disabled: its button does nothing while the box waits.
xdotool mousemove --window "$wid" 60 85 click 1
sleep 0.3
grep -q "WM_COMMAND 102" "$work/stdout" && fail "the owner took a click while the box was up"

xdotool windowfocus --sync "$box" key Return
expect_line "MessageBox 1"
find_box
xdotool key Escape
for _ in $(seq 50); do
    (($(grep -c '^MessageBox 1$' "$work/stdout") == 2)) && break
    sleep 0.1
done
(($(grep -c '^MessageBox 1$' "$work/stdout") == 2)) || fail "Escape did not close the second box"
sleep 0.2
[[ -z "$(xdotool search --onlyvisible --name '^ORVEK box$')" ]] || fail "a box is still shown"

# Answered, the owner takes input again.
xdotool mousemove --window "$wid" 60 85 click 1
expect_line "WM_COMMAND 102 0"

"$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
wait_exit "after WM_DELETE_WINDOW"
[[ $status -eq 0 ]] || fail "exit code $status after closing"

# Under a window manager, a click on the waiting owner gives it the focus for
# a moment; the owner hands it on to its box.
start_openbox
start_app '^ORVEK smoke$' "$smoke" box
find_box
xdotool mousemove --window "$wid" 60 85 click 1
sleep 0.3
find_box
grep -q "WM_COMMAND 102" "$work/stdout" && fail "the owner took a click under the window manager"
xdotool key Return
expect_line "MessageBox 1"
find_box
xdotool key Escape
"$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
wait_exit "after WM_DELETE_WINDOW under the window manager"
echo "ok"
