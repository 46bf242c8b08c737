#pragma once
// A driver written as a .wdr driver file, the form ReadWdrDriver reads: a [Driver] section of
// key=value lines in SI units, a value not known written as 0.
#include <string>

#include "archive/driver_extensions.h"
#include "transducer/data_sheet.h"

namespace tvx {

std::string WdrText(const DataSheet& sheet, const DriverExtension& extension);

}  // namespace tvx
