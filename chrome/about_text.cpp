#include "chrome/about_text.h"

#include <cstdio>

AboutTexts MakeAboutTexts(DWORD flags, DWORD freeBytes) {
    AboutTexts t;
    // The first processor flag that is set wins, oldest first.
    if (flags & WF_CPU086)
        t.System = " 8086";
    else if (flags & WF_CPU186)
        t.System = " 186";
    else if (flags & WF_CPU286)
        t.System = " 286";
    else if (flags & WF_CPU386)
        t.System = " 386";
    else if (flags & WF_CPU486)
        t.System = " 486";
    else
        t.System = "Unknown CPU";

    if (flags & WF_ENHANCED)
        t.System += " Enhanced mode";
    else if (flags & WF_STANDARD)
        t.System += " Standard mode";
    else if (!(flags & WF_PMODE))
        t.System += " Real mode";
    else
        t.System += " Unknown mode";

    char memory[32];
    std::snprintf(memory, sizeof memory, " %ldk bytes", static_cast<long>(freeBytes >> 10));
    t.Memory = memory;
    return t;
}
