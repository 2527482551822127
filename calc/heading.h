// Headings as the entry fields read and show them, and the side letters.
// Pure functions, so every reading and reduction can be checked without a
// window.
#pragma once

#include <cstdint>

// The degree sign in the single-byte character set the fields show.
constexpr char DegreeSign = '\xB0';

// A heading reduced into 0..359. The value is taken as a signed 16-bit
// number first, as the field keeps it (-32768 gives 352).
int16_t ReduceHeading(int heading);

// The number at the start of a text, read as atoi reads it (white space, one
// sign, decimal digits) and wrapped into signed 16 bits; no digits give 0.
int16_t ReadHeading(const char* text);

// The field's form of a reduced heading: three digits and the degree sign.
// out must hold 5 characters.
void FormatHeading(char* out, int16_t reduced);

// The side sign of a side field's text: -1 for "E" or "e", +1 for anything
// else, an empty text included.
int16_t SideSign(const char* text);
