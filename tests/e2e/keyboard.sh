#!/usr/bin/env bash
# Typing on a German keyboard layout: the degree sign from its own key, a
# dead accent composed with a letter, and a fast run of text all arrive as
# their Windows-1252 bytes, in order, none lost. The program runs in the C
# locale, whose compose table is empty, to show that composing still works.
#   keyboard.sh <e2e_probe>
set -u
probe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool xwininfo setxkbmap

start_xvfb
setxkbmap -layout de || fail "setxkbmap"
LC_ALL=C start_app '^ORVEK probe$' "$probe"
expect_output "focus" "$wid" xdotool getwindowfocus

chars() { tail -n +$((output_mark + 1)) "$work/stdout" | awk '$1 == "CHAR" { printf "%s ", $2 }'; }
# xdotool reads its text as UTF-8.
type_text() { LC_ALL=C.UTF-8 xdotool type --delay "$1" "$2"; }

mark_output
type_text 20 '°'
expect_output "degree sign" "B0 " chars

mark_output
LC_ALL=C.UTF-8 xdotool key dead_acute e dead_circumflex a
expect_output "composed letters" "E9 E2 " chars

mark_output
type_text 20 'äöüß'
expect_output "umlauts" "E4 F6 FC DF " chars

mark_output
text='Course 270 and Speed 12.5, Kurs 090 West'
type_text 0 "$text"
expected=$(printf '%s' "$text" | od -An -tx1 -v | tr 'a-f' 'A-F' | tr -s ' \n' ' ' | sed 's/^ //')
expect_output "fast typing" "$expected" chars
echo "ok"
