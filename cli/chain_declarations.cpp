// The options of the chain before the woofer and of the room, for the export and the report.
#include "cli/chain_declarations.h"

#include <map>
#include <tuple>

#include "cli/chain_options.h"
#include "cli/option_values.h"

namespace tvx {

void ChainOptions::declare(CLI::App& app, const char* group) {
    const std::tuple<const char*, std::vector<std::string>*, const char*, const char*, ChainBlockReader,
                     const char*>
        blocks[] = {
            {"--highpass", &highpass, "FILTER,HZ[,Q]",
             "with --report or --export: a high-pass before the woofer, FILTER\n"
             "bw1 to bw4 (Butterworth), lr2 or lr4 (Linkwitz-Riley) or q2 (second\n"
             "order, its Q after HZ), e.g. bw4,18 or q2,20,0.6",
             HighPassOption, "a high-pass FILTER,HZ[,Q]: bw1-bw4, lr2, lr4 or q2, 1 to 1000 Hz, Q 0.1 to 10"},
            {"--linkwitz", &linkwitz, "F0,Q0,FP,QP",
             "with --report or --export: a Linkwitz transform of the box's\n"
             "F0 and Q0 (its Fc and Qtc) to FP and QP",
             LinkwitzOption, "a Linkwitz transform F0,Q0,FP,QP: 1 to 1000 Hz, Q 0.1 to 10"},
            {"--eq", &eq, "HZ,Q,DB", "with --report or --export: a parametric EQ band", EqOption,
             "an EQ band HZ,Q,DB: 1 to 1000 Hz, Q 0.1 to 10, -24 to 24 dB"},
            {"--gain", &gain, "DB",
             "with --report or --export: a gain; the blocks, at most 4, stand\n"
             "in the order given and replace the box file's chain",
             GainOption, "a gain in dB from -40 to 40"},
        };
    for (const auto& [name, into, type, help, reader, wanted] : blocks) {
        CLI::Option* option =
            app.add_option(name, *into, help)
                ->type_name(type)
                ->group(group)
                ->check(
                    Wants([reader = reader](const std::string& v) { return reader(v).has_value(); }, wanted));
        blockOptions.push_back({option, into, reader});
    }
    app.add_option("--space", space,
                   "with --report or --export: the space the box radiates into, 4pi,\n"
                   "2pi (half space, the graphs' own), pi or pi/2 (default: the box file's)")
        ->type_name("SPACE")
        ->group(group)
        ->check(Wants([](const std::string& v) { return SpaceOption(v).has_value(); },
                      "a space: 4pi, 2pi, pi or pi/2"));
    app.add_option("--room", room,
                   "with --report or --export: the room's gain, a text file of lines\n"
                   "of frequency (Hz) and level (dB), blanks or a comma between,\n"
                   "# starting a comment; interpolated on log frequency")
        ->type_name("FILE")
        ->group(group);
}

std::string ChainOptions::read(const CLI::App& app, ChainOverride& chain) const {
    std::vector<ChainBlock> blocks;
    std::map<const CLI::Option*, std::size_t> used;
    for (const CLI::Option* option : app.parse_order())
        for (const auto& [declared, values, reader] : blockOptions)
            if (declared == option) blocks.push_back(*reader(values->at(used[option]++)));
    return ReadChainOptions(blocks, space, room, chain);
}

void ChainOptions::takeEveryBlock() {
    for (const BlockOption& block : blockOptions)
        block.option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace tvx
