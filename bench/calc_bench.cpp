// The calculator's own hot paths on the headless screen: a typed heading's
// recalculation with the repaint of the fields it changes, and a full paint
// of the window. Run with bench/run.sh.
#include "app/nav_app.h"
#include "calc/course_edit.h"
#include "calc/nav_window.h"
#include "platform.h"
#include "platform/host/headless/headless.h"
#include "resources/program_resources.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

// The real calculator window, made and shown as the program makes it, with
// the queue pumped as its message loop would.
struct Calculator {
    TNavApp* app = nullptr;
    TNavWindow* window = nullptr;
    HWND top = 0;
    Calculator() {
        headless::Start();
        RegisterProgramResources();
        app = new TNavApp("O.R.V.E.K.", ProgramInstance(), 0, "", SW_SHOWNORMAL);
        app->InitInstance();
        window = static_cast<TNavWindow*>(app->MainWindow);
        top = window->HWindow;
        Pump();
    }
    ~Calculator() {
        delete app;
        Shutdown();
    }
    void Pump() { headless::Pump(top); }
    // Types a heading into True, selected whole as a click leaves it.
    void TypeTrue(const char* digits) {
        SetFocus(window->TrueEdit->HWindow);
        SendMessage(window->TrueEdit->HWindow, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        headless::Type(digits);
        Pump();
    }
};

const char* const Headings[] = {"123", "45", "300", "7"};

// From the Tab that leaves True to the moment Magnetic and Compass show
// their new headings on the screen.
void BM_RecalculationWithRepaint(benchmark::State& state) {
    Calculator calc;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        calc.TypeTrue(Headings[i++ % 4]);
        state.ResumeTiming();
        headless::Key(VK_TAB);
        calc.Pump();
    }
    // What was measured must have been the recalculation: Magnetic follows
    // True (Variation is 0).
    if (calc.window->TrueVal == 0 || calc.window->MagVal != calc.window->TrueVal)
        state.SkipWithError("the typed heading was not taken");
}
BENCHMARK(BM_RecalculationWithRepaint)->Unit(benchmark::kMicrosecond);

// The whole gesture: the digits typed, then Tab, each through the queue.
void BM_TypedHeadingWithTab(benchmark::State& state) {
    Calculator calc;
    int i = 0;
    for (auto _ : state) {
        calc.TypeTrue(Headings[i++ % 4]);
        headless::Key(VK_TAB);
        calc.Pump();
    }
}
BENCHMARK(BM_TypedHeadingWithTab)->Unit(benchmark::kMicrosecond);

// The window invalidated whole and painted again: steel, panel, lines,
// labels, fields, buttons and the picture.
void BM_FullPaint(benchmark::State& state) {
    Calculator calc;
    for (auto _ : state) {
        InvalidateRect(calc.top, nullptr, TRUE);
        calc.Pump();
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

} // namespace
