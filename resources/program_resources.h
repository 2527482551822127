// The program's artwork, compiled in from the files that resources/manifest.txt
// names.
#pragma once

#include <cstddef>

// Call once after the platform has started: it hands every picture to the
// platform's registry, where LoadBitmap and LoadIcon find it by name.
void RegisterProgramResources();

// The table the build generates from the manifest.
struct ProgramResource {
    int type; // platform::ResourceBitmap or platform::ResourceIcon
    const char* name;
    const unsigned char* bytes;
    size_t size;
};
extern const ProgramResource ProgramResources[];
extern const size_t ProgramResourceCount;
