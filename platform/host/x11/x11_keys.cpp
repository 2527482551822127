#include "platform/host/x11/x11_keys.h"
#include "platform/host/x11/x11_text.h"
#include "win16.h"

#include <X11/keysym.h>

namespace platform::x11 {

namespace {

// Keys win16.h does not name; the numbers are the platform's own.
constexpr int VkClear = 0x0C;
constexpr int VkNumpad0 = 0x60;
constexpr int VkMultiply = 0x6A;
constexpr int VkAdd = 0x6B;
constexpr int VkSeparator = 0x6C;
constexpr int VkSubtract = 0x6D;
constexpr int VkDecimal = 0x6E;
constexpr int VkDivide = 0x6F;

struct KeyEntry {
    unsigned long keysym;
    int vk;
};

constexpr KeyEntry KeyTable[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Home, VK_HOME},
    {XK_End, VK_END},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VkClear},
    {XK_KP_Multiply, VkMultiply},
    {XK_KP_Add, VkAdd},
    {XK_KP_Separator, VkSeparator},
    {XK_KP_Subtract, VkSubtract},
    {XK_KP_Decimal, VkDecimal},
    {XK_KP_Divide, VkDivide},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    // Punctuation keys by their US places.
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
};

// Keysyms outside Latin-1 that stand for Windows-1252 letters.
struct CharEntry {
    unsigned long keysym;
    uint32_t unicode;
};

constexpr CharEntry CharTable[] = {
    {XK_EuroSign, 0x20AC}, {XK_OE, 0x0152},     {XK_oe, 0x0153},     {XK_Ydiaeresis, 0x0178},
    {XK_Scaron, 0x0160},   {XK_scaron, 0x0161}, {XK_Zcaron, 0x017D}, {XK_zcaron, 0x017E},
};

} // namespace

int VkFromKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return VkNumpad0 + static_cast<int>(keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24) return VK_F1 + static_cast<int>(keysym - XK_F1);
    for (const auto& e : KeyTable)
        if (e.keysym == keysym) return e.vk;
    return 0;
}

uint8_t CharFromKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_BackSpace:
        return 8;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
        return 9;
    case XK_Return:
    case XK_KP_Enter:
        return 13;
    case XK_Escape:
        return 27;
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    default:
        break;
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<uint8_t>('0' + (keysym - XK_KP_0));
    // Latin-1 keysyms are their own code points.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<uint8_t>(keysym);
    // Newer keysyms carry the code point directly.
    if ((keysym & 0xFF000000) == 0x01000000) return Cp1252FromUnicode(keysym & 0x00FFFFFF);
    for (const auto& e : CharTable)
        if (e.keysym == keysym) return Cp1252FromUnicode(e.unicode);
    return 0;
}

} // namespace platform::x11
