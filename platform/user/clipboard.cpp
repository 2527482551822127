// The clipboard: one open window at a time, data as global memory handles
// that belong to the clipboard once set. A host with a system clipboard
// offers other programs' text when the clipboard is opened and hears of ours
// when it is closed.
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
    std::string text;
    if (S().host->ExternalText(text)) {
        // Another program owns the clipboard now: its text replaces ours.
        Clear();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        if (auto p = static_cast<char*>(GlobalLock(h))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(h);
            c.data[CF_TEXT] = h;
        }
    }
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
        if (it != c.data.end() && TextOf(it->second, text))
            S().host->ClipboardChanged(&text);
        else
            S().host->ClipboardChanged(nullptr);
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = C();
    if (!c.open) return FALSE;
    Clear();
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = C();
    if (!c.open || format == 0) return 0;
    auto it = c.data.find(format);
    if (it != c.data.end() && it->second != data) FreeData(it->second);
    c.data[format] = data;
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = C();
    if (!c.open) return 0;
    auto it = c.data.find(format);
    return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = C();
    if (!c.open) {
        // Asked before opening: another program may own the clipboard now, and
        // then only its text is there.
        std::string text;
        if (S().host->ExternalText(text)) return format == CF_TEXT ? TRUE : FALSE;
    }
    return c.data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    return static_cast<int>(C().data.size());
}

HWND GetOpenClipboardWindow() {
    return C().open ? C().openBy : 0;
}
