// Keys at the X11 edge: keysyms to the platform's virtual keys and
// Windows-1252 characters, by table. A keysym is passed as its number.
#pragma once

#include <cstdint>

namespace platform::x11 {

// The virtual key for a keysym, 0 when the table has none.
int VkFromKeysym(unsigned long keysym);
// The Windows-1252 character a keysym types (Backspace 8, Tab 9, Enter 13,
// Escape 27 included), 0 when none.
uint8_t CharFromKeysym(unsigned long keysym);

} // namespace platform::x11
