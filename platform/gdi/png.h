// PNG files of surfaces: captures for tests and scripted runs.
#pragma once

#include "platform/gdi/surface.h"

#include <string>

namespace platform {

// 24-bit RGB; false when the surface is empty or the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);
// Any PNG libpng reads, as opaque RGB; false (and out untouched) on failure.
bool ReadPng(const std::string& path, Surface& out);

} // namespace platform
