#include "calc/chain.h"

int16_t MagneticFromTrue(int16_t trueVal, int16_t var, int16_t varSign) {
    int16_t mag = static_cast<int16_t>(trueVal + var * varSign);
    while (mag < 0) mag = static_cast<int16_t>(mag + 360);
    return mag;
}

int16_t TrueFromMagnetic(int16_t magVal, int16_t var, int16_t varSign) {
    return static_cast<int16_t>(magVal - var * varSign);
}

int16_t CompassFromMagnetic(int16_t magVal, int16_t dev, int16_t devSign) {
    return static_cast<int16_t>(magVal + dev * devSign);
}

int16_t MagneticFromCompass(int16_t compVal, int16_t dev, int16_t devSign) {
    return static_cast<int16_t>(compVal - dev * devSign);
}
