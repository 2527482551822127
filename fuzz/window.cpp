// Streams of clicks, keystrokes, typed characters, clipboard texts, About
// windows and activation changes into the calculator on the headless
// backend, run by the application's own message loop. Nothing may crash or
// hang it; at the end, with no field holding uncommitted text, the rows
// satisfy the chain's two relations, and once the window has closed every
// window, device context, pen, brush and bitmap is gone again.
//
// Input: events of three bytes each (kind, a, b); see Inject.
#include "calc/course_edit.h"
#include "calc/nav_edit.h"
#include "calc/nav_window.h"
#include "app/nav_app.h"
#include "fuzz/support/fuzz_check.h"
#include "platform.h"
#include "platform/host/headless/headless.h"
#include "resources/program_resources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace hl = platform::headless;

namespace {

// The profile the window reads and writes goes to a folder of our own.
void ConfigFolderOnce() {
    static std::string dir;
    if (!dir.empty()) return;
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    dir = std::string(base) + "/orvek-fuzz-XXXXXX";
    if (!mkdtemp(dir.data())) std::abort();
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    atexit([] { std::system(("rm -rf '" + dir + "'").c_str()); });
}

const int Keys[] = {VK_TAB,  VK_RETURN, VK_BACK,  VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME,
                    VK_END,  VK_ESCAPE, VK_SPACE, VK_UP,     VK_DOWN, VK_SHIFT, VK_CONTROL,
                    VK_MENU, VK_INSERT, VK_PRIOR, VK_NEXT,   VK_F1,   '0',      '5',
                    '9',     'E',       'W',      'C',       'V',     'X',      'A'};

TNavWindow* Main(TNavApp& app) {
    return static_cast<TNavWindow*>(app.MainWindow);
}

// A screen point from two bytes: over the calculator and a margin round it.
POINT Over(HWND main, uint8_t a, uint8_t b) {
    RECT r{};
    GetWindowRect(main, &r);
    int w = r.right - r.left + 40, h = r.bottom - r.top + 40;
    return {static_cast<int16_t>(r.left - 20 + a * w / 256),
            static_cast<int16_t>(r.top - 20 + b * h / 256)};
}

void PutClipboard(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (h) {
        std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

void Inject(TNavApp& app, uint8_t kind, uint8_t a, uint8_t b) {
    if (!Main(app) || !Main(app)->HWindow) return;
    HWND main = Main(app)->HWindow;
    POINT p = Over(main, a, b);
    switch (kind % 12) {
    case 0:
        hl::MouseMove(p.x, p.y);
        break;
    case 1:
        hl::MouseDown(1 + b % 3);
        break;
    case 2:
        hl::MouseUp(1 + b % 3);
        break;
    case 3:
        hl::Click(p.x, p.y);
        break;
    case 4:
        hl::Key(Keys[a % (sizeof Keys / sizeof *Keys)], b & 1 ? b : 0);
        break;
    case 5:
        hl::Type(std::string(1, static_cast<char>(a)));
        break;
    case 6:
        hl::Chord(b & 1 ? VK_CONTROL : VK_SHIFT, Keys[a % (sizeof Keys / sizeof *Keys)]);
        break;
    case 7: {
        // A record, a near miss or noise, as another program might leave it.
        static const char* const Texts[] = {
            "Course: ", "Course:", "course: ", "Vector: ", "Course: -", "Course: 99999999999", ""};
        std::string text = Texts[a % 7];
        text += std::to_string(b * 7 - 400);
        if (a & 0x80) text += static_cast<char>(b);
        PutClipboard(main, text);
        break;
    }
    case 8:
        hl::Activate(a & 1 ? main : 0);
        break;
    case 9: {
        // A whole drag: COPY or PASTE, then over a row and release there.
        RECT r{};
        GetWindowRect(main, &r);
        int top = r.top + 19; // below the caption
        hl::Click(r.left + 1 + (a & 1 ? 100 : 40), top + 116);
        hl::MouseMove(r.left + 60, top + 9 + (b % 6) * 20);
        hl::MouseDown(1);
        hl::MouseUp(1);
        break;
    }
    case 10: {
        RECT r{};
        GetWindowRect(main, &r);
        hl::Click(r.left + 1 + 30, r.top + 19 + 150); // the picture button
        break;
    }
    case 11: {
        // Close whatever other window is active (an About window).
        HWND active = GetActiveWindow();
        if (active && active != main) PostMessage(active, WM_CLOSE, 0, 0);
        break;
    }
    }
}

bool Uncommitted(TEdit* e) {
    return e->IsModified();
}

int Mod360(int v) {
    return ((v % 360) + 360) % 360;
}

// With no field holding typed text and no drag under way, the fields show
// the chain and the chain holds.
void CheckRows(TNavWindow& w) {
    TCourseEdit* heads[] = {w.TrueEdit, w.VarEdit, w.MagEdit, w.DevEdit, w.CompEdit};
    TNavEdit* sides[] = {w.VarSide, w.DevSide};
    for (TCourseEdit* e : heads)
        if (Uncommitted(e)) return;
    for (TNavEdit* e : sides)
        if (Uncommitted(e)) return;
    if (w.CopyMode || w.PasteMode) return;
    int shown[5];
    for (int i = 0; i < 5; ++i) {
        char text[16] = {};
        GetWindowText(heads[i]->HWindow, text, sizeof text);
        FUZZ_CHECK(std::strlen(text) == 4 && text[3] == '\xB0');
        shown[i] = std::atoi(text);
        FUZZ_CHECK(shown[i] >= 0 && shown[i] < 360);
    }
    int sign[2];
    for (int i = 0; i < 2; ++i) {
        char text[8] = {};
        GetWindowText(sides[i]->HWindow, text, sizeof text);
        FUZZ_CHECK(std::strcmp(text, "E") == 0 || std::strcmp(text, "W") == 0);
        sign[i] = text[0] == 'E' ? -1 : 1;
    }
    FUZZ_CHECK(shown[2] == Mod360(shown[0] + sign[0] * shown[1]));
    FUZZ_CHECK(shown[4] == Mod360(shown[2] + sign[1] * shown[3]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigFolderOnce();
    hl::Start();
    RegisterProgramResources();
    platform::LiveObjects start = platform::CountLiveObjects();
    {
        TNavApp app("O.R.V.E.K.", platform::ProgramInstance(), 0, "", SW_SHOWNORMAL);
        for (size_t i = 0; i + 3 <= size && i < 3 * 400; i += 3)
            hl::Script([&app, e = data + i] { Inject(app, e[0], e[1], e[2]); });
        hl::Script([&app] {
            if (auto* w = Main(app); w && w->HWindow) {
                CheckRows(*w);
                PostMessage(w->HWindow, WM_CLOSE, 0, 0);
            }
        });
        int status = app.Run();
        // Closed by the last step; -99 would mean the steps ran dry first.
        FUZZ_CHECK(status == 0);
    }
    // What the clipboard holds is its own, not a leak.
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
    platform::LiveObjects end = platform::CountLiveObjects();
    end.icons = start.icons; // icons stay cached by name for the run
    if (!(end == start))
        std::fprintf(stderr,
                     "live at start/end: pens %d/%d brushes %d/%d bitmaps %d/%d dcs %d/%d "
                     "fonts %d/%d globals %d/%d windows %d/%d\n",
                     start.pens, end.pens, start.brushes, end.brushes, start.bitmaps, end.bitmaps,
                     start.dcs, end.dcs, start.fonts, end.fonts, start.globals, end.globals,
                     start.windows, end.windows);
    FUZZ_CHECK(end == start);
    platform::Shutdown();
    return 0;
}
