#include "enclosure/box_file_name.h"

#include "platform/screen/text.h"

namespace tvx {

bool LeavesBoxDirectory(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos || name == ".";
}

namespace {

constexpr std::string_view UnbearableCharacters = R"("*+,/:;<=>?\[]|)";

bool IsControl(unsigned char c) {
    return c < 32 || c == 127;
}

}  // namespace

std::string StoreNameRefusal(std::string_view name) {
    if (LeavesBoxDirectory(name)) return "NOME FUORI DALL'ARCHIVIO BOX !";
    for (const char c : name) {
        if (IsControl(static_cast<unsigned char>(c))) return "CARATTERE ILLEGALE : CONTROLLO";
        if (UnbearableCharacters.find(c) != std::string_view::npos) return std::string("CARATTERE ILLEGALE : ") + c;
    }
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
