#pragma once
// Where printed output goes. By default a virtual printer turns each print job into a PDF in
// PRINTOUT/ under the drive root, names it on standard error and in the host's notice, and
// hands it to a print command when one is given; a raw file keeps the bytes for a real
// printer; a printer device (e.g. /dev/usb/lp0) receives them directly, its failures mapped to
// printer errors.
#include <string>
#include <vector>

#include "platform/printer/paper.h"
#include "platform/screen/console.h"

namespace tvx {

struct PrinterChoice {
    std::string rawFile;  // --printer FILE
    std::string device;  // --printer-device PATH
};

// False when `path` names a FIFO or a socket, which take the bytes as a stream (a printer
// device's way, --printer-device), not appended as a file. A regular file, a character device
// such as /dev/null and a path that does not exist yet pass.
bool CanBePrinterFile(const std::string& path);

// False when `path` names something that is not a printer device (a character device, a FIFO
// or a socket), such as an ordinary file. A path that does not exist yet passes: a printer
// plugged in later appears there.
bool CanBePrinterDevice(const std::string& path);

// Connects con.printer to the chosen destination (both empty: the virtual printer, which puts
// its PDFs on `paper` and hands each to `printCommand` when that is not empty).
void ConnectPrinter(Console& con, const PrinterChoice& choice, const std::vector<std::string>& printCommand = {},
                    Paper paper = Paper::System);

}  // namespace tvx
