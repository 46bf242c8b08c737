#pragma once
// The number of the numbered error a call raises, 0 when it raises none.
#include <functional>

#include "platform/errors/numbered_error.h"

namespace tvx::testing {

inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const NumberedError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace tvx::testing
