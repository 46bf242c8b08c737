#include "platform/printer/paper.h"

#include <cctype>

#include "platform/printer/printer_language.h"

namespace tvx {

Paper PaperNamed(std::string_view name) {
    const bool a4 = name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' && name[1] == '4';
    return a4 ? Paper::A4 : Paper::Letter;
}

PdfSheet PdfSheetOf(Paper paper) {
    constexpr double PointsPer720 = 72.0 / 720.0;
    const double letterWidth = SheetWidth720 * PointsPer720, letterHeight = SheetHeight216 * 72.0 / 216.0;
    if (paper != Paper::A4) return {letterWidth, letterHeight, 0};
    constexpr double a4Width = 210.0 / 25.4 * 72.0, a4Height = 297.0 / 25.4 * 72.0;
    const double lineWidth = LineLength720 * PointsPer720;
    return {a4Width, a4Height, (a4Width - lineWidth) / 2 - LeftMargin720 * PointsPer720};
}

}  // namespace tvx
