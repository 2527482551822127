// The message box: a captioned popup of the platform's own windows (a STATIC
// per line of text and an OK button), modal to its owner, run by a message
// loop of its own until OK, Enter, Escape or the close box answers it.
#include "platform/user/state.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {
namespace {

constexpr const char* BoxClass = "#32770";
constexpr int Margin = 16;
constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 24;
constexpr int MaxLines = 24; // a runaway text still leaves the button on the screen

struct Box {
    HWND ok = 0;
    bool done = false;
    int answer = 0;
};

Box* BoxOf(HWND hwnd) {
    return static_cast<Box*>(GetWindowPtr(hwnd));
}

void Answer(HWND hwnd, int answer) {
    if (Box* b = BoxOf(hwnd); b && !b->done) {
        b->done = true;
        b->answer = answer;
    }
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // One button: whatever closes the box answers OK, as the classic box does.
        if (wParam == IDOK || wParam == IDCANCEL) Answer(hwnd, IDOK);
        return 0;
    case WM_CLOSE:
        Answer(hwnd, IDOK);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE)
            if (Box* b = BoxOf(hwnd); b && IsWindow(b->ok)) SetFocus(b->ok);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < MaxLines) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == text.npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == text.npos) break;
        start = end + 1;
    }
    return lines;
}

// Width of a text in the system font, and its line height.
int TextWidth(const std::string& s, int& lineHeight) {
    HDC dc = CreateCompatibleDC(0);
    if (!dc) return 8 * static_cast<int>(s.size());
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int w =
        LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(std::min<size_t>(s.size(), 0x7FFF))));
    TEXTMETRIC tm;
    if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) lineHeight = tm.tmHeight;
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return w;
}

HWND MakeBox(HWND owner, const std::string& text, const std::string& caption, Box& box) {
    constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::vector<std::string> lines = Lines(text);
    int lineHeight = 16;
    int textWidth = 0;
    for (const auto& l : lines) textWidth = std::max(textWidth, TextWidth(l, lineHeight));
    int captionWidth = TextWidth(caption, lineHeight);

    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    Insets in = FrameInsets(Style);
    int clientW = std::max({textWidth + 2 * Margin, ButtonWidth + 2 * Margin, captionWidth + 40});
    clientW = std::min(clientW, std::max(ButtonWidth + 2 * Margin, screenW - in.left - in.right));
    int textBottom = Margin + static_cast<int>(lines.size()) * lineHeight;
    int clientH = textBottom + Margin + ButtonHeight + Margin / 2;
    int outerW = clientW + in.left + in.right, outerH = clientH + in.top + in.bottom;

    // Over the middle of its owner, or of the screen; never off the screen.
    RECT area;
    SetRect(&area, 0, 0, screenW, screenH);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    int x = (area.left + area.right - outerW) / 2, y = (area.top + area.bottom - outerH) / 2;
    x = std::clamp(x, 0, std::max(0, screenW - outerW));
    y = std::clamp(y, 0, std::max(0, screenH - outerH));

    HINSTANCE system = 0;
    HWND hwnd = CreateWindow(BoxClass, caption.c_str(), Style, x, y, outerW, outerH, owner, 0,
                             system, nullptr);
    if (!hwnd) return 0;
    SetWindowPtr(hwnd, &box);
    int top = Margin;
    for (const auto& l : lines) {
        CreateWindow("STATIC", l.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, Margin, top,
                     clientW - 2 * Margin, lineHeight, hwnd, 0, system, nullptr);
        top += lineHeight;
    }
    box.ok = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                          (clientW - ButtonWidth) / 2, textBottom + Margin, ButtonWidth,
                          ButtonHeight, hwnd, static_cast<HMENU>(IDOK), system, nullptr);
    return hwnd;
}

} // namespace

void RegisterMessageBoxClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = BoxProc;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = BoxClass;
    RegisterClass(&wc);
}

const MessageBoxRecord& LastMessageBox() {
    return S().lastMessageBox;
}

} // namespace platform

using namespace platform;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    State& s = S();
    MessageBoxRecord& r = s.lastMessageBox;
    r.text = text ? text : "";
    r.caption = caption ? caption : "Error";
    r.type = type;
    ++r.count;
    if (int answer = s.host->AnswerMessageBox(owner, r.text, r.caption, type)) return answer;

    HWND ownerTop = W(owner) ? TopLevelOf(owner) : 0;
    Box box;
    // Copies: a message handled while the box waits may show another box.
    std::string shownText = r.text, shownCaption = r.caption;
    HWND hwnd = MakeBox(ownerTop, shownText, shownCaption, box);
    if (!hwnd) return 0;

    bool disabled = ownerTop && IsWindowEnabled(ownerTop);
    if (disabled) EnableWindow(ownerTop, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetActiveWindow(hwnd);
    if (IsWindow(box.ok)) SetFocus(box.ok);
    UpdateWindow(hwnd);

    MSG msg;
    while (!box.done && IsWindow(hwnd)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The program is ending: the box goes and the loop that owns the
            // quit message still gets it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (IsDialogMessage(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    // The owner comes back first, so that it takes the activation from the box.
    if (disabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (IsWindow(hwnd)) {
        SetWindowPtr(hwnd, nullptr);
        DestroyWindow(hwnd);
    }
    if (ownerTop && IsWindow(ownerTop) && IsWindowVisible(ownerTop) && !IsIconic(ownerTop))
        SetActiveWindow(ownerTop);
    return box.answer;
}
