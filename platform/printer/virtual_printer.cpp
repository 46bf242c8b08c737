// The virtual printer as a printer sink: the stages put together, one job at a time.
#include "platform/printer/virtual_printer.h"

#include <ctime>

#include "platform/errors/numbered_error.h"

namespace tvx {

struct VirtualPrinter::Job {
    VirtualPrinter& printer;
    PrinterInterpreter interpreter;
    std::unique_ptr<PrintoutDocument> document;  // opened by the first sheet with ink
    int blankSheets = 0;  // blank sheets before it, put in then
    int pages = 0;

    explicit Job(VirtualPrinter& p) : printer(p), interpreter([this](PrintedSheet&& sheet) { put(sheet); }) {}

    void put(const PrintedSheet& sheet) {
        // Paper moved without ink (a form feed alone) is worth no document.
        if (!document && sheet.blank()) {
            ++blankSheets;
            return;
        }
        if (!document) {
            std::error_code ec;
            std::filesystem::create_directories(printer.directory, ec);
            if (ec) RaiseError(err::PrinterFault);
            document = std::make_unique<PrintoutDocument>(printer.directory, printer.services.paper);
            for (; blankSheets > 0; --blankSheets) add(PrintedSheet{});
        }
        add(sheet);
    }
    void add(const PrintedSheet& sheet) {
        if (printer.services.progress) printer.services.progress(++pages);
        document->page(sheet);
    }
};

VirtualPrinter::VirtualPrinter(std::filesystem::path dir, PrintoutServices s)
    : directory(std::move(dir)), services(std::move(s)) {}

void VirtualPrinter::write(const std::string& bytes) {
    if (!job_) job_ = std::make_unique<Job>(*this);
    try {
        job_->interpreter.feed(bytes);
    } catch (...) {
        job_.reset();  // a job that failed leaves no document
        throw;
    }
}

void VirtualPrinter::endJob() {
    if (!job_) return;
    const std::unique_ptr<Job> job = std::move(job_);
    job->interpreter.finish();
    if (!job->document) return;
    const std::filesystem::path file = job->document->complete(std::time(nullptr));
    lastPrintout = file;
    if (services.finished) services.finished(file);
    if (!services.printCommand.empty()) RunPrintCommand(services.printCommand, file, services.meanwhile);
}

VirtualPrinter::~VirtualPrinter() {
    try {
        endJob();
    } catch (...) {
        // The program is ending: there is nobody left to tell.
    }
}

}  // namespace tvx
