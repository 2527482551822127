// The clipboard: one open window at a time, data as global memory handles
// that belong to the clipboard once set. On a desktop our data stands only
// while the desktop clipboard is ours: once another program takes it, only
// that program's text is there, fetched when it is wanted (at most once per
// open), as a format rendered on demand would be.
#include "platform/user/state.h"

#include "platform/kernel/handles.h"

#include <cstring>
#include <map>

namespace platform {
namespace {

struct Clipboard {
    bool open = false;
    HWND openBy = 0;
    bool changed = false;
    bool foreign = false; // another program's: data holds only its fetched text
    bool fetched = false; // its text was asked for during this open
    std::map<UINT, HANDLE> data;
};

Clipboard& C() {
    static Clipboard c;
    return c;
}

void FreeData(HANDLE h) {
    if (KindOf(h) == Kind::Global) GlobalFree(h);
}

void Clear() {
    for (auto& [f, h] : C().data) (void)f, FreeData(h);
    C().data.clear();
}

// The text of a CF_TEXT block, never read past the block or its first NUL.
bool TextOf(HANDLE h, std::string& out) {
    DWORD size = GlobalSize(h);
    auto p = static_cast<const char*>(GlobalLock(h));
    if (!p) return false;
    out.assign(p, strnlen(p, size));
    GlobalUnlock(h);
    return true;
}

// Catches up with the desktop: what we held is gone once another program
// (or nobody) holds the clipboard. Asks the holder nothing.
void Sync() {
    Clipboard& c = C();
    switch (S().host->ClipboardOwner()) {
    case Host::ClipboardHolder::Us:
        return;
    case Host::ClipboardHolder::OtherProgram:
        Clear();
        c.foreign = true;
        c.fetched = false;
        return;
    case Host::ClipboardHolder::Nobody:
        Clear();
        c.foreign = false;
        return;
    }
}

// Another program's text as a block of its own, ending at its first NUL
// whatever that program sent, and always NUL-terminated.
void FetchForeignText() {
    Clipboard& c = C();
    c.fetched = true;
    std::string text;
    if (!S().host->ExternalText(text)) return;
    size_t n = strnlen(text.data(), text.size());
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n + 1));
    auto p = static_cast<char*>(GlobalLock(h));
    if (!p) {
        if (h) GlobalFree(h);
        return;
    }
    std::memcpy(p, text.data(), n);
    p[n] = '\0';
    GlobalUnlock(h);
    c.data[CF_TEXT] = h;
}

} // namespace

void ResetClipboard() {
    C() = Clipboard{};
}

// A window that dies with the clipboard open leaves it closed, contents kept.
void ClipboardWindowDestroyed(HWND h) {
    if (C().open && C().openBy == h) CloseClipboard();
}

} // namespace platform

using namespace platform;

BOOL OpenClipboard(HWND hwnd) {
    Clipboard& c = C();
    if (c.open) return c.openBy == hwnd && hwnd != 0 ? TRUE : FALSE;
    c.open = true;
    c.openBy = hwnd;
    c.changed = false;
    Sync();
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = C();
    if (!c.open) return FALSE;
    c.open = false;
    c.openBy = 0;
    if (c.changed) {
        c.changed = false;
        std::string text;
        auto it = c.data.find(CF_TEXT);
        bool hasText = it != c.data.end() && TextOf(it->second, text);
        S().host->ClipboardChanged(!c.data.empty(), hasText ? &text : nullptr);
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = C();
    if (!c.open) return FALSE;
    // Taking the clipboard over: another program's text is not wanted, so
    // it is never asked for.
    Clear();
    c.foreign = false;
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = C();
    if (!c.open || format == 0) return 0;
    c.foreign = false;
    auto it = c.data.find(format);
    if (it != c.data.end() && it->second != data) FreeData(it->second);
    c.data[format] = data;
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = C();
    if (!c.open) return 0;
    if (c.foreign && format == CF_TEXT && !c.fetched) FetchForeignText();
    auto it = c.data.find(format);
    return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = C();
    if (!c.open) Sync();
    // Another program's clipboard offers text only, and whether it really
    // does is learnt by fetching it, which waits for that program: until
    // then its text counts as there.
    if (c.foreign && !c.fetched) return format == CF_TEXT ? TRUE : FALSE;
    return c.data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    if (C().foreign && !C().fetched) return 1; // its text, not fetched yet
    return static_cast<int>(C().data.size());
}

HWND GetOpenClipboardWindow() {
    return C().open ? C().openBy : 0;
}
