// The desktop clipboard's text conversions on arbitrary bytes: UTF-8 and
// Latin-1 from other programs into Windows-1252 and back. Output never
// passes its cap, never holds a NUL, and Windows-1252 text survives the
// round trip through UTF-8 except for NUL and the bytes the code page leaves
// unassigned, which go out as '?'.
#include "fuzz/support/fuzz_check.h"
#include "platform/host/x11/x11_text.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace platform::x11;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t cap = data[0] == 0xFF ? std::string::npos : data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string fromUtf8 = Cp1252FromUtf8(text, cap);
    FUZZ_CHECK(fromUtf8.size() <= cap && fromUtf8.size() <= text.size());
    FUZZ_CHECK(fromUtf8.find('\0') == std::string::npos);
    std::string fromLatin1 = Cp1252FromLatin1(text, cap);
    FUZZ_CHECK(fromLatin1.size() <= cap && fromLatin1.size() <= text.size());
    FUZZ_CHECK(fromLatin1.find('\0') == std::string::npos);

    // Our own text out to the desktop and back.
    std::string expected;
    for (char c : text) expected += UnicodeFromCp1252(static_cast<uint8_t>(c)) ? c : '?';
    FUZZ_CHECK(Cp1252FromUtf8(Utf8FromCp1252(text), std::string::npos) == expected);
    std::string latin1 = Latin1FromCp1252(text);
    FUZZ_CHECK(latin1.size() == text.size());
    for (char c : latin1)
        FUZZ_CHECK(static_cast<uint8_t>(c) < 0x80 || static_cast<uint8_t>(c) >= 0xA0);
    return 0;
}
