// A parent window that records what its controls tell it, on a fresh
// headless screen, with a few helpers for driving the controls.
#pragma once

#include "support/headless_test.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// One WM_COMMAND as the parent got it: the raw wParam as id, the sender's handle from the low word
// of lParam and the notification code from the high word. The defaulted == lets tests compare
// notes, or vectors of them, whole.
struct Note {
    WPARAM id;
    HWND from;
    WORD code;
    bool operator==(const Note&) const = default;
};

// Every WM_COMMAND the parent receives is appended to notes and then handed to onCommand. The
// class-wide ParentProc finds the running fixture through current_, which SetUp sets and TearDown
// clears, so a command that arrives while no fixture is running goes to DefWindowProc.
class ControlsTest : public HeadlessTest {
  protected:
    static constexpr int ParentX = 20, ParentY = 30;

    void SetUp() override {
        HeadlessTest::SetUp();
        // Set before the parent is created, so ParentProc can record from the parent's first
        // message on.
        current_ = this;
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = platform::ProgramInstance();
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        // The +1 is the Windows convention for naming a system colour as a class brush, so the
        // parent is filled with COLOR_WINDOW, the colour the label test expects beside its text.
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ControlsTestParent";
        RegisterClass(&wc);
        parent =
            CreateWindow("ControlsTestParent", "Parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                         ParentX, ParentY, 320, 200, 0, 0, platform::ProgramInstance(), nullptr);
        // A fatal failure in SetUp keeps gtest from running the test body.
        ASSERT_NE(parent, 0);
        // Handles what creating and showing the parent queued, so tests start with no pending
        // messages.
        platform::headless::Pump();
    }
    void TearDown() override {
        current_ = nullptr;
        HeadlessTest::TearDown();
    }

    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        // A child's control id travels in the HMENU slot; it is the wParam the parent later sees
        // in each note. EXPECT_NE is non-fatal, so a failed creation still hands 0 back to the
        // test.
        HWND h16 = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                static_cast<HMENU>(id), platform::ProgramInstance(), nullptr);
        EXPECT_NE(h16, 0);
        return h16;
    }

    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static std::pair<int, int> Sel(HWND edit) {
        // EM_GETSEL packs the start in the low word and the end in the high word, so all of "defg"
        // selected reads as (0, 4).
        LRESULT r = SendMessage(edit, EM_GETSEL, 0, 0);
        return {LOWORD(r), HIWORD(r)};
    }
    static void SetSel(HWND edit, int start, int end) {
        // Both positions are cut to 16 bits and packed into lParam, start low and end high.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    static void SetText(HWND hwnd, const char* text) { SetWindowText(hwnd, text); }

    // A point of a control's client area on the screen.
    static POINT Screen(HWND hwnd, int x, int y) {
        POINT p;
        // Narrowed to 16 bits first, so coordinates beyond -32768..32767 wrap; ClientToScreen then
        // adds the control's client origin.
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void ClickAt(HWND hwnd, int x, int y) {
        POINT p = Screen(hwnd, x, y);
        platform::headless::Click(p.x, p.y);
        platform::headless::Pump();
    }
    static void MoveTo(HWND hwnd, int x, int y) {
        POINT p = Screen(hwnd, x, y);
        platform::headless::MouseMove(p.x, p.y);
        platform::headless::Pump();
    }
    // The colour of a control's pixel, read from the parent's surface.
    COLORREF Pixel(HWND control, int x, int y) {
        POINT p = Screen(control, x, y);
        // Pixels are read off the parent's surface, so the screen point is brought into the
        // parent's client coordinates; the borderless label made at (8, 9) has its point (0, 16)
        // at (8, 25).
        ScreenToClient(parent, &p);
        return platform::headless::ClientPixel(parent, p.x, p.y);
    }
    // Walks the whole client area through Pixel and counts exact matches; the 70 by 17 label costs
    // 1190 reads.
    int CountColor(HWND control, COLORREF color) {
        RECT rc;
        GetClientRect(control, &rc);
        int n = 0;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) n += Pixel(control, x, y) == color;
        return n;
    }
    static int TextWidth(HWND hwnd, const std::string& text) {
        HDC dc = GetDC(hwnd);
        // Measured with SYSTEM_FONT selected into the control's own DC; the previous object goes
        // back in before the DC is released.
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        // GetTextExtent returns the width in the low word and the height in the high word.
        int w = LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        return w;
    }

    std::vector<WORD> Codes(HWND from) const {
        std::vector<WORD> out;
        for (const Note& n : notes)
            if (n.from == from) out.push_back(n.code);
        return out;
    }

    static void PutClipboard(const void* bytes, size_t size) {
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        // Once SetClipboardData takes it, the memory belongs to the clipboard, so it is not freed
        // here.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
        ASSERT_NE(mem, 0);
        std::memcpy(GlobalLock(mem), bytes, size);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
        CloseClipboard();
    }
    static void PutClipboard(const std::string& text) {
        // The size includes the terminating NUL that CF_TEXT text carries.
        PutClipboard(text.c_str(), text.size() + 1);
    }
    static std::string ClipboardText() {
        std::string out;
        // "<busy>" when the clipboard cannot be opened; an empty string when it holds no CF_TEXT.
        if (!OpenClipboard(0)) return "<busy>";
        if (HANDLE mem = GetClipboardData(CF_TEXT)) {
            const char* p = static_cast<const char*>(GlobalLock(mem));
            // Bounded by the block size, so text with no terminator ends at the block's end.
            out.assign(p, strnlen(p, GlobalSize(mem)));
            GlobalUnlock(mem);
        }
        CloseClipboard();
        return out;
    }

    HWND parent = 0;
    // Tests clear it after their setup so only the notes caused by the step under test remain.
    std::vector<Note> notes;
    // Runs inside the parent's WM_COMMAND, after the note is taken.
    std::function<void(const Note&)> onCommand;

  private:
    static LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Recorded commands return 0 and never reach DefWindowProc. The note is stored before
        // onCommand runs, so any command the handler sets off is noted after it.
        if (msg == WM_COMMAND && current_) {
            Note n{wParam, LOWORD(lParam), HIWORD(lParam)};
            current_->notes.push_back(n);
            if (current_->onCommand) current_->onCommand(n);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // One pointer for the whole program: only one fixture at a time receives commands.
    static inline ControlsTest* current_ = nullptr;
};
