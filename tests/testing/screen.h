#pragma once
// Readers of the headless console: a stretch of one screen row, the whole screen, the sounds,
// the print jobs.
#include <algorithm>
#include <memory>
#include <string>

#include "core/program.h"
#include "platform/screen/text.h"

namespace tvx::testing {

// Text of `length` characters from `column` of `row`.
inline std::string TextAt(const Program& p, int row, int column, std::size_t length) {
    return Mid(p.con.page.rowText(row), column, length);
}

inline bool ScreenShows(const Program& p, const std::string& text) {
    return p.con.page.gridText().find(text) != std::string::npos;
}

// How often the speaker played `cue` (a tune such as "L15O0F" or a tone such as "tone 800 4").
inline int CueCount(const Program& p, const std::string& cue) {
    return static_cast<int>(std::count(p.con.speaker.log.begin(), p.con.speaker.log.end(), cue));
}

// Counts in `jobs` the print jobs the program ends from now on; the bytes still reach the sink
// that was in place.
inline void CountPrintJobs(Program& p, int& jobs) {
    struct Counter {
        PrinterSink inner;
        std::shared_ptr<void> innerOwner;
        int* jobs;
    };
    Printer& printer = p.con.printer;
    auto counter = std::make_shared<Counter>(Counter{printer.sink, printer.sinkOwner, &jobs});
    printer.sink.context = counter.get();
    printer.sink.write = [](void* c, const std::string& bytes) {
        const PrinterSink& inner = static_cast<Counter*>(c)->inner;
        if (inner.write) inner.write(inner.context, bytes);
    };
    printer.sink.endJob = [](void* c) {
        auto* counter = static_cast<Counter*>(c);
        ++*counter->jobs;
        if (counter->inner.endJob) counter->inner.endJob(counter->inner.context);
    };
    printer.sinkOwner = counter;
}

}  // namespace tvx::testing
