// The About window's two lines of system information, worked out from the
// flag word and the free memory alone so that every case can be checked.
#pragma once

#include "win16.h"

#include <string>

struct AboutTexts {
    std::string System; // processor text, then mode text
    std::string Memory; // free memory in whole kilobytes
};

AboutTexts MakeAboutTexts(DWORD winFlags, DWORD freeBytes);
