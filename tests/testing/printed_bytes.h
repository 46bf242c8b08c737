#pragma once
// The printer keeps nothing of what it prints: a test that reads the printed bytes puts this
// recording sink in place first. A destination connected later takes over from it; what was
// recorded until then stays readable.
#include <memory>
#include <string>

#include "platform/printer/printer.h"

namespace tvx::testing {

inline std::shared_ptr<std::string> RecordPrinted(Printer& printer) {
    auto bytes = std::make_shared<std::string>();
    printer.sink.context = bytes.get();
    printer.sink.write = [](void* c, const std::string& b) { static_cast<std::string*>(c)->append(b); };
    printer.sink.endJob = nullptr;
    printer.sinkOwner = bytes;
    return bytes;
}

}  // namespace tvx::testing
