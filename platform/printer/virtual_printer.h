#pragma once
// The virtual printer: a 9-pin dot-matrix printer of the Epson class on 8.5 x 11 inch
// continuous form, in stages: the printer language turns a job's bytes into sheets
// (printer_language.h), each sheet is printed dot by dot (sheet_raster.h), the sheets become
// one PDF (printout_pdf.h), and a print command may take it (print_command.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/paper.h"
#include "platform/printer/print_command.h"
#include "platform/printer/printer_language.h"
#include "platform/printer/printout_pdf.h"
#include "platform/printer/sheet_raster.h"

namespace tvx {

// What happens around a job's document: `progress` is told each page as it is written (a long
// catalogue takes a while), `finished` the path of each complete printout, and
// `printCommand`, when not empty, is run with that path as its last argument, `meanwhile`
// called as the program waits for it.
struct PrintoutServices {
    std::function<void(int page)> progress;
    std::function<void(const std::filesystem::path&)> finished;
    std::vector<std::string> printCommand;
    WhileWaiting meanwhile;
    Paper paper = Paper::System;
};

// The printer sink: prints a job's sheets into a PDF as the paper leaves them, so that a job
// of any length holds one sheet in memory, and puts the PDF in `directory` when the job ends.
// A job that leaves no ink gives no document; a job still pending when the printer is
// destroyed is put out then.
class VirtualPrinter {
public:
    explicit VirtualPrinter(std::filesystem::path dir, PrintoutServices s = {});
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter&) = delete;
    VirtualPrinter& operator=(const VirtualPrinter&) = delete;

    void write(const std::string& bytes);
    void endJob();

    std::filesystem::path directory;
    PrintoutServices services;
    std::filesystem::path lastPrintout;  // the last PDF written, empty before

private:
    struct Job;
    std::unique_ptr<Job> job_;  // the job in progress, none between jobs
};

}  // namespace tvx
