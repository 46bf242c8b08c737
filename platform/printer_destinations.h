#pragma once
// Where printed output goes. By default a virtual printer turns each print job into a PDF in
// PRINTOUT/ under the drive root; a raw file keeps the bytes for a real printer; a printer
// device (e.g. /dev/usb/lp0) receives them directly, its failures mapped to printer errors.
#include <string>

#include "platform/console.h"

namespace tvx {

struct PrinterChoice {
    std::string rawFile;   // --printer FILE
    std::string device;    // --printer-device PATH
};

// Connects con.printer to the chosen destination (both empty: the virtual printer).
void ConnectPrinter(Console& con, const PrinterChoice& choice);

}  // namespace tvx
