// Output to PDF: the PDF module is loaded by the first printout; each document is written
// aside, made sure of on the disk and only then given its name.
#include "platform/printer/printout_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "platform/errors/numbered_error.h"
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

// Makes sure what was written is on the disk before the printout takes its name.
bool SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A new hidden file beside the printout's place, registered so that a run ended by a signal,
// or the next start after one killed outright, removes it. It gets the mode every created file
// gets (0666 less the umask), so that a printout can be printed by another user.
std::string CreateAside(const std::filesystem::path& directory) {
    std::filesystem::path made;
    const int fd = CreateTemporary(directory, PrintoutPrefix, ".pdf", made);
    if (fd < 0) RaiseError(err::PrinterFault);
    ::fchmod(fd, NewFileMode());
    ::close(fd);
    return made.string();
}

}  // namespace

PrintoutDocument::PrintoutDocument(const std::filesystem::path& directory)
    : writer_(LoadPdfWriter()), aside_(CreateAside(directory)) {
    document_ = writer_.open(aside_.c_str(), SheetWidth720 / 10.0, SheetHeight216 / 3.0, "TORVALEX");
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
        writer_.page(document_, InkPage{}, RasterDpi);
        return;
    }
    RasterizeSheetOn(sheet, raster_);
    writer_.page(document_, InkPage{raster_.width, raster_.height, raster_.stride, raster_.bits.data()},
                 RasterDpi);
}

void PrintoutDocument::complete(const std::filesystem::path& file) {
    const bool written = writer_.close(document_);
    document_ = nullptr;
    std::error_code ec;
    if (!written || !SyncFile(aside_) || (std::filesystem::rename(aside_, file, ec), ec))
        RaiseError(err::PrinterFault);
    UnregisterTemporary(aside_);
    aside_.clear();
}

void PrintoutDocument::drop() {
    std::error_code ec;
    std::filesystem::remove(aside_, ec);
    UnregisterTemporary(aside_);
    aside_.clear();
}

void WritePrintoutPdf(const std::vector<PrintedSheet>& sheets, const std::filesystem::path& file) {
    PrintoutDocument document(file.parent_path());
    for (const PrintedSheet& sheet : sheets) document.page(sheet);
    document.complete(file);
}

std::filesystem::path PrintoutPath(const std::filesystem::path& directory, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::filesystem::path path = directory / (std::string(stamp) + ".pdf");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = directory / (std::string(stamp) + "_" + std::to_string(n) + ".pdf");
    return path;
}

}  // namespace tvx
