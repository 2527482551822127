// Text crossing the X11 edge: Windows-1252 inside, UTF-8 and Latin-1 outside.
// What other programs hand us is untrusted.
#include "platform/host/x11/x11_text.h"

#include <gtest/gtest.h>

using namespace platform::x11;

TEST(X11Text, Cp1252ToUtf8AndBack) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        {"Course: 123", "Course: 123"},
        {"045\xB0", "045\xC2\xB0"},                           // degree sign
        {"\x80 \x9C \x8A", "\xE2\x82\xAC \xC5\x93 \xC5\xA0"}, // euro, oe, S caron
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromCp1252(c.cp1252), c.utf8);
        EXPECT_EQ(Cp1252FromUtf8(c.utf8, 1000), c.cp1252);
    }
    // The five unassigned bytes go out as '?', not as C1 controls.
    EXPECT_EQ(Utf8FromCp1252("\x81\x8D\x8F\x90\x9D"), "?????");
}

TEST(X11Text, HostileUtf8BecomesQuestionMarks) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"not in the code page", "\xE2\x86\x92 \xF0\x9F\x98\x80", "? ?"},
        {"lone continuation", "a\x80z", "a?z"},
        {"truncated at the end", "ab\xE2\x82", "ab??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"C1 control", "\xC2\x85", "?"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"line ends kept", "a\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp1252FromUtf8(c.utf8, 1000), c.cp1252) << c.what;
}

TEST(X11Text, CapsBoundTheOutput) {
    std::string big(100000, 'x');
    EXPECT_EQ(Cp1252FromUtf8(big, 65536).size(), 65536u);
    EXPECT_EQ(Cp1252FromLatin1(big, 10).size(), 10u);
    std::string multi;
    for (int i = 0; i < 1000; ++i) multi += "\xC2\xB0";
    EXPECT_EQ(Cp1252FromUtf8(multi, 7), std::string(7, '\xB0'));
}

TEST(X11Text, Latin1HasNoWindowsLettersAt0x80) {
    EXPECT_EQ(Latin1FromCp1252("\x80\xB0x"), "?\xB0x");
    EXPECT_EQ(Cp1252FromLatin1(std::string("\x85\xE9\0!", 4), 100), "?\xE9!");
}
