// SDL belongs to the hosts alone: the program draws into its page and knows no display library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(SdlConfinement, OnlyTheHostsIncludeSdl) {
    namespace fs = std::filesystem;
    const fs::path root = TVX_SOURCE_DIR;
    const fs::path hosts = root / "platform" / "hosts";
    const fs::path hostTests = root / "tests" / "hosts";  // they feed the window host SDL's own events
    const std::regex includesSdl(R"(#\s*include\s*[<"]SDL)");
    std::string offenders;
    int sources = 0;
    bool hostIncludesSdl = false;  // proves the pattern finds what it looks for
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = path.extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".hpp") continue;
        ++sources;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const bool found = std::regex_search(text.str(), includesSdl);
        if (path.parent_path() == hosts)
            hostIncludesSdl |= found;
        else if (found && path.parent_path() != hostTests)
            offenders += path.string() + "\n";
    }
    EXPECT_GT(sources, 10);
    EXPECT_TRUE(hostIncludesSdl);
    EXPECT_EQ(offenders, "");
}

// The hosts run the program as a callback on the console: they include nothing of the
// program above the platform layer.
TEST(SdlConfinement, TheHostsKnowOnlyThePlatform) {
    namespace fs = std::filesystem;
    const std::regex includesAbove(
        R"(#\s*include\s*"(shell|transducer|archive|enclosure|simulation|printing|utilities)/)");
    std::string offenders;
    int sources = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TVX_SOURCE_DIR) / "platform" / "hosts")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++sources;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (std::regex_search(text.str(), includesAbove))
            offenders += entry.path().filename().string() + "\n";
    }
    EXPECT_GE(sources, 4);
    EXPECT_EQ(offenders, "");
}

}  // namespace
