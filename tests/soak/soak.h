// A soak of the real calculator on the headless screen: random clicks,
// keystrokes, typed characters, COPY and PASTE gestures with random
// clipboard texts, About windows opened and closed and activation changes,
// with the chain checked on the screen whenever no field holds uncommitted
// text, and the live objects and heap counted at start and end.
#pragma once

#include "platform.h"

#include <cstdint>
#include <string>
#include <vector>

struct SoakFigures {
    long events = 0;
    long checks = 0;    // invariant checks made (no field held uncommitted text)
    long corrected = 0; // of those, checks where a correction made the rows differ
    long gestures = 0;  // COPY and PASTE gestures completed
    long aboutsOpened = 0;
    int status = -1; // the application's exit status
    platform::LiveObjects start, end;
    long heapStart = 0, heapMiddle = 0, heapEnd = 0; // bytes in use (0 where unknown)
    std::vector<std::string> faults;                 // the first few broken invariants
};

SoakFigures RunSoak(uint32_t seed, long events);
