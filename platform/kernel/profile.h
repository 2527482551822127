// Where private profile files live. The program names a file without a
// folder; the platform keeps all of them in one folder of the user's config.
#pragma once

#include <string>

namespace platform {

// ${XDG_CONFIG_HOME:-$HOME/.config}/orvek, without a trailing slash.
std::string ProfileDirectory();

// The full path for a profile name: only its last component counts, so a
// name can never point outside the folder. False for a name that has no
// usable last component (null, empty, ".", "..", a trailing separator).
bool ProfilePath(const char* name, std::string& path);

// More than this is not read from a profile file; a larger file is treated
// as ending here and is never rewritten (that would cut it).
constexpr size_t ProfileSizeCap = 1u << 20;

} // namespace platform
