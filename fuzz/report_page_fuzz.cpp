// Any texts and numbers a report's designs may carry (box files' names, makers and names from
// a hand-edited archive, values beyond reach): the page either names a value that is no
// finite number or is written whole, every text escaped, so that no text opens or closes an
// element or a script of the page, and no script holds "inf" or "nan".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "jobs/design_report.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "report page: %s\n", what);
    std::abort();
}

// The input, taken piece by piece: texts end at a zero byte, numbers are 4 raw bytes.
struct Input {
    std::string_view rest;
    std::string text() {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        std::string t(rest.substr(0, std::min<std::size_t>(end, 200)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        return t;
    }
    float number() {
        float x = 1;
        if (rest.size() >= 4) {
            std::memcpy(&x, rest.data(), 4);
            rest.remove_prefix(4);
        }
        return x;
    }
    unsigned byte() {
        if (rest.empty()) return 0;
        const auto b = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
};

std::size_t Count(const std::string& text, const char* what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<ReportDesign> Designs(Input in, bool plain) {
    std::vector<ReportDesign> designs(1 + in.byte() % MaxReportDesigns);
    for (ReportDesign& d : designs) {
        const auto text = [&] { return plain ? (in.text(), std::string("x")) : in.text(); };
        d.label = text();
        d.title = text();
        for (int i = in.byte() % 4; i > 0; --i) d.woofer.emplace_back(text(), text());
        for (int i = in.byte() % 4; i > 0; --i) d.box.emplace_back(text(), text());
        d.Pe = in.number(), d.Znom = in.number();
        d.sheet.testPower = in.number();
        d.sheet.hasDuct = in.byte() % 2;
        for (int i = in.byte() % 8; i > 0; --i) {
            ExportPoint e;
            e.frequency = in.number(), e.spl = in.number(), e.impedance = in.number();
            e.excursionMm = in.number(), e.maxPowerPe = in.number();
            d.sheet.points.push_back(e);
        }
        d.plan.panelMm = in.number();
        d.plan.chambers.push_back({text(), in.number(), in.number(), in.number(), in.number(), in.number()});
        d.plan.panels.push_back({text(), static_cast<int>(in.byte()), in.number(), in.number()});
    }
    return designs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
    const ReportPageInfo info{"M/6", "03-14-1996", 17.25f, {}};
    std::string page, plain;
    try {
        page = DesignReportPage(Designs(in, false), info);
    } catch (const ValueNotFinite&) {
        return 0;
    }
    try {
        plain = DesignReportPage(Designs(in, true), info);
    } catch (const ValueNotFinite&) {
        Fail("the page of plain texts failed where the other did not");
    }
    for (const char* markup : {"<script", "</script", "<style", "<h2", "<table", "<tr", "<!--"})
        if (Count(page, markup) != Count(plain, markup)) Fail("a text was written as markup");
    const std::size_t data0 = page.rfind("<script>\nconst frequencies = ["),
                      data1 = page.find("\nconst quantities", data0);
    if (data0 == std::string::npos || data1 == std::string::npos) Fail("no data script");
    // Outside the JSON strings of the data script, no "inf" or "nan" stands as a value.
    const std::string_view script = std::string_view(page).substr(data0, data1 - data0);
    bool quoted = false;
    for (std::size_t at = 0; at < script.size(); ++at) {
        if (quoted && script[at] == '\\') {
            ++at;
            continue;
        }
        if (script[at] == '"') quoted = !quoted;
        if (!quoted && (script.substr(at, 3) == "inf" || script.substr(at, 3) == "nan"))
            Fail("a number is no number");
    }
    return 0;
}
