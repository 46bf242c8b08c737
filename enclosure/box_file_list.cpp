#include "enclosure/box_file_list.h"

#include "core/list_page.h"
#include "enclosure/box_file_format.h"
#include "enclosure/box_file_name.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

// A text in a column of `width`, cut or padded.
std::string Column(std::string_view text, std::size_t width) {
    const std::string cut = Left(text, width);
    return cut + Spaces(width - TextLength(cut));
}

std::string_view TypeText(int boxKind) {
    switch (boxKind) {
    case BassReflex: return box_type_text::Reflex;
    case ClosedBox: return box_type_text::Closed;
    case SymmetricLoad: return box_type_text::Symmetric;
    case PassiveRadiator: return box_type_text::Radiator;
    default: return "";
    }
}

std::string RowOf(Program& p, const std::string& fileName) {
    std::string row = Column(fileName, 12) + "  ";
    try {
        const BoxFileContents box =
            ParseBoxFile(ReadTextFile(p.con.files, std::string(BoxFileDirectory) + "\\" + fileName));
        row += Column(box.date, 10) + "  " + Column(SplitBoxFileHeader(box.header).name, 16) + " " +
               Column(box.maker, 16) + " " + std::string(TypeText(box.boxKind));
    } catch (const NumberedError&) {
        row += "-- non leggibile come box --";
    }
    return row;
}

}  // namespace

std::vector<StoredBoxEntry> StoredBoxes(Program& p) {
    std::vector<StoredBoxEntry> boxes;
    for (const std::string& name : p.con.files.list(BoxFileDirectory))
        if (!name.starts_with(".")) boxes.push_back({name, RowOf(p, name)});  // not the hidden temporaries
    return boxes;
}

std::string ChooseStoredBox(Program& p) {
    const std::vector<StoredBoxEntry> boxes = StoredBoxes(p);
    ListPage page{"ARCHIVIO STORICO BOX :",
                  "Nome box      Data        Woofer           Costruttore      Tipo",
                  {}};
    for (const StoredBoxEntry& box : boxes) page.items.push_back(box.row);
    const auto chosen = PickFromList(p, page);
    return chosen ? boxes[*chosen].fileName : "";
}

}  // namespace tvx
