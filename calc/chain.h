// The correction chain's arithmetic: one step of each recalculation, on the
// window's stored values. Signed 16-bit throughout; every value entering the
// chain is reduced first, so no sum can leave 16 bits.
#pragma once

#include <cstdint>

// Magnetic from True: True + sign x Variation, raised by 360 until it is no
// longer negative. A sum of 360 or more stays as it is.
int16_t MagneticFromTrue(int16_t trueVal, int16_t var, int16_t varSign);
// True from Magnetic: Magnetic - sign x Variation, not reduced.
int16_t TrueFromMagnetic(int16_t magVal, int16_t var, int16_t varSign);
// Compass from Magnetic: Magnetic + sign x Deviation, not reduced.
int16_t CompassFromMagnetic(int16_t magVal, int16_t dev, int16_t devSign);
// Magnetic from Compass: Compass - sign x Deviation, not reduced.
int16_t MagneticFromCompass(int16_t compVal, int16_t dev, int16_t devSign);
