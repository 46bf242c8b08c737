#pragma once
// Where box files live and which typed names may name one.
#include <string>
#include <string_view>

namespace tvx {

inline constexpr std::string_view BoxFileDirectory = "\\HFX\\SPEAKERS";

// A name that would reach outside the box directory: a path separator, "..", or ".".
bool LeavesBoxDirectory(std::string_view name);

// The names the store accepts: up to 8 characters without a dot, or up to 8 characters, a
// dot and up to 3 characters; never one that leaves the box directory, nor one with a
// character a box file's name cannot bear (" * + , / : ; < = > ? \ [ ] | and the control
// characters), so that "?" is never the name of a box.
bool StoreNameAccepted(std::string_view name);
// Why the store refuses a name, as the store panel says it ("" when it takes the name).
std::string StoreNameRefusal(std::string_view name);

}  // namespace tvx
