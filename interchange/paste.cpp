// The readers: the clipboard's text is taken only when its first word is the
// kind's keyword, exactly; then its values are scanned in order and scanning
// stops at the first one that does not convert. Text after the last value is
// ignored.
#include "interchange/records.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The keyword buffer holds 80 characters; the width keeps any longer first
// word inside it (and such a word matches no keyword).
constexpr int KeywordSize = 80;

// Hands the clipboard's text, NUL-terminated, to read. A block that another
// program filled to the brim without a terminator is read up to its end.
template <class Read> void WithClipboardText(HWND window, Read read) {
    HANDLE h = NavPaste(window);
    if (h == static_cast<HANDLE>(window)) return;
    auto p = static_cast<const char*>(GlobalLock(h));
    if (!p) return;
    DWORD size = GlobalSize(h);
    if (std::memchr(p, 0, size))
        read(p);
    else
        read(std::string(p, size).c_str());
    GlobalUnlock(h);
}

bool HasKeyword(const char* text, const char* keyword) {
    char word[KeywordSize] = "";
    if (std::sscanf(text, "%79s", word) != 1) return false;
    return std::strcmp(word, keyword) == 0;
}

// A record of one or two reals.
void PasteReals(HWND window, const char* keyword, double* first, double* second = nullptr) {
    WithClipboardText(window, [&](const char* text) {
        if (!HasKeyword(text, keyword)) return;
        char word[KeywordSize];
        double a = 0, b = 0;
        int n = second ? std::sscanf(text, "%79s %lf %lf", word, &a, &b)
                       : std::sscanf(text, "%79s %lf", word, &a);
        if (n >= 2) *first = a;
        if (n >= 3) *second = b;
    });
}

} // namespace

void PastePosition(HWND window, double* latitude, double* longitude) {
    PasteReals(window, "Position:", latitude, longitude);
}

void PasteTime(HWND window, double* time) {
    PasteReals(window, "Time:", time);
}

void PasteSpeed(HWND window, double* speed) {
    PasteReals(window, "Speed:", speed);
}

void PasteDistance(HWND window, double* distance) {
    PasteReals(window, "Distance:", distance);
}

void PasteNumber(HWND window, double* number) {
    PasteReals(window, "Number:", number);
}

// "%d" reads a 32-bit number; its low 16 bits are the value (70000 is 4464).
void PasteCourse(HWND window, int16_t* course) {
    WithClipboardText(window, [&](const char* text) {
        if (!HasKeyword(text, "Course:")) return;
        char word[KeywordSize];
        int value = 0;
        if (std::sscanf(text, "%79s %d", word, &value) >= 2) *course = static_cast<int16_t>(value);
    });
}

void PasteVector(HWND window, int16_t* direction, double* magnitude) {
    WithClipboardText(window, [&](const char* text) {
        if (!HasKeyword(text, "Vector:")) return;
        char word[KeywordSize];
        int value = 0;
        double m = 0;
        int n = std::sscanf(text, "%79s %d %lf", word, &value, &m);
        if (n >= 2) *direction = static_cast<int16_t>(value);
        if (n >= 3) *magnitude = m;
    });
}
