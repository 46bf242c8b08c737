#include "enclosure/box_file_name.h"

#include "platform/screen/text.h"

namespace tvx {

bool LeavesBoxDirectory(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos || name == ".";
}

bool StoreNameAccepted(std::string_view name) {
    const std::size_t length = TextLength(name);
    const std::size_t firstDot = Instr(name, ".");
    const bool extensionTooLong = firstDot > 0 && Instr(Right(name, 4), ".") == 0;
    const bool rejected = extensionTooLong || (length > 8 && firstDot == 0) || firstDot >= 10 ||
                          length > 12 || LeavesBoxDirectory(name);
    return !rejected;
}

}  // namespace tvx
