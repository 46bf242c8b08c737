#pragma once
// Output to PDF: the printed sheets of a job as the pages of one PDF (8.5 x 11 inch) through
// the PDF module, one file per job in the printout folder.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/paper.h"
#include "platform/printer/sheet_raster.h"

namespace tvx {

struct PdfWriter;

// Writes the sheets as one PDF (8.5 x 11 inch pages, or the form on A4 when the paper is A4) under the first free name of a job
// finished at `when`, which appears only when the document is complete; returns that name.
// Failures raise printer error 25, a missing PDF module error 68.
std::filesystem::path WritePrintoutPdf(const std::vector<PrintedSheet>& sheets,
                                       const std::filesystem::path& directory, std::time_t when,
                                       Paper paper = Paper::System);

// The names of a job finished at `when` (local time), tried in turn: DIR/2026-12-23_101530.pdf
// (n = 1), then with "_2", "_3" ...
std::filesystem::path PrintoutName(const std::filesystem::path& directory, std::time_t when, int n);

// A PDF being written under a hidden name beside its place, so that a printout is never seen
// half made; dropped unless completed.
class PrintoutDocument {
public:
    explicit PrintoutDocument(const std::filesystem::path& directory, Paper paper = Paper::System);
    ~PrintoutDocument();
    PrintoutDocument(const PrintoutDocument&) = delete;
    PrintoutDocument& operator=(const PrintoutDocument&) = delete;

    void page(const PrintedSheet& sheet);  // the next page
    // The document, on the disk, takes the first of the names of `when` that is free, claimed in
    // one step so that printouts finished at once never take one name; returns it.
    std::filesystem::path complete(std::time_t when);

private:
    const PdfWriter& writer_;
    std::filesystem::path directory_;
    std::string aside_;
    PdfSheet sheet_;
    void* document_ = nullptr;
    SheetRaster raster_;  // one for every sheet of the job

    void drop();
};

}  // namespace tvx
