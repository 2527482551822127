// What a navigator waits on: repainting a calculator-sized window full of
// controls, a message round trip, a keystroke into a field, and filling the
// window with a pattern. Run with bench/run.sh.
#include "platform.h"
#include "platform/host/headless/headless.h"
#include "win16.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace platform;

// A 142 x 198 window with the calculator's fifteen children: five labels,
// seven fields and three buttons.
struct Calculator {
    HWND top = 0;
    HWND field = 0;
    Calculator() {
        headless::Start();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = ProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Bench";
        RegisterClass(&wc);
        top = CreateWindow("Bench", "O.R.V.E.K.", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 158, 205,
                           142, 198, 0, 0, ProgramInstance(), nullptr);
        for (int r = 0; r < 5; ++r)
            CreateWindow("STATIC", "Deviation:", WS_CHILD | WS_VISIBLE, 8, 9 + 20 * r, 70, 17, top,
                         55 + r, 0, nullptr);
        for (int r = 0; r < 7; ++r) {
            HWND e = CreateWindow("EDIT", "123\xB0", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT,
                                  78, 9 + 14 * r, 30, 17, top, 100 + r, 0, nullptr);
            if (!field) field = e;
        }
        for (int b = 0; b < 3; ++b)
            CreateWindow("BUTTON", "COPY", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 6 + 44 * b, 132, 40,
                         20, top, 60 + b, 0, nullptr);
        headless::Pump(top);
    }
    ~Calculator() { Shutdown(); }
};

void BM_RepaintWholeWindow(benchmark::State& state) {
    Calculator calc;
    for (auto _ : state) {
        InvalidateRect(calc.top, nullptr, TRUE);
        headless::Pump(calc.top);
    }
}
BENCHMARK(BM_RepaintWholeWindow);

void BM_SendMessageRoundTrip(benchmark::State& state) {
    Calculator calc;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(calc.field, WM_GETTEXTLENGTH, 0, 0));
}
BENCHMARK(BM_SendMessageRoundTrip);

void BM_KeystrokeIntoField(benchmark::State& state) {
    Calculator calc;
    SetFocus(calc.field);
    SendMessage(calc.field, EM_LIMITTEXT, 5, 0);
    headless::Pump(calc.top);
    for (auto _ : state) {
        SendMessage(calc.field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        headless::Key('7', '7');
        headless::Pump(calc.top);
    }
}
BENCHMARK(BM_KeystrokeIntoField);

void BM_PatternFillClientArea(benchmark::State& state) {
    Calculator calc;
    HBITMAP tile = CreateCompatibleBitmap(0, 8, 8);
    HBRUSH brush = CreatePatternBrush(tile);
    RECT c;
    GetClientRect(calc.top, &c);
    for (auto _ : state) {
        HDC dc = GetDC(calc.top);
        FillRect(dc, &c, brush);
        ReleaseDC(calc.top, dc);
    }
    DeleteObject(brush);
    DeleteObject(tile);
}
BENCHMARK(BM_PatternFillClientArea);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
