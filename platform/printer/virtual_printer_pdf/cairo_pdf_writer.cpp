// The PDF pages of the virtual printer, drawn with cairo: each page's ink is a 1-bit mask
// through which a slightly worn black ribbon is painted.
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>
#include <paper.h>

#include <cstdlib>
#include <string>

#include "platform/printer/virtual_printer_pdf.h"

namespace {

struct Document {
    cairo_surface_t* surface;
    cairo_t* cr;
};

void* Open(const char* path, double widthPt, double heightPt, const char* title) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path, widthPt, heightPt);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, title);
    return new Document{surface, cairo_create(surface)};
}

void Page(void* document, const tvx::InkPage& page, double dotsPerInch) {
    cairo_t* cr = static_cast<Document*>(document)->cr;
    cairo_surface_t* ink = nullptr;
    if (page.bits) {
        // The ink is already laid out as cairo's 1-bit format on this little-endian machine.
        ink = cairo_image_surface_create_for_data(const_cast<unsigned char*>(page.bits), CAIRO_FORMAT_A1,
                                                  page.width, page.height, page.stride);
        cairo_save(cr);
        cairo_translate(cr, page.leftPt, 0);
        const double pointsPerDot = 72.0 / dotsPerInch;
        cairo_scale(cr, pointsPerDot, pointsPerDot);
        cairo_set_source_rgb(cr, 0.13, 0.13, 0.16);  // a black ribbon, slightly worn
        cairo_pattern_t* mask = cairo_pattern_create_for_surface(ink);
        cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
        cairo_restore(cr);
    }
    cairo_show_page(cr);  // the page and its image are written out here
    if (ink) {
        cairo_surface_finish(ink);  // nothing reads the caller's ink after this call
        cairo_surface_destroy(ink);
    }
}

bool Close(void* document) {
    auto* d = static_cast<Document*>(document);
    cairo_destroy(d->cr);
    cairo_surface_finish(d->surface);
    const bool written = cairo_surface_status(d->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(d->surface);
    delete d;
    return written;
}

// Read anew for every printout, so that a setting changed meanwhile is followed.
const char* SystemPaperName() {
    thread_local std::string name;
    paperinit();
    char* chosen = systempapername();
    name = chosen ? chosen : defaultpapername();
    std::free(chosen);
    paperdone();
    return name.c_str();
}

const tvx::PdfWriter Writer{Open, Page, Close, SystemPaperName};

}  // namespace

extern "C" const tvx::PdfWriter* tvx_pdf_writer() {
    return &Writer;
}
