#pragma once
// The options of the chain before the woofer (--highpass, --linkwitz, --eq, --gain: each may be
// given again, the blocks stand in the order of the command line) and of the room (--space,
// --room), which the export and the report take.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/chain_options.h"
#include "jobs/box_export.h"

namespace tvx {

struct ChainOptions {
    std::vector<std::string> highpass, linkwitz, eq, gain;
    std::string space, room;
    struct BlockOption {
        CLI::Option* option;
        std::vector<std::string>* values;
        ChainBlockReader reader;
    };
    std::vector<BlockOption> blockOptions;

    void declare(CLI::App& app, const char* group);
    // After every option's policy is set: each block option given again is one more block.
    void takeEveryBlock();
    // The chain the command line gives, its blocks in their order; or the one line about it.
    std::string read(const CLI::App& app, ChainOverride& chain) const;
};

}  // namespace tvx
