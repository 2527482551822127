#include "calc/heading.h"

#include <cstdio>

int16_t ReduceHeading(int heading) {
    int value = static_cast<int16_t>(heading);
    while (value < 0) value += 360;
    return static_cast<int16_t>(value % 360);
}

int16_t ReadHeading(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Unsigned, so a long run of digits wraps instead of overflowing; only
    // the low 16 bits count.
    uint32_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = n * 10u + static_cast<uint32_t>(*p - '0');
    if (negative) n = 0u - n;
    return static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFFu));
}

void FormatHeading(char* out, int16_t reduced) {
    char buffer[22];
    std::snprintf(buffer, sizeof buffer, "%3d ", static_cast<int>(reduced));
    for (int i = 0; i < 3; ++i)
        if (buffer[i] == ' ') buffer[i] = '0';
    buffer[3] = DegreeSign;
    for (int i = 0; i < 4; ++i) out[i] = buffer[i];
    out[4] = '\0';
}

int16_t SideSign(const char* text) {
    return text && (text[0] == 'E' || text[0] == 'e') ? -1 : 1;
}
