#!/usr/bin/env bash
# Without a display the program says so on stderr and fails; it never crashes.
set -u
prog=$1
err=$(env -u DISPLAY "$prog" 2>&1 >/dev/null)
status=$?
if [[ $status -eq 0 || $status -gt 125 ]]; then
    echo "FAIL: expected a plain failure without DISPLAY, got exit $status"
    exit 1
fi
if [[ "$err" != *"cannot open the X display"* ]]; then
    echo "FAIL: no plain message on stderr, got: $err"
    exit 1
fi
# A display that does not exist fails the same way.
err=$(DISPLAY=:9999 "$prog" 2>&1 >/dev/null)
status=$?
if [[ $status -eq 0 || $status -gt 125 || "$err" != *'cannot open the X display ":9999"'* ]]; then
    echo "FAIL: DISPLAY=:9999 gave exit $status and: $err"
    exit 1
fi
echo "ok: $err"
