// Output to PDF: the PDF module is loaded by the first printout; each document is written
// aside, made sure of on the disk and only then given a name no other printout has.
#include "platform/printer/printout_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/temporary_files.h"
#include "platform/modules/backend_module.h"
#include "platform/printer/virtual_printer_pdf.h"

namespace tvx {

namespace {

// The PDF writer, loaded the first time a printout is written.
const PdfWriter& LoadPdfWriter() {
    static const PdfWriter* writer = nullptr;
    if (!writer) {
        try {
            writer =
                reinterpret_cast<const PdfWriter* (*)()>(LoadBackendEntry(PdfModuleFile, PdfModuleEntry))();
        } catch (const BackendMissing& missing) {
            std::cerr << "torvalex: " << missing.what() << "\n";
            RaiseError(err::DeviceUnavailable);  // a printer that is not there
        }
    }
    return *writer;
}

// A new hidden file beside the printout's place, registered so that a run ended by a signal
// removes it, and the next run that writes there removes one left by a run killed outright. It
// gets the mode every created file gets (0666 less the umask), so that a printout can be printed
// by another user.
std::string CreateAside(const std::filesystem::path& directory) {
    std::filesystem::path made;
    const int fd = CreateTemporary(directory, PrintoutPrefix, ".pdf", made);
    if (fd < 0) RaiseError(err::PrinterFault);
    ::fchmod(fd, NewFileMode());
    ::close(fd);
    return made.string();
}

}  // namespace

PrintoutDocument::PrintoutDocument(const std::filesystem::path& directory, Paper paper)
    : writer_(LoadPdfWriter()),
      directory_(directory),
      aside_(CreateAside(directory)),
      sheet_(PdfSheetOf(paper == Paper::System ? PaperNamed(writer_.systemPaperName()) : paper)) {
    document_ = writer_.open(aside_.c_str(), sheet_.widthPt, sheet_.heightPt, "TORVALEX");
    if (!document_) {
        drop();
        RaiseError(err::PrinterFault);
    }
}

PrintoutDocument::~PrintoutDocument() {
    if (document_) writer_.close(document_);
    if (!aside_.empty()) drop();
}

void PrintoutDocument::page(const PrintedSheet& sheet) {
    if (sheet.blank()) {
        writer_.page(document_, InkPage{.leftPt = sheet_.inkLeftPt}, RasterDpi);
        return;
    }
    RasterizeSheetOn(sheet, raster_);
    writer_.page(document_,
                 InkPage{raster_.width, raster_.height, raster_.stride, raster_.bits.data(), sheet_.inkLeftPt},
                 RasterDpi);
}

std::filesystem::path PrintoutDocument::complete(std::time_t when) {
    const bool written = writer_.close(document_);
    document_ = nullptr;
    if (!written) RaiseError(err::PrinterFault);
    try {
        // On the disk before it has its name, and the name on the disk after.
        SyncToDisk(aside_);
        for (int n = 1;; ++n) {
            const std::filesystem::path file = PrintoutName(directory_, when, n);
            if (!MoveToFreeName(aside_, file)) continue;
            UnregisterTemporary(aside_);
            aside_.clear();
            SyncToDisk(directory_);
            return file;
        }
    } catch (const NumberedError&) {
        RaiseError(err::PrinterFault);
    }
}

void PrintoutDocument::drop() {
    std::error_code ec;
    std::filesystem::remove(aside_, ec);
    UnregisterTemporary(aside_);
    aside_.clear();
}

std::filesystem::path WritePrintoutPdf(const std::vector<PrintedSheet>& sheets,
                                       const std::filesystem::path& directory, std::time_t when,
                                       Paper paper) {
    PrintoutDocument document(directory, paper);
    for (const PrintedSheet& sheet : sheets) document.page(sheet);
    return document.complete(when);
}

std::filesystem::path PrintoutName(const std::filesystem::path& directory, std::time_t when, int n) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    return directory / (std::string(stamp) + (n > 1 ? "_" + std::to_string(n) : "") + ".pdf");
}

}  // namespace tvx
