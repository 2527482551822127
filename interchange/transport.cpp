// The two clipboard calls beneath the records.
#include "interchange/records.h"

#include <cstring>

void NavCopy(HWND window, const char* text) {
    if (!text) return;
    if (!OpenClipboard(window)) return;
    // The block is made and filled before anything on the clipboard is
    // touched, so running out of memory never loses the text it held.
    DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        CloseClipboard();
        return;
    }
    std::memcpy(p, text, size);
    GlobalUnlock(block);
    // Only a text on the clipboard makes way; other formats stay beside ours.
    if (IsClipboardFormatAvailable(CF_TEXT)) EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

HANDLE NavPaste(HWND window) {
    if (!OpenClipboard(window)) return static_cast<HANDLE>(window);
    HANDLE text = 0;
    if (IsClipboardFormatAvailable(CF_TEXT)) text = GetClipboardData(CF_TEXT);
    CloseClipboard();
    return text ? text : static_cast<HANDLE>(window);
}
