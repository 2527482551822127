// Text at the X11 edge: the platform speaks Windows-1252, the desktop UTF-8
// (and Latin-1 for old clients). Pure functions, no X11 types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::x11 {

// The code point of a Windows-1252 byte; the five unassigned bytes give 0.
uint32_t UnicodeFromCp1252(uint8_t c);
// The Windows-1252 byte for a code point, or 0 when it has none.
uint8_t Cp1252FromUnicode(uint32_t cp);

std::string Utf8FromCp1252(std::string_view text);
// Malformed sequences and characters Windows-1252 lacks become '?'; NULs are
// dropped (the text ends up in a C string). At most cap bytes come out.
std::string Cp1252FromUtf8(std::string_view utf8, size_t cap);
// Latin-1 (ICCCM STRING) lacks 0x80..0x9F: those characters become '?'.
std::string Latin1FromCp1252(std::string_view text);
std::string Cp1252FromLatin1(std::string_view latin1, size_t cap);

} // namespace platform::x11
