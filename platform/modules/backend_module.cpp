// Module lookup for the optional back ends (see backend_module.h).
#include "platform/modules/backend_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef TVX_MODULE_DIR_FROM_BIN
#define TVX_MODULE_DIR_FROM_BIN "../lib/torvalex"
#endif

namespace tvx {
namespace {

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace

void* LoadBackendEntry(const std::string& fileName, const char* symbol) {
    const std::filesystem::path dir = ProgramDirectory();
    const std::vector<std::filesystem::path> candidates = {
        dir / fileName, (dir / TVX_MODULE_DIR_FROM_BIN / fileName).lexically_normal()};
    std::string why;
    for (const auto& candidate : candidates) {
        if (!std::filesystem::exists(candidate)) continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = dlerror();
            continue;
        }
        if (void* entry = dlsym(handle, symbol)) return entry;
        why = candidate.string() + " has no entry " + symbol;
        dlclose(handle);
    }
    if (why.empty()) why = "not found beside the program nor in " + candidates[1].parent_path().string();
    throw BackendMissing("cannot load " + fileName + ": " + why);
}

}  // namespace tvx
