// Single navigational values as one-line text records on the clipboard
// ("Course: 123"), shared with any program that reads or writes the same text.
//
// What the values mean, so that other navigation tools agree on them:
//   Position  latitude, longitude: signed decimal degrees, north and east positive
//   Time      decimal hours (a duration, or a time of day in hours after midnight UTC)
//   Vector    direction in whole degrees true, magnitude in knots (a set and drift)
//   Course    whole degrees
//   Speed     knots
//   Distance  nautical miles
//   Number    a plain number without unit
// so that a distance is a speed times a time. A real that is not finite is
// written "inf", "-inf" or "nan", which the readers take back as such.
//
// The writers format into the caller's buffer and return it; the caller sizes
// it (a Course takes at most 15 bytes, a real up to 317 characters). The
// readers fetch the clipboard's text themselves and store only the values
// that arrive; a busy clipboard or a text of another kind changes nothing.
#pragma once

#include "platform.h"

#include <cstdint>

void NavCopy(HWND window, const char* text);
HANDLE NavPaste(HWND window); // the text block, or (HANDLE)window when none

char* FormatPosition(char* buffer, double latitude, double longitude);
char* FormatTime(char* buffer, double time);
char* FormatVector(char* buffer, int16_t direction, double magnitude);
char* FormatCourse(char* buffer, int16_t course);
char* FormatSpeed(char* buffer, double speed);
char* FormatDistance(char* buffer, double distance);
char* FormatNumber(char* buffer, double number);

void PastePosition(HWND window, double* latitude, double* longitude);
void PasteTime(HWND window, double* time);
void PasteVector(HWND window, int16_t* direction, double* magnitude);
void PasteCourse(HWND window, int16_t* course);
void PasteSpeed(HWND window, double* speed);
void PasteDistance(HWND window, double* distance);
void PasteNumber(HWND window, double* number);
