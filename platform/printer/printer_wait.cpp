// The printer's time limit, read from the environment at each wait so that a test (or a user
// in a shell) can shorten it without restarting anything.
#include "platform/printer/printer_wait.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/numbers/number_text.h"

namespace tvx {

std::chrono::milliseconds PrinterTimeout() {
    const char* text = std::getenv(PrinterTimeoutVariable);
    if (!text) return DefaultPrinterTimeout;
    const std::optional<float> seconds = ReadNumber(text);
    if (seconds && *seconds >= 0.1f && *seconds <= 3600)
        return std::chrono::milliseconds(std::lround(*seconds * 1000));
    static bool warned = false;  // once a run is enough
    if (!warned) {
        std::cerr << "torvalex: " << PrinterTimeoutVariable << "=" << text
                  << " is not a number of seconds from 0.1 to 3600; the printer waits 60 seconds\n";
        warned = true;
    }
    return DefaultPrinterTimeout;
}

}  // namespace tvx
