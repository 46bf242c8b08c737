// The woofer archive's name search (the quick access of a box load) over a large archive:
// every record is read and compared, so the cost per record is the figure that counts. And
// the listing of the whole archive with an extension line for every record, as --list does.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <ostream>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_listing.h"
#include "archive/woofer_record.h"
#include "core/program.h"
#include "platform/files/files.h"

// The heap the program holds, counted at every allocation of this binary, and its peak: what a
// listing costs in memory beyond what was held before it.
namespace {
std::atomic<std::size_t> heapNow{0}, heapPeak{0};
}  // namespace

void* operator new(std::size_t bytes) {
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    const std::size_t now = heapNow += malloc_usable_size(block);
    for (std::size_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return block;
}
void operator delete(void* block) noexcept {
    if (!block) return;
    heapNow -= malloc_usable_size(block);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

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

// Time, and the heap the listing holds at its most beside the size of the two files it reads:
// at most twice their size.
void BM_ListWholeArchive(benchmark::State& state) {
    tvx::Program& p = ProgramWithLargeArchive();
    const bool csv = state.range(0) != 0;
    std::size_t most = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        const std::size_t before = heapPeak = heapNow.load();
        tvx::ListDrivers(p, {}, csv, out);
        most = std::max(most, heapPeak - before);
        if (buffer.bytes < Records * 40) state.SkipWithError("the listing is short");
    }
    const double files = static_cast<double>(
        std::filesystem::file_size(p.con.files.resolve("\\HFX\\Woofers\\Woofers.NEW")) +
        std::filesystem::file_size(p.con.files.resolve(tvx::ExtensionFile)));
    state.counters["heap_MB"] = static_cast<double>(most) / 1e6;
    state.counters["files_MB"] = files / 1e6;
    state.counters["heap_per_file_byte"] = static_cast<double>(most) / files;
    if (static_cast<double>(most) > 2 * files) state.SkipWithError("the listing holds more than twice its files");
    state.SetLabel(csv ? "csv" : "table");
}
BENCHMARK(BM_ListWholeArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
