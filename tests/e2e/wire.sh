#!/usr/bin/env bash
# What the smoke window sends to the X server as pictures: its first picture
# once (not before it is shown and again when it is exposed), and, while the
# caret blinks, the caret's column rather than the whole field.
#   wire.sh <e2e_smoke> <put_image_count.so>
set -u
smoke=$1
counter=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools xdotool
export PUT_IMAGE_LOG="$work/put_image"
picture=$((238 * 140 * 4)) # the client area, 32 bits a pixel
field=$((198 * 20 * 4))    # the edit's client area

start_xvfb 24
LD_PRELOAD="$counter" start_app '^ORVEK smoke$' "$smoke"
sleep 1.2
first=$(cat "$PUT_IMAGE_LOG" 2>/dev/null || echo 0)
# One whole picture, and the field painted again on taking the focus.
((first >= picture)) || fail "the first picture was not sent: $first bytes"
((first < picture + 3 * field)) || fail "$first bytes of pictures at start: the picture went twice"
sleep 2
idle=$(($(cat "$PUT_IMAGE_LOG") - first))
# A blink is a 1 x 16 column, 64 bytes and the request: a few of them.
((idle < 2000)) || fail "$idle bytes of pictures in 2 s of blinking: the whole field went"
echo "start $first bytes, 2 s of blinking $idle bytes"
echo "ok"
