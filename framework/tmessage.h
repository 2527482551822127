// The message record that every response receives.
#pragma once

#include "win16.h"

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "LP.Lo and LP.Hi overlay the long parameter's halves");

struct TMessage {
    HWND Receiver = 0;
    UINT Message = 0;
    WPARAM WParam = 0;
    // The long parameter, readable whole or as its two 16-bit halves (the
    // control handle and notification code of WM_COMMAND, x and y of a mouse
    // message).
    union {
        LPARAM LParam = 0;
        struct {
            WORD Lo;
            WORD Hi;
        } LP;
    };
    LRESULT Result = 0;

    TMessage() = default;
    TMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam)
        : Receiver(receiver), Message(message), WParam(wParam), LParam(lParam) {}
};
