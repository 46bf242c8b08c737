// The printer's costs: a PDF page of the virtual printer for a graph hard copy and for a
// catalogue page (bytes to finished document), and the catalogue of a 100 000-record archive
// sent to a printer file, per record.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "archive/archive_printout.h"
#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "bench/bench_fixtures.h"
#include "core/program.h"
#include "platform/hosts/headless_host.h"
#include "platform/printer/printer_destinations.h"
#include "platform/printer/virtual_printer.h"
#include "printing/printing.h"
#include "shell/shell.h"
#include "tests/testing/printed_bytes.h"

namespace {

using tvx::Program;

using tvx::bench::NewDirectory;
using tvx::testing::RecordPrinted;

// A drive whose archive holds `records` copies of one woofer.
std::unique_ptr<Program> ProgramWithArchive(long records) {
    auto p = std::make_unique<Program>();
    p->con.files.driveRoot = NewDirectory();
    std::filesystem::create_directories(p->con.files.driveRoot / "HFX" / "Woofers");
    tvx::TransducerParams w;
    w.Name = "W300", w.Maker = "ACME", w.Verified = "SI", w.Notes = "catalogue";
    w.Fs = 30, w.Qt = 0.35f, w.Vas = 0.1f, w.Znom = 8, w.Xmax = 0.005f, w.Pe = 100;
    const std::string record = tvx::EncodeWooferRecord(w);
    std::ofstream out(p->con.files.driveRoot / "HFX" / "Woofers" / "Woofers.NEW", std::ios::binary);
    for (long n = 0; n < records; ++n) out << record;
    return p;
}

std::string HardCopyBytes() {
    Program p;
    p.con.files.driveRoot = NewDirectory();
    // A bass reflex of row 5 for a woofer typed by hand, and graph 1 on the page.
    tvx::RunHeadless(p.con, tvx::bench::RoadToGraph, {}, [&] { tvx::StartProgram(p); });
    const auto bytes = RecordPrinted(p.con.printer);
    tvx::ScreenHardcopy(p);
    return *bytes;
}

std::string CatalogueBytes(long records) {
    auto p = ProgramWithArchive(records);
    const auto bytes = RecordPrinted(p->con.printer);
    tvx::WooferArchive archive(*p);
    tvx::PrintCatalogue(*p, archive);
    return *bytes;
}

// Bytes of one job to a finished PDF, per page.
void PdfPages(benchmark::State& state, const std::string& bytes) {
    const std::filesystem::path dir = NewDirectory();
    const auto sheets = tvx::InterpretPrinterBytes(bytes);
    for (auto _ : state) std::filesystem::remove(tvx::WritePrintoutPdf(tvx::InterpretPrinterBytes(bytes), dir, 0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sheets.size()));
    state.counters["seconds/page"] = benchmark::Counter(
        static_cast<double>(state.iterations() * sheets.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    std::filesystem::remove_all(dir);
}

void BM_PdfHardCopyPage(benchmark::State& state) {
    PdfPages(state, HardCopyBytes());
}
BENCHMARK(BM_PdfHardCopyPage)->Unit(benchmark::kMillisecond);

void BM_PdfCataloguePage(benchmark::State& state) {
    PdfPages(state, CatalogueBytes(49));
}  // ten full pages
BENCHMARK(BM_PdfCataloguePage)->Unit(benchmark::kMillisecond);

// The whole catalogue of a large archive to a printer file (here /dev/null), per record.
void BM_CatalogueToPrinterFile(benchmark::State& state) {
    const long records = state.range(0);
    auto p = ProgramWithArchive(records);
    tvx::ConnectPrinter(p->con, {"/dev/null", ""});
    for (auto _ : state) {
        tvx::WooferArchive archive(*p);
        tvx::PrintCatalogue(*p, archive);
        p->con.printer.endJob();
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["seconds/record"] =
        benchmark::Counter(static_cast<double>(state.iterations() * records),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(p->con.files.driveRoot);
}
BENCHMARK(BM_CatalogueToPrinterFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
