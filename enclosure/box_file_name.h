#pragma once
// Where box files live and which typed names may name one.
#include <string_view>

namespace tvx {

inline constexpr std::string_view BoxFileDirectory = "\\HFX\\SPEAKERS";

// A name that would reach outside the box directory: a path separator, "..", or ".".
bool LeavesBoxDirectory(std::string_view name);

// The names the store accepts: up to 8 characters without a dot, or up to 8 characters, a
// dot and up to 3 characters; never one that leaves the box directory.
bool StoreNameAccepted(std::string_view name);

}  // namespace tvx
