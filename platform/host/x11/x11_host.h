// The desktop backend. Opening it needs a display; without one it says why.
#pragma once

#include "platform/host/host.h"

#include <memory>
#include <string>

namespace platform::x11 {

// The host on the display named by $DISPLAY, or null with error set to a
// plain sentence for the user.
std::unique_ptr<Host> OpenHost(std::string& error);

} // namespace platform::x11
