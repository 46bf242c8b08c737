/*
 * Turns the box folder into ready-made text rows, shows them on a list page and hands back the
 * file name picked. StoredBoxes reads and parses the files before the page opens, so the page only
 * indexes a finished vector. A file that raises a numbered error keeps its place in the list with
 * a notice.
 */
#include "enclosure/box_file_list.h"

#include "core/frame.h"
#include "core/list_page.h"
#include "enclosure/box_file_format.h"
#include "enclosure/box_file_name.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

// A text in a column of `width`, cut or padded.
std::string Column(std::string_view text, std::size_t width) {
    return PadRight(Left(text, width), width);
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
        // The path is given in full because nothing here changes the current directory first.
        // Parsing ends before anything is added, so a failed row holds just the name column and
        // the notice.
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

// An empty folder and going back both give "", which StoreBox and LoadBox answer by prompting
// again.
std::string ChooseStoredBox(Program& p) {
    const std::vector<StoredBoxEntry> boxes = StoredBoxes(p);
    if (boxes.empty()) {
        p.con.speaker.cue(cue::Refused);  // nothing stored yet: the prompt stays
        return "";
    }
    ListPage page;
    page.drawFrame = [&p] {
        DrawPageFrame(p);
        p.con.printAt(5, 28, "T O R V A L E X   vers. " + p.state.version);
    };
    page.heading = "ARCHIVIO STORICO BOX :";
    // The titles start at offsets 0, 14, 26, 43 and 60, which follow from the column widths in
    // RowOf; change both together.
    page.columns = "Nome box      Data        Woofer           Costruttore      Tipo";
    page.count = boxes.size();
    page.row = [&boxes](std::size_t i) { return boxes[i].row; };
    const auto chosen = ChooseFromList(p, page);
    return chosen ? boxes[*chosen].fileName : "";
}

}  // namespace tvx
