#pragma once
// Four stored boxes of each kind, for the example woofer AW-200 of the example archive: what a
// design report compares.
#include <string>
#include <vector>

#include "archive/archive.h"
#include "core/program.h"
#include "enclosure/box_file_format.h"
#include "platform/files/files.h"

namespace tvx::testing {

struct ReportBox {
    const char* file;
    int16_t kind;
    const char* tag;  // "B6" for the reflex with the auxiliary filter
};

inline const std::vector<ReportBox>& ReportBoxes() {
    static const std::vector<ReportBox> boxes = {
        {"REFLEX.BX", 1, ""}, {"B6.BX", 1, "B6"}, {"CLOSED.BX", 2, ""}, {"SYMM.BX", 3, ""}};
    return boxes;
}

// Seeds the example archive and writes the four box files into HFX/SPEAKERS; returns their names.
inline std::vector<std::string> PutReportBoxes(Program& p) {
    SeedExampleArchive(p);
    std::vector<std::string> names;
    for (const ReportBox& b : ReportBoxes()) {
        BoxFileContents box;
        box.boxKind = b.kind;
        box.header = BoxFileHeader("AW-200", b.tag);
        box.Fb = 35, box.Qb = 7, box.Vb = 0.05f, box.VentLength = 0.12f, box.VentArea = 0.0078f;
        box.Vab2 = 0.03f, box.Vb1 = 0.03f;
        box.date = "03-04-2026";
        WriteTextFile(p.con.files, std::string("\\HFX\\SPEAKERS\\") + b.file, ComposeBoxFile(box));
        names.push_back(b.file);
    }
    return names;
}

}  // namespace tvx::testing
