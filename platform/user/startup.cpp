// Start-up and shutdown of the platform, and the small services beside the
// classic API (object counts, frame metrics, pointer tokens).
#include "platform/user/state.h"

#include "platform/controls/controls.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/resources.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {
State* g_state = nullptr;
} // namespace

State& S() {
    if (!g_state) throw std::logic_error("the platform is not started");
    return *g_state;
}

Wnd* W(HWND h) {
    if (!g_state || h == 0) return nullptr;
    auto it = g_state->windows.find(h);
    return it == g_state->windows.end() ? nullptr : it->second.get();
}

void Startup(std::unique_ptr<Host> host) {
    if (g_state) Shutdown();
    ResetHandles();
    g_state = new State;
    g_state->host = std::move(host);
    g_state->programInstance = AllocHandle(Kind::Instance, nullptr);
    InitGdi();
    RegisterSystemControls();
    RegisterMessageBoxClass();
}

void Shutdown() {
    if (!g_state) return;
    // No messages go out here: the objects behind the windows may be gone.
    // Everything is simply let go.
    ResetClipboard();
    ResetGlobalMemory();
    for (auto& [h, w] : g_state->windows) (void)h, w->surface.reset();
    ResetResources();
    ShutdownGdi();
    delete g_state;
    g_state = nullptr;
    ResetHandles();
}

bool IsStarted() {
    return g_state != nullptr;
}
Host& CurrentHost() {
    return *S().host;
}
HINSTANCE ProgramInstance() {
    return S().programInstance;
}

Insets FrameInsets(DWORD style) {
    Insets in;
    if (style & WS_CHILD) {
        if (style & (WS_BORDER | WS_DLGFRAME)) in = {1, 1, 1, 1};
        return in;
    }
    int b = 0;
    if (style & WS_THICKFRAME)
        b = 4;
    else if (style & (WS_BORDER | WS_DLGFRAME))
        b = 1;
    in = {b, b, b, b};
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += CaptionHeight;
    return in;
}

LiveObjects CountLiveObjects() {
    LiveObjects n;
    n.pens = CountHandles(Kind::Pen);
    n.brushes = CountHandles(Kind::Brush);
    n.bitmaps = CountHandles(Kind::Bitmap);
    n.dcs = CountHandles(Kind::DC);
    n.fonts = CountHandles(Kind::Font);
    n.icons = CountHandles(Kind::Icon);
    n.globals = CountHandles(Kind::Global);
    n.windows = CountHandles(Kind::Window);
    return n;
}

} // namespace platform

// ---------------------------------------------------------------- pointer tokens
namespace {
// Tokens live on a stack: SendMessage nests, so the last one made is the
// first one gone. The base keeps tokens clear of small numbers.
constexpr LPARAM TokenBase = 0x50000000;
std::vector<const void*>& Tokens() {
    static std::vector<const void*> tokens;
    return tokens;
}
} // namespace

PtrParam::PtrParam(const void* ptr) {
    Tokens().push_back(ptr);
    token_ = TokenBase + static_cast<LPARAM>(Tokens().size());
}

PtrParam::~PtrParam() {
    auto& t = Tokens();
    size_t index = static_cast<size_t>(token_ - TokenBase - 1);
    if (index < t.size()) t[index] = nullptr;
    while (!t.empty() && t.back() == nullptr) t.pop_back();
}

void* PtrFromParam(LPARAM token) {
    auto& t = Tokens();
    if (token <= TokenBase) return nullptr;
    size_t index = static_cast<size_t>(token - TokenBase - 1);
    return index < t.size() ? const_cast<void*>(t[index]) : nullptr;
}

// ---------------------------------------------------------------- rectangles
void SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return;
    r->left = static_cast<int16_t>(left);
    r->top = static_cast<int16_t>(top);
    r->right = static_cast<int16_t>(right);
    r->bottom = static_cast<int16_t>(bottom);
}

BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    RECT r;
    SetRect(&r, std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (IsRectEmpty(&r)) r = RECT{};
    *out = r;
    return !IsRectEmpty(&r);
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (IsRectEmpty(a)) {
        *out = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        RECT r;
        SetRect(&r, std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        *out = r;
    }
    return !IsRectEmpty(out);
}

void OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return;
    SetRect(r, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy);
}

void InflateRect(RECT* r, int dx, int dy) {
    if (!r) return;
    SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}
