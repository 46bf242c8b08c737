#pragma once
// The PDF writer of the virtual printer lives in a module of its own (torvalex-pdf.so), so
// that only a run which writes a printout maps cairo. This is the whole of what the program
// and the module share.
#include <cstdint>

namespace tvx {

constexpr const char* PdfModuleFile = "torvalex-pdf.so";
constexpr const char* PdfModuleEntry = "tvx_pdf_writer";

// One page of ink: `width` x `height` dots, each row `stride` bytes (a multiple of 4), the
// leftmost dot of a byte in its lowest bit; 1 = ink.
struct InkPage {
    int width = 0, height = 0, stride = 0;
    const uint8_t* bits = nullptr;  // null: a blank page
    double leftPt = 0;  // the ink's left edge from the page's, in points (negative: its margin is cut)
};

struct PdfWriter {
    // A document of pages `widthPt` x `heightPt` points written to `path`; null when it
    // cannot be started.
    void* (*open)(const char* path, double widthPt, double heightPt, const char* title);
    // Appends a page printed with the ink of `page` at `dotsPerInch`.
    void (*page)(void* document, const InkPage& page, double dotsPerInch);
    // Completes and closes the document: false when any of it could not be written.
    bool (*close)(void* document);
    // The paper the system is set to ("a4", "letter", ...), as libpaper reads it from PAPERSIZE,
    // PAPERCONF or /etc/papersize; its default when nothing is set.
    const char* (*systemPaperName)();
};

}  // namespace tvx

// The module's one export: returns the writer.
extern "C" const tvx::PdfWriter* tvx_pdf_writer();
