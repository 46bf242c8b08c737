#pragma once
// The options of the fit (--fit) and those it shares with the listing (--maker, --name, --sd and
// --diameter: a range with --list, one value with --fit).
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tvx {

struct CommandLine;

struct FitOptions {
    std::vector<std::string> addedMass, addedVolume;
    std::string sdCm2, diameterCm, znom, xmaxMm, pe;
    CLI::Option* fitVerb = nullptr;
    CLI::Option* store = nullptr;

    // `verb` declares --fit as a job without a window; `listVerb` is --list.
    void declare(CLI::App& app, CommandLine& c, const char* group,
                 const std::function<CLI::Option*(CLI::Option*)>& verb, const CLI::Option* listVerb);
    // The one line about the fit's options that do not go together, or "".
    std::string stray(const CLI::App& app) const;
    // The fit's request from what was read.
    void fill(CommandLine& c) const;
};

}  // namespace tvx
