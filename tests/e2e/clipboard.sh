#!/usr/bin/env bash
# The desktop clipboard against other programs on a private Xvfb: owners that
# refuse, never answer or exit; big texts sent in pieces (INCR) both ways;
# hostile texts; a clipboard manager that never answers at exit. The probe
# (e2e_clip) says on stdout what each function key gave it.
#   clipboard.sh <e2e_clip> <e2e_clipowner> <e2e_wmdelete> <artifact folder>
set -u
export LC_ALL=C # texts are compared byte for byte
probe=$1
owner=$2
wmdelete=$3
out=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xclip xwininfo import compare
mkdir -p "$out"
owner_pid=

start_xvfb
start_app '^ORVEK clip$' "$probe" "$work"
echo "window $wid on $DISPLAY"
xdotool mousemove --window "$wid" 50 20 click 1

# ask <key> <word>: presses the key and sets $reply to the probe's next line
# starting with the word.
ask() {
    local key=$1 word=$2 before
    before=$(grep -c "^$word" "$work/stdout")
    xdotool key "$key"
    for _ in $(seq 100); do
        if (($(grep -c "^$word" "$work/stdout") > before)); then
            reply=$(grep "^$word" "$work/stdout" | tail -n 1)
            return 0
        fi
        sleep 0.05
    done
    fail "no answer to $key"
}

# start_owner <mode>: another program takes the clipboard (or the manager's place).
start_owner() {
    "$owner" "$1" >"$work/owner.log" 2>&1 &
    owner_pid=$!
    expect_output "clipboard owner ($1)" ready head -n 1 "$work/owner.log"
}
stop_owner() {
    [[ -n "$owner_pid" ]] && kill "$owner_pid" 2>/dev/null && wait "$owner_pid" 2>/dev/null
    owner_pid=
}
requests() { grep -c '^request' "$work/owner.log"; }

# "OLD" copied from the edit; another program takes the clipboard and offers
# no text; Ctrl+V must not bring "OLD" back.
for mode in refuse silent exit; do
    xdotool key End shift+Home BackSpace
    xdotool type OLD
    xdotool key shift+Home ctrl+c
    expect_output "copy before $mode" OLD clipboard
    start_owner "$mode"
    [[ $mode == exit ]] && wait "$owner_pid"
    xdotool key End ctrl+v
    ask F5 EDIT
    [[ "$reply" == "EDIT OLD" ]] || fail "owner that does '$mode': the edit holds '${reply#EDIT }'"
    ask F1 PASTE
    [[ "$reply" == "PASTE none" ]] || fail "owner that does '$mode': $reply"
    stop_owner
done

# A copy only empties and writes: it asks a silent owner nothing. A paste
# asks it once.
start_owner silent
ask F2 COPY
(($(requests) == 0)) || fail "a copy asked the owner: $(cat "$work/owner.log")"
expect_output "copy over a silent owner" COPIED clipboard
stop_owner
start_owner silent
ask F1 PASTE
[[ "$reply" == "PASTE none" ]] || fail "paste from a silent owner: $reply"
(($(requests) == 1)) || fail "a paste asked $(requests) times: $(cat "$work/owner.log")"

# While a paste waits on it, the window keeps its picture: uncovered (mapped
# again, with no backing) during the wait, it shows what it showed before.
import -window "$wid" "$work/before.png" || fail "window capture"
ask F4 WAITING
xdotool windowunmap --sync "$wid"
xdotool windowmap --sync "$wid"
sleep 0.5
import -window "$wid" "$work/during.png" || fail "window capture while waiting"
grep -q '^WAITED' "$work/stdout" && fail "the waits ended before the window was looked at"
diff=$(compare -metric AE "$work/before.png" "$work/during.png" null: 2>&1)
[[ "$diff" == 0 ]] || {
    cp "$work/during.png" "$out/clipboard-during-wait.png"
    fail "the window lost its picture while waiting ($diff pixels differ)"
}
stop_owner
# The owner is gone: no text is said to be there any more, and the waits end.
expect_output "the end of the waits" 1 grep -c '^WAITED' "$work/stdout"
xdotool mousemove --window "$wid" 50 20 click 1 # the focus went with the unmap

# Texts sent in pieces: 2 MB arrives whole and xclip, done, answers the next
# request; 16 MiB arrives cut at 4 MiB, and xclip still finishes.
yes 'Course: 123 and then some more text to fill the line' | head -c 2097152 >"$work/2m.txt"
xclip -selection clipboard -i "$work/2m.txt"
ask F1 PASTE
[[ "$reply" == "PASTE 2097152 1" ]] || fail "2 MB text: $reply"
cmp -s "$work/paste.bin" "$work/2m.txt" || fail "2 MB text arrived changed"
timeout 10 xclip -o -selection clipboard | cmp -s - "$work/2m.txt" ||
    fail "xclip did not answer after the 2 MB transfer"
yes 'abcdefghijklmnopqrstuvwxyz0123456789' | head -c 16777216 >"$work/16m.txt"
xclip -selection clipboard -i "$work/16m.txt"
ask F1 PASTE
[[ "$reply" == "PASTE 4194304 1" ]] || fail "16 MiB text: $reply"
head -c 4194304 "$work/16m.txt" | cmp -s - "$work/paste.bin" || fail "16 MiB text: the kept part changed"
[[ $(timeout 20 xclip -o -selection clipboard | wc -c) == 16777216 ]] ||
    fail "xclip did not answer after the 16 MiB transfer"

# Hostile texts: binary bytes (NULs, broken UTF-8), no terminator, a first
# word of 100,000 characters. Each arrives NUL-terminated, and the window lives on.
head -c 65536 /dev/urandom >"$work/binary"
xclip -selection clipboard -t UTF8_STRING -i "$work/binary"
ask F1 PASTE
[[ "$reply" =~ ^PASTE\ [0-9]+\ 1$ ]] || fail "binary text: $reply"
(($(tr -dc '\000' <"$work/paste.bin" | wc -c) == 0)) || fail "a NUL inside the pasted text"
printf 'Course: 45' | xclip -selection clipboard -i
ask F1 PASTE
[[ "$reply" == "PASTE 10 1" && $(cat "$work/paste.bin") == "Course: 45" ]] || fail "plain text: $reply"
{ head -c 100000 /dev/zero | tr '\0' x; printf ' 1'; } >"$work/word.txt"
xclip -selection clipboard -i "$work/word.txt"
ask F1 PASTE
[[ "$reply" == "PASTE 100002 1" ]] || fail "a long first word: $reply"
cmp -s "$work/paste.bin" "$work/word.txt" || fail "a long first word arrived changed"

# Our own big text goes out in pieces, more than one X request could carry.
yes 'Variation: 10 E and a line of our own' | head -c 20971520 >"$work/big.txt"
ask F3 BIG
[[ "$reply" == "BIG 20971520" ]] || fail "big copy: $reply"
timeout 20 xclip -o -selection clipboard | cmp -s - "$work/big.txt" || fail "our big text did not arrive whole"

# A clipboard manager that never answers holds up the exit only briefly.
start_owner manager
ask F2 COPY
"$wmdelete" "$wid" || fail "could not send WM_DELETE_WINDOW"
start=$(date +%s%N)
wait_exit "with a silent clipboard manager"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "exit with a silent clipboard manager took $elapsed ms"
[[ $status -eq 0 ]] || fail "exit code $status"
((elapsed < 1500)) || fail "a silent clipboard manager held up the exit for $elapsed ms"
stop_owner

echo "ok"
