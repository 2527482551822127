// Keys from the desktop: keysyms (by number, as X11 defines them) to the
// platform's virtual keys and characters.
#include "platform/host/x11/x11_keys.h"
#include "win16.h"

#include <gtest/gtest.h>

using namespace platform::x11;

TEST(X11Keys, KeysymsMapToVirtualKeysAndCharacters) {
    struct Case {
        unsigned long keysym;
        int vk;
        int ch;
    } cases[] = {
        {0x0061, 'A', 'a'},      // a
        {0x0041, 'A', 'A'},      // A
        {0x0037, '7', '7'},      // 7
        {0x0021, 0, '!'},        // exclam: the key is its unshifted keysym's
        {0x00B0, 0, 0xB0},       // degree
        {0x00E9, 0, 0xE9},       // eacute
        {0x20AC, 0, 0x80},       // EuroSign
        {0x10020AC, 0, 0x80},    // U+20AC as a Unicode keysym
        {0x1002192, 0, 0},       // U+2192 has no Windows-1252 byte
        {0xFF08, VK_BACK, 8},    // BackSpace
        {0xFF09, VK_TAB, 9},     // Tab
        {0xFE20, VK_TAB, 9},     // ISO_Left_Tab (Shift+Tab)
        {0xFF0D, VK_RETURN, 13}, // Return
        {0xFF8D, VK_RETURN, 13}, // KP_Enter
        {0xFF1B, VK_ESCAPE, 27}, // Escape
        {0x0020, VK_SPACE, ' '}, // space
        {0xFFB5, 0x65, '5'},     // KP_5
        {0xFF9D, 0x0C, 0},       // KP_Begin (Num Lock off)
        {0xFF51, VK_LEFT, 0},    // Left
        {0xFF50, VK_HOME, 0},    // Home
        {0xFF57, VK_END, 0},     // End
        {0xFF63, VK_INSERT, 0},  // Insert
        {0xFFFF, VK_DELETE, 0},  // Delete
        {0xFFBE, VK_F1, 0},      // F1
        {0xFFC9, VK_F1 + 11, 0}, // F12
        {0xFFE1, VK_SHIFT, 0},   // Shift_L
        {0xFFE4, VK_CONTROL, 0}, // Control_R
        {0xFFE9, VK_MENU, 0},    // Alt_L
        {0x0000, 0, 0},          // NoSymbol
        {0xFFFFFF, 0, 0},        // VoidSymbol
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VkFromKeysym(c.keysym), c.vk) << std::hex << c.keysym;
        EXPECT_EQ(CharFromKeysym(c.keysym), c.ch) << std::hex << c.keysym;
    }
}
