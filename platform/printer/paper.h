#pragma once
// The paper a printout is put on. The forms are laid out on 8.5 x 11 inch sheets; on A4 the form
// keeps its true size (never scaled): its 80 printed columns, 8.0 in, centred across the 8.27 in,
// at the top of the 11.69 in page, the blank margin outside them cut.
#include <string_view>

namespace tvx {

enum class Paper { System, Letter, A4 };  // System: the system's setting (libpaper), read when printing

// A name as the system or --paper gives it: "a4" (any case) is A4, every other name Letter.
Paper PaperNamed(std::string_view name);

struct PdfSheet {
    double widthPt, heightPt;
    double inkLeftPt;  // where the left edge of the 8.5 in sheet's ink lies on the page
};
PdfSheet PdfSheetOf(Paper paper);  // Letter or A4

}  // namespace tvx
