#include "enclosure/box_file_name.h"

#include "platform/screen/text.h"

namespace tvx {

bool LeavesBoxDirectory(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos || name == ".";
}

namespace {

bool Unbearable(unsigned char c) {
    return c < 32 || c == 127 || std::string_view(R"("*+,/:;<=>?\[]|)").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string StoreNameRefusal(std::string_view name) {
    if (LeavesBoxDirectory(name)) return "NOME FUORI DALL'ARCHIVIO BOX !";
    for (const char c : name)
        if (Unbearable(static_cast<unsigned char>(c)))
            return std::string("CARATTERE ILLEGALE : ") +
                   (static_cast<unsigned char>(c) < 32 || c == 127 ? std::string("CONTROLLO") : std::string(1, c));
    const std::size_t length = TextLength(name);
    const std::size_t firstDot = Instr(name, ".");
    const bool extensionTooLong = firstDot > 0 && Instr(Right(name, 4), ".") == 0;
    if (extensionTooLong || (length > 8 && firstDot == 0) || firstDot >= 10 || length > 12)
        return "MAX 8 CARATTERI + .3 DI EST. !";
    return "";
}

bool StoreNameAccepted(std::string_view name) {
    return StoreNameRefusal(name).empty();
}

}  // namespace tvx
