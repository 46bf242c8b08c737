// The woofer archive's name search (the quick access of a box load) over a large archive:
// every record is read and compared, so the cost per record is the figure that counts. And
// the listing of the whole archive with an extension line for every record, as --list does.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_listing.h"
#include "archive/woofer_record.h"
#include "core/program.h"
#include "platform/files/files.h"

namespace {

constexpr long Records = 100000;

// One archive for all runs; the woofer searched for is the last record.
tvx::Program& ProgramWithLargeArchive() {
    static tvx::Program p = [] {
        tvx::Program q;
        q.con.files.makeDirs("\\HFX\\Woofers");
        tvx::RandomFile file(q.con.files, "\\HFX\\Woofers\\Woofers.NEW", tvx::WooferRecordSize);
        tvx::TransducerParams w;
        w.Maker = "BENCH";
        w.Verified = std::string("SI");
        w.Fs = 30, w.Qm = 4, w.Qe = 0.4f, w.Qt = 0.36f, w.Mms = 0.05f, w.Vas = 0.1f, w.Znom = 8,
        w.Sd = 0.035f, w.Xmax = 0.005f, w.Zmax = 40, w.Re = 6, w.Pe = 100;
        std::string bytes;
        tvx::ExtensionTable extensions;
        for (long n = 1; n <= Records; ++n) {
            w.Name = "W" + std::to_string(n);
            bytes += tvx::EncodeWooferRecord(w);
            extensions[n] = tvx::LineFor(w, {0.00105f, 1.5f, 1, "imported 12-23-2026 from bench.csv", ""});
        }
        std::filesystem::path failing;
        tvx::WriteFilesTogether({{q.con.files.resolve(tvx::ExtensionFile), tvx::ExtensionText(extensions)}},
                                failing);
        for (long n = 1; n <= Records; ++n)
            file.writeRecord(n, bytes.substr(static_cast<std::size_t>(n - 1) * tvx::WooferRecordSize,
                                             tvx::WooferRecordSize));
        file.close();
        return q;
    }();
    return p;
}

void BM_NameSearchPerRecord(benchmark::State& state) {
    tvx::Program& p = ProgramWithLargeArchive();
    const std::string last = "W" + std::to_string(Records);
    for (auto _ : state) {
        tvx::ArchiveProcedure(p, last);
        if (p.woofer.ArchiveRecordNo != Records) state.SkipWithError("the last record was not found");
    }
    // Time per record read and compared.
    state.counters["per_record"] = benchmark::Counter(
        Records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NameSearchPerRecord)->Unit(benchmark::kMillisecond);

// A stream that counts what is written and keeps none of it, as a terminal or a pipe would.
struct CountingBuffer : std::streambuf {
    std::size_t bytes = 0;
    int overflow(int c) override { return ++bytes, c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return bytes += n, n; }
};

void BM_ListWholeArchive(benchmark::State& state) {
    tvx::Program& p = ProgramWithLargeArchive();
    const bool csv = state.range(0) != 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        tvx::ListDrivers(p, {}, csv, out);
        if (buffer.bytes < Records * 40) state.SkipWithError("the listing is short");
    }
    state.SetLabel(csv ? "csv" : "table");
}
BENCHMARK(BM_ListWholeArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
