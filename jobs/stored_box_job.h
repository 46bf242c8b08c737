#pragma once
// A stored box for a job without a window (the export, the design report): loaded as intro
// way 3 loads it, evaluated as the graphs show it, and the words for what failed on the way.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/program.h"
#include "simulation/response_export.h"
#include "simulation/response_export.h"

namespace tvx {

// What the job was doing when it failed: each step has its own words for an error.
enum class JobStep { ReadingTheBox, FindingTheWoofer, Computing, Writing };

struct JobProgress {
    JobStep step = JobStep::ReadingTheBox;
    std::string woofer;  // the name the box file gives
    std::filesystem::path failing;  // the output that could not be written
};

// What the command line puts in place of a stored box's chain and room for one run: the blocks
// given (all of them, in their order), the space, the room curve; what is not given stays.
struct ChainOverride {
    std::optional<std::vector<ChainBlock>> blocks;
    std::optional<RadiationSpace> space;
    std::optional<RoomSetting> room;
};
void ApplyChainOverride(SignalChain& chain, const ChainOverride& with);

// Where the command line sets the blocks, what they make of the drive is said, one line each
// on `errors`: a Linkwitz boost past the ceiling, an excursion past Xmax at the sheet's test
// power. The job goes on.
void WarnOfChain(const Program& p, const ChainOverride& given, const ExportSheet& sheet,
                 const std::string& boxFile, std::ostream& errors);

// Intro way 3 without its dialog, the chain given on the command line in place of the stored
// one, then the power columns that graph 3 would sweep. A failure raises its numbered error
// with `progress` telling the step.
void LoadAndEvaluate(Program& p, const std::string& boxFile, JobProgress& progress,
                     const ChainOverride& chain = {});

// How far the files of the loaded box reach: the voice coil's inductance of its woofer as the
// box uses it (a push-pull pair wired in series has twice one coil's), from the archive's
// extension file, 0 when unknown; the end `toHz`, else 20 kHz with Le known, else the grid's.
ExportReach StoredBoxReach(Program& p, float toHz);

// The line after "torvalex: BOXFILE: " saying what failed and what to do.
std::string FailureText(Program& p, const JobProgress& progress, int number);

// The line after "torvalex: BOXFILE: " when a value of the evaluated box is no finite number
// (NonFiniteValue names it); nothing is written then.
std::string NonFiniteText(const std::string& value);

// Why the output `name` is refused before any work ("" when it is not): it is no file the
// program may replace (WhyNotWritable), or it is one of the drive's own files.
std::string OutputRefusal(Program& p, const std::string& name);

// The words for an output `name` refused before any work, `why` telling what is wrong with it.
std::string UnwritableOutputText(const std::string& name, const std::string& why);

}  // namespace tvx
