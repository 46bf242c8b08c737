#pragma once
// Output to PDF: the printed sheets of a job as the pages of one PDF (8.5 x 11 inch) through
// the PDF module, one file per job in the printout folder.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/sheet_raster.h"

namespace tvx {

struct PdfWriter;

// Writes the sheets as one PDF (8.5 x 11 inch pages) at `file`, which appears only when the
// document is complete: it is written aside and then moved there. Failures raise printer
// error 25, a missing PDF module error 68.
void WritePrintoutPdf(const std::vector<PrintedSheet>& sheets, const std::filesystem::path& file);

// The file for a job finished at `when` (local time): DIR/2026-12-23_101530.pdf, or with
// "_2", "_3" ... when that name is taken.
std::filesystem::path PrintoutPath(const std::filesystem::path& directory, std::time_t when);

// A PDF being written under a hidden name beside its place, so that a printout is never seen
// half made; dropped unless completed.
class PrintoutDocument {
public:
    explicit PrintoutDocument(const std::filesystem::path& directory);
    ~PrintoutDocument();
    PrintoutDocument(const PrintoutDocument&) = delete;
    PrintoutDocument& operator=(const PrintoutDocument&) = delete;

    void page(const PrintedSheet& sheet);  // the next page
    void complete(const std::filesystem::path& file);  // the document takes its name

private:
    const PdfWriter& writer_;
    std::string aside_;
    void* document_ = nullptr;
    SheetRaster raster_;  // one for every sheet of the job

    void drop();
};

}  // namespace tvx
