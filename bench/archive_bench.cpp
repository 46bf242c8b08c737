// The woofer archive's name search (the quick access of a box load) over a large archive:
// every record is read and compared, so the cost per record is the figure that counts.
#include <benchmark/benchmark.h>

#include <string>

#include "archive/archive.h"
#include "archive/woofer_record.h"
#include "platform/files.h"
#include "core/program.h"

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
        for (long n = 1; n <= Records; ++n) {
            w.Name = "W" + std::to_string(n);
            bytes += tvx::EncodeWooferRecord(w);
        }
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

}  // namespace
