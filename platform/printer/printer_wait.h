#pragma once
// How long the printer may keep the program waiting: the print command to finish, a printer
// device, FIFO or socket to take the next bytes. Past the limit the wait ends in printer error
// 24 (printer timeout). Meanwhile the host is called now and then, so that a window repaints
// and can be closed.
#include <chrono>
#include <functional>

namespace tvx {

// Seconds (a decimal number from 0.1 to 3600) in the environment; 60 when it is not set, and,
// with a warning on standard error, when its value is not such a number.
constexpr const char* PrinterTimeoutVariable = "TVX_PRINTER_TIMEOUT";
constexpr std::chrono::milliseconds DefaultPrinterTimeout{60'000};
std::chrono::milliseconds PrinterTimeout();

// Called at least every PrinterWaitStep while the printer is waited for; it may end the wait
// by throwing (the user closed the window).
using WhileWaiting = std::function<void()>;
constexpr std::chrono::milliseconds PrinterWaitStep{40};

}  // namespace tvx
