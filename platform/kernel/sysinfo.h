// System information in the classic terms, worked out from the host. The
// pieces are pure functions so that they can be checked on any machine.
#pragma once

#include "win16.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The flags for a host: always protected and enhanced mode (a flat 32/64-bit
// address space with paging is what enhanced mode meant); x86 hosts add the
// newest processor flag there is, 486, and other processors none.
DWORD WinFlagsFor(bool x86Host);

// The MemAvailable line of a /proc/meminfo text, in bytes; nothing when the
// line is missing or does not read as a number of kB.
std::optional<uint64_t> MemAvailableFromMeminfo(std::string_view meminfo);

// A byte count in the 32-bit result: more than fits gives the largest value
// rather than a number that wrapped round.
DWORD ClampToDword(uint64_t bytes);

} // namespace platform
