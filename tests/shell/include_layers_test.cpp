// The folders form layers that run one way: a folder includes its own headers and those of the
// folders below it, never one above. The table here is the one the build links by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Folders = std::set<std::string>;

// Each program folder and the folders it may include besides itself.
std::map<std::string, Folders> LayerTable() {
    const Folders records = {"transducer/records", "enclosure/records", "simulation/records"};
    Folders core = records;
    core.insert("platform");
    Folders subsystem = core;
    subsystem.insert("shell/core");
    auto with = [](Folders base, std::initializer_list<const char*> more) {
        base.insert(more.begin(), more.end());
        return base;
    };
    std::map<std::string, Folders> table = {
        {"platform", {}},
        {"platform/hosts", {"platform"}},
        {"platform/virtual_printer_pdf", {"platform"}},
        {"transducer/records", {}},
        {"enclosure/records", {}},
        {"simulation/records", {}},
        {"shell/core", core},
        {"printing", subsystem},
        {"utilities", subsystem},
        {"transducer", subsystem},
        {"archive", with(subsystem, {"transducer"})},
        {"simulation", with(subsystem, {"printing"})},
        {"enclosure", with(subsystem, {"simulation", "printing"})},
    };
    Folders top;
    for (const auto& [folder, allowed] : table) top.insert(folder);
    table["shell"] = top;
    return table;
}

// Folders outside the program: the entry point, tests, benchmarks, fuzzers, build tools.
bool OutsideTheProgram(const std::string& folder) {
    for (const char* outside : {"tests", "bench", "fuzz", "tools", "docs", "cmake"})
        if (folder == outside || folder.starts_with(std::string(outside) + "/")) return true;
    return folder.empty() || folder.starts_with("build") || folder.starts_with(".");
}

TEST(IncludeLayers, NoFolderIncludesOneAboveIt) {
    const fs::path root = TVX_SOURCE_DIR;
    const std::map<std::string, Folders> table = LayerTable();
    const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
    std::string offences;
    int arrows = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            if (OutsideTheProgram(relative)) it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string folder = fs::path(relative).parent_path().generic_string();
        if (OutsideTheProgram(folder)) continue;
        const auto layer = table.find(folder);
        if (layer == table.end()) {
            offences += relative + ": folder not in the layer table\n";
            continue;
        }
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = fs::path(m[1].str()).parent_path().generic_string();
            if (target.empty() || target == folder) continue;  // own or generated header
            ++arrows;
            if (!layer->second.contains(target)) offences += relative + " includes " + m[1].str() + "\n";
        }
    }
    EXPECT_GT(arrows, 50) << "the scan found the includes";
    EXPECT_EQ(offences, "");
}

}  // namespace
