// Every record reader on arbitrary clipboard text, and every writer's record
// read back by its reader. Text from another program may be of any length,
// lack its NUL or hold binary bytes; reading it never changes the clipboard.
//
// Input: a mode byte, then
//   mode & 1 == 0: the clipboard's text (mode & 2: without a terminating NUL;
//                  mode & 4: an empty clipboard; mode & 8: a block of size 0)
//   mode & 1 == 1: a course (2 bytes) and two reals (8 bytes each) written
//                  by each writer and read back by its reader
#include "fuzz/support/fuzz_check.h"
#include "interchange/records.h"
#include "platform.h"
#include "platform/host/headless/headless.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

HWND g_window = 0;

void StartOnce() {
    if (g_window) return;
    platform::headless::Start();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = platform::ProgramInstance();
    wc.lpszClassName = "FuzzRecords";
    RegisterClass(&wc);
    g_window = CreateWindow("FuzzRecords", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                            platform::ProgramInstance(), nullptr);
    FUZZ_CHECK(g_window != 0);
}

void Put(const uint8_t* bytes, size_t size, bool withNul, bool empty, bool zeroBlock) {
    FUZZ_CHECK(OpenClipboard(g_window));
    EmptyClipboard();
    if (!empty) {
        size_t blockSize = zeroBlock ? 0 : size + (withNul ? 1 : 0);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(blockSize));
        if (h && blockSize) {
            auto* p = static_cast<uint8_t*>(GlobalLock(h));
            if (size) std::memcpy(p, bytes, size);
            if (withNul) p[size] = 0;
            GlobalUnlock(h);
        }
        if (h) SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

// The clipboard's text block as bytes, to show that reading left it alone.
std::string Snapshot() {
    FUZZ_CHECK(OpenClipboard(g_window));
    std::string s = "<none>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        auto* p = static_cast<const char*>(GlobalLock(h));
        s = p ? std::string(p, GlobalSize(h)) : "<unlockable>";
        GlobalUnlock(h);
    }
    CloseClipboard();
    return s;
}

void ReadEveryKind() {
    double a = 1.5, b = -2.5;
    int16_t c = 77;
    PastePosition(g_window, &a, &b);
    PasteTime(g_window, &a);
    PasteVector(g_window, &c, &a);
    PasteCourse(g_window, &c);
    PasteSpeed(g_window, &a);
    PasteDistance(g_window, &a);
    PasteNumber(g_window, &a);
}

double Real(const uint8_t* p) {
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// Six decimals are written: the value comes back to within half the last one.
bool SameReal(double written, double read) {
    if (std::isnan(written)) return std::isnan(read);
    if (std::isinf(written)) return read == written;
    return std::fabs(read - written) <= 5e-7 + std::fabs(written) * 1e-15;
}

// A record as the writer made it: one line, its keyword, a whole number and
// a space, and up to 317 characters for each real and its space.
void CheckWritten(const char* record, size_t reals) {
    size_t n = std::strlen(record);
    FUZZ_CHECK(n <= 10 + 7 + reals * 318);
    FUZZ_CHECK(std::strpbrk(record, "\r\n") == nullptr);
}

void RoundTrip(const uint8_t* data, size_t size) {
    uint8_t bytes[18] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    int16_t course = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    double x = Real(bytes + 2), y = Real(bytes + 10);
    char buf[1024];

    FormatCourse(buf, course);
    FUZZ_CHECK(std::strlen(buf) < 15);
    NavCopy(g_window, buf);
    int16_t c = 0;
    PasteCourse(g_window, &c);
    FUZZ_CHECK(c == course);

    FormatVector(buf, course, x);
    CheckWritten(buf, 1);
    NavCopy(g_window, buf);
    double m = 0;
    c = 0;
    PasteVector(g_window, &c, &m);
    FUZZ_CHECK(c == course && SameReal(x, m));

    FormatPosition(buf, x, y);
    CheckWritten(buf, 2);
    NavCopy(g_window, buf);
    double lat = 0, lon = 0;
    PastePosition(g_window, &lat, &lon);
    FUZZ_CHECK(SameReal(x, lat) && SameReal(y, lon));

    using Writer = char* (*)(char*, double);
    using Reader = void (*)(HWND, double*);
    struct {
        Writer write;
        Reader read;
    } singles[] = {{FormatTime, PasteTime},
                   {FormatSpeed, PasteSpeed},
                   {FormatDistance, PasteDistance},
                   {FormatNumber, PasteNumber}};
    for (auto& kind : singles) {
        kind.write(buf, x);
        CheckWritten(buf, 1);
        NavCopy(g_window, buf);
        double v = 0;
        kind.read(g_window, &v);
        FUZZ_CHECK(SameReal(x, v));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    if (size == 0) return 0;
    uint8_t mode = data[0];
    if (mode & 1) {
        RoundTrip(data + 1, size - 1);
        return 0;
    }
    Put(data + 1, size - 1, !(mode & 2), mode & 4, mode & 8);
    std::string before = Snapshot();
    ReadEveryKind();
    FUZZ_CHECK(Snapshot() == before);
    return 0;
}
