// The program's artwork, compiled in from the files that resources/manifest.txt
// names. Call once after the platform has started: it hands every picture to
// the platform's registry, where LoadBitmap and LoadIcon find it by name.
#pragma once

void RegisterProgramResources();
