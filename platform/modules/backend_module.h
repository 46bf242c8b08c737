#pragma once
// Optional back ends (the window, the PDF printer) live in modules of their own, loaded the
// first time they are needed: a run that never opens a window or writes a PDF never maps SDL,
// cairo or what they pull in.
#include <stdexcept>
#include <string>

namespace tvx {

// A back end that cannot be loaded; the message names the module and why.
struct BackendMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entry point `symbol` of the module `fileName` (e.g. "torvalex-window.so"), looked for beside
// the running program, then in its installed module folder. The module stays loaded for the rest
// of the run. Raises BackendMissing when neither place holds a loadable module with that entry.
void* LoadBackendEntry(const std::string& fileName, const char* symbol);

}  // namespace tvx
