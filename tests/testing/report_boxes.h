#pragma once
// Four stored boxes of each kind, for the example woofer AW-200 of the example archive: what a
// design report compares.
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "core/program.h"
#include "enclosure/box_file_format.h"
#include "jobs/design_report.h"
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

// The archive's woofer `name` is called `newName` from now on.
inline void RenameWoofer(Program& p, const std::string& name, const std::string& newName) {
    WooferArchive archive(p);
    for (long n = 1; n <= archive.recordCount(); ++n) {
        TransducerParams w = DecodeWooferRecord(archive.readImage(n));
        if (w.Name != name) continue;
        w.Name = newName;
        archive.write(n, EncodeWooferRecord(w));
    }
}

// Seeds the example archive and writes the four box files into HFX/SPEAKERS, for the example
// woofer AW-200 under the name `woofer`; returns their names.
inline std::vector<std::string> PutReportBoxes(Program& p, const std::string& woofer = "AW-200") {
    SeedExampleArchive(p);
    if (woofer != "AW-200") RenameWoofer(p, "AW-200", woofer);
    std::vector<std::string> names;
    for (const ReportBox& b : ReportBoxes()) {
        BoxFileContents box;
        box.boxKind = b.kind;
        box.header = BoxFileHeader(woofer, b.tag);
        box.Fb = 35, box.Qb = 7, box.Vb = 0.05f, box.VentLength = 0.12f, box.VentArea = 0.0078f;
        box.Vab2 = 0.03f, box.Vb1 = 0.03f;
        box.date = "03-04-2026";
        WriteTextFile(p.con.files, std::string("\\HFX\\SPEAKERS\\") + b.file, ComposeBoxFile(box));
        names.push_back(b.file);
    }
    return names;
}

// The archive's woofer `name` gets the voice coil's inductance `Le` (H) in the extension file.
inline void GiveInductance(Program& p, const std::string& name, float Le, float R2 = 0, float L2 = 0) {
    WooferArchive archive(p);
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const TransducerParams w = DecodeWooferRecord(archive.readImage(n));
        if (w.Name == name) StoreExtensionLine(p, archive, n, w, {Le, 0, 0, "", "", R2, L2});
    }
}

// What the report of `request` writes with the page on standard output.
struct ReportRun {
    int status = 0;
    std::string page, errors;
};

inline ReportRun RunReport(Program& p, ReportRequest request) {
    request.html = "-";
    std::ostringstream page, errors;
    const int status = WriteDesignReport(p, request, page, errors);
    return {status, page.str(), errors.str()};
}

}  // namespace tvx::testing
