// A heading field reading arbitrary text: whatever the field holds, GetValue
// gives a heading in 0..359 and leaves the field showing it as three digits
// and the degree sign. The input is the field's text (up to its first NUL).
#include "calc/course_edit.h"
#include "calc/heading.h"
#include "framework/application.h"
#include "framework/window.h"
#include "fuzz/support/fuzz_check.h"
#include "platform.h"
#include "platform/host/headless/headless.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TCourseEdit* g_edit = nullptr;

void StartOnce() {
    if (g_edit) return;
    platform::headless::Start();
    static TApplication app("Fuzz", platform::ProgramInstance(), 0, "", SW_SHOWNORMAL);
    auto* parent = new TWindow(nullptr, "Heading", &app);
    g_edit = new TCourseEdit(parent, 100, 0, 78, 9, 30, 17, 6, false, nullptr);
    FUZZ_CHECK(app.MakeWindow(parent) == parent && g_edit->HWindow);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(strnlen(text.c_str(), text.size()));
    SetWindowText(g_edit->HWindow, text.c_str());

    int value = g_edit->GetValue();
    FUZZ_CHECK(value >= 0 && value < 360 && value == g_edit->Value);
    char shown[16] = {};
    GetWindowText(g_edit->HWindow, shown, sizeof shown);
    char expected[5];
    FormatHeading(expected, static_cast<int16_t>(value));
    FUZZ_CHECK(std::strcmp(shown, expected) == 0);

    // A plain number of up to three digits reads as itself, reduced.
    if (!text.empty() && text.size() <= 3 &&
        text.find_first_not_of("0123456789") == std::string::npos)
        FUZZ_CHECK(value == std::stoi(text) % 360);
    // Reading again what the field shows changes nothing.
    FUZZ_CHECK(g_edit->GetValue() == value);
    return 0;
}
