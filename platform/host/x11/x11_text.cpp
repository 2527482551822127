#include "platform/host/x11/x11_text.h"

namespace platform::x11 {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the bytes the code page leaves unassigned.
constexpr uint16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at s[i], advancing i; returns 0xFFFFFFFF for a
// malformed, overlong or surrogate sequence (i moves past its first byte).
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    constexpr uint32_t Bad = 0xFFFFFFFF;
    uint8_t b = static_cast<uint8_t>(s[i++]);
    if (b < 0x80) return b;
    int extra;
    uint32_t cp, min;
    if ((b & 0xE0) == 0xC0)
        extra = 1, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        extra = 2, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
        extra = 3, cp = b & 0x07, min = 0x10000;
    else
        return Bad;
    size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= s.size() || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) return Bad;
        cp = (cp << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Bad;
    i = j;
    return cp;
}

} // namespace

uint32_t UnicodeFromCp1252(uint8_t c) {
    if (c >= 0x80 && c < 0xA0) return HighTable[c - 0x80];
    return c;
}

uint8_t Cp1252FromUnicode(uint32_t cp) {
    if (cp == 0) return 0;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] != 0 && HighTable[i] == cp) return static_cast<uint8_t>(0x80 + i);
    return 0;
}

std::string Utf8FromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        uint32_t cp = UnicodeFromCp1252(static_cast<uint8_t>(c));
        AppendUtf8(out, cp ? cp : '?');
    }
    return out;
}

std::string Cp1252FromUtf8(std::string_view utf8, size_t cap) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size() && out.size() < cap) {
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == 0) continue;
        uint8_t c = cp == 0xFFFFFFFF ? 0 : Cp1252FromUnicode(cp);
        out += c ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string Latin1FromCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<uint8_t>(c) >= 0x80 && static_cast<uint8_t>(c) < 0xA0) c = '?';
    return out;
}

std::string Cp1252FromLatin1(std::string_view latin1, size_t cap) {
    std::string out;
    for (char c : latin1) {
        if (out.size() >= cap) break;
        uint8_t b = static_cast<uint8_t>(c);
        if (b == 0) continue;
        // Latin-1's C1 controls are not the Windows-1252 letters at those bytes.
        out += (b >= 0x80 && b < 0xA0) ? '?' : c;
    }
    return out;
}

} // namespace platform::x11
