// GetWinFlags and GetFreeSpace: the host described in the classic flags and
// its available memory.
#include "platform/kernel/sysinfo.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <sys/sysinfo.h>

namespace platform {

DWORD WinFlagsFor(bool x86Host) {
    DWORD flags = WF_PMODE | WF_ENHANCED;
    if (x86Host) flags |= WF_CPU486;
    return flags;
}

std::optional<uint64_t> MemAvailableFromMeminfo(std::string_view text) {
    constexpr std::string_view key = "MemAvailable:";
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        uint64_t kb = 0;
        size_t digits = 0;
        for (; digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]));
             ++digits) {
            // Sixteen digits of kB is beyond any machine; more must not wrap round.
            if (digits == 16) return std::nullopt;
            kb = kb * 10 + static_cast<uint64_t>(line[digits] - '0');
        }
        if (digits == 0) return std::nullopt;
        line.remove_prefix(digits);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, 2) != "kB") return std::nullopt;
        return kb * 1024;
    }
    return std::nullopt;
}

DWORD ClampToDword(uint64_t bytes) {
    return bytes > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                     : static_cast<DWORD>(bytes);
}

} // namespace platform

DWORD GetWinFlags() {
#if defined(__i386__) || defined(__x86_64__)
    return platform::WinFlagsFor(true);
#else
    return platform::WinFlagsFor(false);
#endif
}

DWORD GetFreeSpace(UINT flags) {
    // /proc/meminfo is small; reading a bounded amount keeps a strange file harmless.
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::string text(16384, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        if (auto bytes = platform::MemAvailableFromMeminfo(text))
            return platform::ClampToDword(*bytes);
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0)
        return platform::ClampToDword(static_cast<uint64_t>(info.freeram) * info.mem_unit);
    return 0;
}
