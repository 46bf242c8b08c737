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

struct Layer {
    int level;
    Folders uses;  // the folders it may include besides itself
};

// Each program folder, its layer and the folders it may include.
std::map<std::string, Layer> LayerTable() {
    // The platform's rooms make one library and may use one another; the hosts and the PDF
    // writer stand on them.
    const Folders platform = {"platform/screen", "platform/printer", "platform/files", "platform/sound",
                              "platform/errors", "platform/numbers", "platform/modules"};
    auto with = [](Folders base, std::initializer_list<const char*> more) {
        base.insert(more.begin(), more.end());
        return base;
    };
    const Folders core = with(platform, {"records"});
    const Folders subsystem = with(core, {"core"});
    std::map<std::string, Layer> table = {
        {"platform", {1, {}}},
        {"platform/hosts", {1, platform}},
        {"platform/printer/virtual_printer_pdf", {1, {"platform/printer"}}},
        {"records", {1, {}}},
        {"core", {2, core}},
        {"measurement", {2, core}},
        {"printing", {3, subsystem}},
        {"utilities", {3, subsystem}},
        {"transducer", {3, subsystem}},
        {"archive", {4, with(subsystem, {"transducer"})}},
        {"simulation", {4, with(subsystem, {"printing", "measurement"})}},
        {"enclosure", {5, with(subsystem, {"simulation", "printing"})}},
    };
    for (const std::string& room : platform) table[room] = {1, platform};
    Folders below_top;
    for (const auto& [folder, layer] : table) below_top.insert(folder);
    table["shell"] = {6, below_top};
    // The jobs without a window stand on the interactive program (its error handler and intro).
    below_top.insert("shell");
    table["jobs"] = {7, below_top};
    // The command line sits above the program, beside main: it declares the options of all of it.
    below_top.insert("jobs");
    table["cli"] = {8, below_top};
    return table;
}

// Folders outside the program: the entry point, tests, benchmarks, fuzzers, build tools, packaging.
bool OutsideTheProgram(const std::string& folder) {
    for (const char* outside : {"tests", "bench", "fuzz", "tools", "docs", "cmake", "packaging"})
        if (folder == outside || folder.starts_with(std::string(outside) + "/")) return true;
    return folder.empty() || folder.starts_with("build") || folder.starts_with(".");
}

TEST(IncludeLayers, NoFolderIncludesOneAboveIt) {
    const fs::path root = TVX_SOURCE_DIR;
    const std::map<std::string, Layer> table = LayerTable();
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
            if (!layer->second.uses.contains(target)) offences += relative + " includes " + m[1].str() + "\n";
        }
    }
    EXPECT_GT(arrows, 50) << "the scan found the includes";
    EXPECT_EQ(offences, "");
}

// A reader walking the tree from the top meets the lower layers first: no folder sits inside one
// of a higher layer, and every folder on disk is in the table.
TEST(IncludeLayers, NoFolderSitsInsideAHigherLayer) {
    const fs::path root = TVX_SOURCE_DIR;
    const std::map<std::string, Layer> table = LayerTable();
    std::string offences;
    for (const auto& [folder, layer] : table) {
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
        for (fs::path parent = fs::path(folder).parent_path(); !parent.empty();
             parent = parent.parent_path()) {
            const auto outer = table.find(parent.generic_string());
            if (outer != table.end() && outer->second.level > layer.level)
                offences += folder + " (layer " + std::to_string(layer.level) + ") inside " + outer->first +
                            " (layer " + std::to_string(outer->second.level) + ")\n";
        }
    }
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory()) continue;
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (OutsideTheProgram(relative)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!table.contains(relative)) offences += relative + ": folder not in the layer table\n";
    }
    EXPECT_EQ(offences, "");
}

}  // namespace
