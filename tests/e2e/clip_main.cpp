// A probe of the desktop clipboard for the end-to-end test: one window with
// an edit over coloured bands, driven by function keys. Each key does what a
// program does with the clipboard and says on stdout what came of it:
//   F1  paste: "TOOK <ms>", then "PASTE <length> <terminated 0|1>" or
//       "PASTE none"; the text goes to <folder>/paste.bin
//   F2  copy "COPIED" as a program does (open, empty, set, close): "COPY"
//   F3  copy a big text, <folder>/big.txt's bytes: "BIG <length>"
//   F4  paste again and again while text is said to be there: "WAITING",
//       then "WAITED <count>"
//   F5  the edit's text: "EDIT <text>"
// At the end it says how long shutting down took: "SHUTDOWN <ms>".
//   usage: e2e_clip <folder>
#include "tests/e2e/desktop_program.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_folder;
HWND g_edit = 0;

void Say(const std::string& line) {
    printf("%s\n", line.c_str());
    fflush(stdout);
}

long long MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// The block as a reader sees it, checked: its text ends at a NUL inside it.
void Paste(HWND hwnd) {
    auto start = std::chrono::steady_clock::now();
    if (!OpenClipboard(hwnd)) return Say("PASTE busy");
    HANDLE h = IsClipboardFormatAvailable(CF_TEXT) ? GetClipboardData(CF_TEXT) : 0;
    Say("TOOK " + std::to_string(MsSince(start)));
    if (!h) {
        CloseClipboard();
        return Say("PASTE none");
    }
    DWORD size = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    CloseClipboard();
    size_t length = strnlen(p, size);
    bool terminated = length < size;
    if (FILE* f = fopen((g_folder + "/paste.bin").c_str(), "wb")) {
        fwrite(p, 1, length, f);
        fclose(f);
    }
    GlobalUnlock(h);
    Say("PASTE " + std::to_string(length) + " " + (terminated ? "1" : "0"));
}

bool Copy(HWND hwnd, const std::string& text) {
    if (!OpenClipboard(hwnd)) return false;
    if (IsClipboardFormatAvailable(CF_TEXT)) EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (char* p = static_cast<char*>(GlobalLock(h))) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
    return true;
}

std::string ReadFile(const std::string& path) {
    std::string out;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

void Command(HWND hwnd, int vk) {
    switch (vk) {
    case VK_F1:
        Paste(hwnd);
        break;
    case VK_F1 + 1:
        if (Copy(hwnd, "COPIED")) Say("COPY");
        break;
    case VK_F1 + 2: {
        std::string big = ReadFile(g_folder + "/big.txt");
        if (Copy(hwnd, big)) Say("BIG " + std::to_string(big.size()));
        break;
    }
    case VK_F1 + 3: {
        // No message loop runs in here: only the waits keep the window painted.
        Say("WAITING");
        int count = 0;
        while (count < 100 && OpenClipboard(hwnd)) {
            bool there = IsClipboardFormatAvailable(CF_TEXT);
            if (there) GetClipboardData(CF_TEXT);
            CloseClipboard();
            if (!there) break;
            ++count;
        }
        Say("WAITED " + std::to_string(count));
        break;
    }
    case VK_F1 + 4: {
        char text[256] = {};
        GetWindowText(g_edit, text, sizeof text);
        Say(std::string("EDIT ") + text);
        break;
    }
    default:
        break;
    }
}

LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        COLORREF bands[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(230, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            HBRUSH b = CreateSolidBrush(bands[i]);
            RECT r;
            SetRect(&r, 0, 40 + i * 25, 200, 65 + i * 25);
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    g_folder = argc > 1 ? argv[1] : ".";
    HINSTANCE instance = StartOnDesktop("e2e_clip");
    RegisterTestClass(instance, "OrvekClipProbe", ProbeProc, COLOR_WINDOW);

    HWND main =
        CreateWindow("OrvekClipProbe", "ORVEK clip", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100,
                     80, 202, 160, 0, 0, instance, nullptr);
    g_edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 180,
                          22, main, static_cast<HMENU>(100), instance, nullptr);
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    SetFocus(g_edit);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam >= VK_F1 && msg.wParam <= VK_F1 + 4) {
            Command(main, msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    auto start = std::chrono::steady_clock::now();
    platform::Shutdown();
    Say("SHUTDOWN " + std::to_string(MsSince(start)));
    return msg.wParam;
}
