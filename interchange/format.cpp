// The writers: keyword and values with the printf conversions of the record
// format ("%d" plain decimal, "%lf" fixed point with six decimals).
#include "interchange/records.h"

#include <cmath>
#include <cstdio>

namespace {

// printf writes a NaN with its sign bit as "-nan"; a record says "nan".
double Written(double value) {
    return std::isnan(value) ? std::fabs(value) : value;
}

} // namespace

char* FormatPosition(char* buffer, double latitude, double longitude) {
    std::sprintf(buffer, "%s %lf %lf", "Position:", Written(latitude), Written(longitude));
    return buffer;
}

char* FormatTime(char* buffer, double time) {
    std::sprintf(buffer, "%s %lf", "Time:", Written(time));
    return buffer;
}

char* FormatVector(char* buffer, int16_t direction, double magnitude) {
    std::sprintf(buffer, "%s %d %lf", "Vector:", direction, Written(magnitude));
    return buffer;
}

char* FormatCourse(char* buffer, int16_t course) {
    std::sprintf(buffer, "%s %d", "Course:", course);
    return buffer;
}

char* FormatSpeed(char* buffer, double speed) {
    std::sprintf(buffer, "%s %lf", "Speed:", Written(speed));
    return buffer;
}

char* FormatDistance(char* buffer, double distance) {
    std::sprintf(buffer, "%s %lf", "Distance:", Written(distance));
    return buffer;
}

char* FormatNumber(char* buffer, double number) {
    std::sprintf(buffer, "%s %lf", "Number:", Written(number));
    return buffer;
}
