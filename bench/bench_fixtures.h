#pragma once
// What the benchmarks share: a private folder for a drive, and the design road to a graph.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tvx::bench {

// A woofer typed by hand, a bass reflex from row 5 of the alignment table with one vent of
// 7.36 cm, and graph 1 with the cursor moved.
inline constexpr const char* RoadToGraph =
    "24"
    "30{ENTER}4{ENTER}{ENTER}0.383{ENTER}"
    "{ENTER}{ENTER}0.035{ENTER}0.1{ENTER}"
    "8{ENTER}0.005{ENTER}6{ENTER}40{ENTER}100{ENTER}"
    "BENCH{ENTER}ACME{ENTER}SE"
    "k215"
    "{ENTER}7.36{ENTER}S"
    "71aaaaA";

// A new empty folder of its own under the temporary folder.
inline std::filesystem::path NewDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace tvx::bench
