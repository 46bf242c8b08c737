/*
 * Loads a stored box, puts blocks, space or room curve from the command line over its own,
 * evaluates it, and words an error number for the user. LoadAndEvaluate fills the Program and
 * moves the JobProgress on between stages, so that after a raised error FailureText can choose its
 * sentence from the step reached and the number. WarnOfChain and StoredBoxReach read the woofer
 * and box the load leaves in the Program, so they belong after it; OutputRefusal needs no loaded
 * box.
 */
#include "jobs/stored_box_job.h"

#include <algorithm>

#include "archive/driver_extensions.h"
#include "archive/program_files.h"
#include "archive/woofer_archive.h"
#include "enclosure/box_file_name.h"
#include "enclosure/enclosure.h"
#include "jobs/box_export.h"
#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "simulation/signal_chain.h"
#include "shell/error_handler.h"
#include "shell/intro.h"
#include "simulation/simulation.h"
#include "transducer/transducer.h"

namespace tvx {

// Intro way 3 without its dialog, then the power columns that graph 3 would sweep.
void ApplyChainOverride(SignalChain& chain, const ChainOverride& with) {
    if (with.blocks) {
        // Emptying every slot first keeps stored blocks from surviving past the new count. A list
        // that is given but empty sets the count to 0 and so removes the stored chain. The list
        // must fit in chain.blocks, since the copy does not check.
        chain.blocks = {};
        chain.count = static_cast<int16_t>(with.blocks->size());
        std::copy(with.blocks->begin(), with.blocks->end(), chain.blocks.begin());
    }
    if (with.space) chain.room.space = *with.space;
    if (with.room) {
        // The space is a member of the room, so it is kept across the assignment: the space inside
        // with.room is ignored, and one set from with.space just above survives.
        const RadiationSpace space = chain.room.space;
        chain.room = *with.room;
        chain.room.space = space;
    }
}

void WarnOfChain(const Program& p, const ChainOverride& given, const ExportSheet& sheet,
                 const std::string& boxFile, std::ostream& errors) {
    if (!given.blocks) return;
    const std::string start = "torvalex: " + boxFile + ": warning: ";
    if (const float boost = BoostPastCeilingDb(p.box.Chain); boost > 0)
        errors << start << "a Linkwitz transform boosts the drive by " << FixedNumber(boost, 1) << " dB, past "
               << ShortestNumber(LinkwitzBoostCeilingDb) << " dB\n";
    float peak = 0;
    for (const ExportPoint& e : sheet.points) peak = std::max(peak, e.excursionMm);
    // Xmax is in metres and the excursions in millimetres: 0.006 becomes 6.00 mm, and a peak of
    // 6.5 mm warns.
    const float xmaxMm = p.woofer.Xmax * 1000.0f;
    if (peak > xmaxMm)
        errors << start << "the cone passes Xmax (" << FixedNumber(xmaxMm, 2) << " mm) at the test power of "
               << ShortestNumber(sheet.testPower) << " W: " << FixedNumber(peak, 2) << " mm at its peak\n";
}

void LoadAndEvaluate(Program& p, const std::string& boxFile, JobProgress& progress,
                     const ChainOverride& chain) {
    Reinitialise(p);
    ReadBoxFile(p, boxFile);
    // The override must come after the read, which brings the stored chain, and before the
    // evaluation, which has to see the new one.
    ApplyChainOverride(p.box.Chain, chain);
    progress.woofer = p.woofer.Name;
    progress.step = JobStep::FindingTheWoofer;
    // Any other way out of the evaluation, or an empty box type after it, counts as a missing
    // woofer; the step set just above makes FailureText name it.
    if (EvaluateStoredBox(p) != Resume::MainMenu || p.state.boxTypeText.empty())
        RaiseError(err::FileNotFound);
    progress.step = JobStep::Computing;
    PowerSweep(p);
}

ExportReach StoredBoxReach(Program& p, float toHz) {
    ExportReach reach;
    // A pair scales the whole coil as it scales Re.
    const DriverExtension e = ExtensionOf(p, p.woofer.ArchiveRecordNo, p.woofer);
    const float pair = PushPullImpedanceFactor(p.state.pushPullLabel);
    reach.Le = e.Le * pair;
    // R2 and L2 are passed on only when all three values are positive; otherwise both keep the
    // defaults of ExportReach and Le stands alone.
    if (e.Le > 0 && e.R2 > 0 && e.L2 > 0) reach.R2 = e.R2 * pair, reach.L2 = e.L2 * pair;
    reach.toHz = toHz > 0 ? toHz : reach.Le > 0 ? DefaultExportEndHz : 0;
    return reach;
}

std::string FailureText(Program& p, const JobProgress& progress, int number) {
    const std::string numbered = " (error " + std::to_string(number) + ")";
    switch (progress.step) {
    case JobStep::ReadingTheBox:
        if (number == err::FileNotFound)
            return "no box file of that name in " + p.con.files.resolve(BoxFileDirectory).string() +
                   ", or it is damaged; check the name and --drive DIR" + numbered;
        if (number == err::PathNotFound)
            return "the drive has no folder " + p.con.files.resolve(BoxFileDirectory).string() +
                   "; check --drive DIR" + numbered;
        break;
    case JobStep::FindingTheWoofer:
        if (number == err::FileNotFound)
            return "woofer " + progress.woofer +
                   " is not in the archive; store it there or import it with --import" + numbered;
        // Only errors of a specific class are put down to the archive file. Generic ones fall
        // through to the wording for a computation that failed.
        if (ClassOfError(number) != ErrorClass::Generic)
            return "the woofer archive " + p.con.files.resolve(WooferArchivePath).string() + ": " +
                   ErrorInEnglish(number);
        [[fallthrough]];
    case JobStep::Computing: return "the box cannot be computed: " + ErrorInEnglish(number);
    case JobStep::Writing:
        return (progress.failing == StandardOutputName ? "standard output" : progress.failing.string()) + ": " +
               ErrorInEnglish(number);
    }
    return ErrorInEnglish(number);
}

std::string OutputRefusal(Program& p, const std::string& name) {
    // The drive's own files are looked up only when the name is otherwise writable, so the first
    // reason found is the one reported.
    const std::string why = WhyNotWritable(name);
    return why.empty() ? ProgramFileNamed(p, name) : why;
}

std::string UnwritableOutputText(const std::string& name, const std::string& why) {
    return name + " " + why + "; nothing written (give the name of a file, or - for standard output)";
}

std::string NonFiniteText(const std::string& value) {
    return value + ": the woofer's data or the test power are beyond the model's reach; nothing written";
}

}  // namespace tvx
