// A headless screen with one window for the records to act on behalf of, and
// helpers that put bytes on the clipboard and read its text back.
#pragma once

#include "interchange/records.h"
#include "support/headless_test.h"

#include <cstring>
#include <string>
#include <vector>

class RecordsTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = platform::ProgramInstance();
        wc.lpszClassName = "RecordsTestWindow";
        RegisterClass(&wc);
        window = Make();
        other = Make();
    }

    static HWND Make() {
        HWND h = CreateWindow("RecordsTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                              platform::ProgramInstance(), nullptr);
        EXPECT_NE(h, 0);
        return h;
    }

    // Puts size bytes of text as the clipboard's only content (no NUL is
    // added: a caller that wants one counts it in).
    void PutText(const void* bytes, size_t size) {
        ASSERT_TRUE(OpenClipboard(other));
        EmptyClipboard();
        PutFormat(CF_TEXT, bytes, size);
        CloseClipboard();
    }
    void PutText(const std::string& text) { PutText(text.c_str(), text.size() + 1); }

    static void PutFormat(UINT format, const void* bytes, size_t size) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
        std::memcpy(GlobalLock(h), bytes, size);
        GlobalUnlock(h);
        SetClipboardData(format, h);
    }

    // The clipboard's text, or "<none>".
    std::string Text() {
        EXPECT_TRUE(OpenClipboard(other));
        std::string text = "<none>";
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            auto p = static_cast<const char*>(GlobalLock(h));
            text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    }

    HWND window = 0, other = 0;
};
