#include "tests/e2e/scenario_runner.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "archive/woofer_record.h"
#include "platform/errors/numbered_error.h"
#include "platform/hosts/headless_host.h"
#include "platform/screen/cp437.h"
#include "platform/screen/png_writer.h"
#include "platform/screen/text.h"
#include "shell/shell.h"

namespace tvx::e2e {

std::vector<ScriptStep> ParseKeyFile(const std::string& text) {
    std::vector<ScriptStep> steps(1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("@ ", 0) == 0) {
            steps.back().label = line.substr(2);
            steps.emplace_back();
            continue;
        }
        steps.back().keys += line;
    }
    return steps;
}

namespace {

struct Driver {
    Program* p;
    const std::vector<ScriptStep>* steps;
    std::filesystem::path pngDir;
    CheckpointAction atCheckpoint;
    std::size_t current = 0;  // the step whose keys are being typed
    RunRecord record;

    void snapshot(const std::string& label) {
        record.snapshots.push_back({label, p->con.page.gridText()});
        if (!pngDir.empty()) WritePagePng(p->con.page, (pngDir / (label + ".png")).string());
        if (atCheckpoint) atCheckpoint(label);
    }
    // The program waits with the queue empty: the current step's checkpoint is due.
    std::string nextKey() {
        for (;;) {
            if (current >= steps->size()) throw KeysExhausted();
            const std::string& label = (*steps)[current].label;
            if (!label.empty()) snapshot(label);
            if (++current >= steps->size()) throw KeysExhausted();
            p->con.queueKeys((*steps)[current].keys);
            if (!p->con.keys.empty()) {
                std::string key = p->con.keys.front();
                p->con.keys.pop_front();
                return key;
            }
        }
    }
};

std::string DriverKey(void* context, bool) {
    return static_cast<Driver*>(context)->nextKey();
}

}  // namespace

RunRecord RunSteps(Program& p, const std::vector<ScriptStep>& steps, const std::filesystem::path& pngDir,
                   const CheckpointAction& atCheckpoint) {
    Driver driver{&p, &steps, pngDir, atCheckpoint, 0, {}};
    const Host previous = p.con.host;
    p.con.host.context = &driver;
    p.con.host.key = DriverKey;
    const HeadlessResult result = RunHeadless(p.con, steps.empty() ? "" : steps.front().keys,
                                              HeadlessOutputs{}, [&] { StartProgram(p); });
    p.con.host = previous;
    driver.record.end = result.keysExhausted ? RunEnd::KeysUsedUp : RunEnd::Quit;
    // Checkpoints after the program's end see its last screen.
    for (; driver.current < steps.size(); ++driver.current)
        if (!steps[driver.current].label.empty()) driver.snapshot(steps[driver.current].label);
    return driver.record;
}

std::string NormaliseDates(std::string text) {
    const std::string date = ScenarioDate;
    const std::string dayFirst = date.substr(3, 3) + date.substr(0, 2) + date.substr(5);
    const std::pair<std::string, std::string> forms[] = {{date, "MM-DD-YYYY"}, {dayFirst, "DD-MM-YYYY"}};
    for (const auto& [form, mark] : forms) {
        for (std::size_t at = text.find(form); at != std::string::npos;
             at = text.find(form, at + mark.size()))
            text.replace(at, form.size(), mark);
    }
    return text;
}

std::string DescribePrinted(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        if (c == 27 && i + 4 < bytes.size() && bytes[i + 1] == '*') {
            const std::size_t columns =
                static_cast<uint8_t>(bytes[i + 3]) + 256u * static_cast<uint8_t>(bytes[i + 4]);
            const std::size_t end = std::min(bytes.size(), i + 5 + columns);
            long dots = 0;
            for (std::size_t k = i + 5; k < end; ++k) dots += std::popcount(static_cast<uint8_t>(bytes[k]));
            out += "<27>*<" + std::to_string(static_cast<uint8_t>(bytes[i + 2])) + "> [bit image " +
                   std::to_string(end - i - 5) + " columns, " + std::to_string(dots) + " dots]";
            i = end - 1;
        } else if (c == 13 && i + 1 < bytes.size() && bytes[i + 1] == 10) {
            out += "\n";
            ++i;
        } else if (c < 32 || c == 127) {
            out += "<" + std::to_string(c) + ">";
        } else {
            out += Cp437Char(c);
        }
    }
    return out;
}

std::string DescribeArchive(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return "no archive\n";
    const std::string bytes = ReadWholeFile(file);
    std::ostringstream out;
    if (bytes.size() % WooferRecordSize != 0)
        out << "length " << bytes.size() << " is not a whole number of records\n";
    for (std::size_t at = 0; at + WooferRecordSize <= bytes.size(); at += WooferRecordSize) {
        const std::string_view record(bytes.data() + at, WooferRecordSize);
        const TransducerParams w = DecodeWooferRecord(record);
        out << at / WooferRecordSize + 1 << (IsDeletedRecord(record) ? " deleted " : " ") << "[" << w.Maker
            << "] [" << w.Name << "] " << w.Verified << " Fs=" << w.Fs << " Qm=" << w.Qm << " Qe=" << w.Qe
            << " Qt=" << w.Qt << " Mms=" << w.Mms << " Vas=" << w.Vas << " Znom=" << w.Znom << " Sd=" << w.Sd
            << " Xmax=" << w.Xmax << " Zmax=" << w.Zmax << " Re=" << w.Re << " Pe=" << w.Pe << " [" << w.Notes
            << "]\n";
    }
    return out.str();
}

void TempDrive::attach(Program& p, bool makeProgramDirs) const {
    p.con.files.driveRoot = root;
    if (makeProgramDirs)
        for (const char* dir : {"\\HFX\\Woofers", "\\HFX\\SPEAKERS", "\\PRINTOUT"}) p.con.files.makeDirs(dir);
}

std::vector<Section> ParseSections(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("@ ", 0) == 0) {
            sections.push_back({line.substr(2), ""});
        } else if (!sections.empty()) {
            sections.back().body += line + "\n";
        }
    }
    return sections;
}

std::string JoinSections(const std::vector<Section>& sections) {
    std::string text;
    for (const Section& s : sections) {
        text += "@ " + s.header + "\n" + s.body;
        if (!s.body.empty() && s.body.back() != '\n') text += "\n";
    }
    return text;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path ScenarioDir() {
    return std::filesystem::path(TVX_SOURCE_DIR) / "tests/e2e/scenarios";
}

}  // namespace tvx::e2e
