// The fit job: read and fit the files, check what the fits say, print the table, then write
// the .wdr file and store the woofer when asked, each only once everything before it holds.
#include "jobs/woofer_fit.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "archive/driver_import.h"
#include "archive/driver_import_sources.h"
#include "archive/wdr_writer.h"
#include "jobs/stored_box_job.h"
#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "transducer/entry_rules.h"

namespace tvx {

namespace {

// A relative limit: with the phase zero at 50 Hz, a fitted Fs of 51.5 Hz is off by 0.03 and warns,
// while 50.5 Hz is off by 0.01 and passes.
constexpr double FsOffPhaseZero = 0.02;  // the fitted Fs this far from the phase zero: a warning
constexpr std::size_t FewestAroundResonance = 8;  // points from f1 to f2 a sound fit wants

std::string UnreadableReason(const HostFileRead& read) {
    switch (read.outcome) {
    case HostFileRead::Missing: return "no such file; check the path";
    case HostFileRead::NotAFile: return std::string("it ") + read.kind + "; give a ZMA impedance file";
    case HostFileRead::TooLarge:
        // The shift by 20 bits turns the limit from bytes into whole units of 1048576 bytes.
        return "it is larger than " + std::to_string(ZmaFileLimit >> 20) + " MB, far larger than an impedance file";
    default: return "permission denied or a read error; check the file's mode";
    }
}

// One file read and fitted; false after a message on `err`.
bool FitFile(const std::string& path, FreeAirFit& fit, std::ostream& err) {
    std::string text;
    if (const HostFileRead read = ReadHostFile(path, ZmaFileLimit, text); read.outcome != HostFileRead::Read) {
        err << "torvalex: " << path << ": cannot read the impedance file: " << UnreadableReason(read) << "\n";
        return false;
    }
    // Only the two errors that a bad measurement raises become a message and false; any other
    // exception goes on to the caller. `fit` is assigned only after both the reading and the
    // fitting have succeeded.
    try {
        fit = FitFreeAir(ReadZma(text));
        return true;
    } catch (const ZmaError& e) {
        err << "torvalex: " << path << ": " << e.what()
            << "; give an impedance file of frequency, impedance and phase (nothing written)\n";
    } catch (const NoResonance& e) {
        err << "torvalex: " << path << ": " << e.what()
            << "; measure from well below to well above the resonance (nothing written)\n";
    }
    return false;
}

std::string Hz(double f) {
    return FixedNumber(f, 1) + " Hz";
}

void WarnAboutFit(const std::string& path, const FreeAirFit& fit, std::ostream& err) {
    const std::string warning = "torvalex: " + path + ": warning: ";
    // The absolute value makes the test work both ways, for a fitted Fs above the crossing as well
    // as below it. It only warns; the fit is used as it is.
    if (std::abs(fit.woofer.Fs / fit.start.Fs - 1) > FsOffPhaseZero)
        err << warning << "the fitted Fs " << Hz(fit.woofer.Fs) << " is not at the phase zero crossing ("
            << Hz(fit.start.Fs) << "): a large coil inductance moves the crossing, else check the file\n";
    if (fit.start.pointsAroundResonance < FewestAroundResonance)
        err << warning << "only " << fit.start.pointsAroundResonance << " points from " << Hz(fit.start.f1) << " to "
            << Hz(fit.start.f2) << " around the resonance, fewer than " << FewestAroundResonance
            << "; measure with a finer step there\n";
}

// The woofer as a driver file holds it: the fitted values, those of the options, and the
// nominal impedance by its rule when none is given.
DataSheet SheetOf(const FitRequest& q, const FittedWoofer& f) {
    const FreeAirWoofer& w = f.free.woofer;
    DataSheet s;
    s.Maker = CleanText(q.maker), s.Name = CleanText(q.name);
    // Qt is derived from the two fitted factors in double and narrowed only at the end: Qms 4 and
    // Qes 0.5 give 2 / 4.5, about 0.444.
    s.Fs = float(w.Fs), s.Qm = float(w.Qms), s.Qe = float(w.Qes), s.Qt = float(w.Qms * w.Qes / (w.Qms + w.Qes));
    s.Re = float(w.Re);
    s.Mms = float(f.motor.Mms.value), s.Cms = float(f.motor.Cms.value), s.Vas = float(f.motor.Vas.value);
    s.BxL = float(f.motor.BL.value);
    s.Sd = q.sd, s.Xmax = q.xmax, s.Pe = q.pe;
    // This reads s.Re, so it has to stay after the line that sets it. A rule that finds no
    // impedance shows up as a value not above 0, which WhyNotStorable turns into a refusal.
    s.Znom = q.znom > 0 ? q.znom : NominalImpedanceAbove(s.Re);
    return s;
}

DriverExtension ExtensionOf(const FittedWoofer& f, const std::string& source) {
    const FreeAirWoofer& w = f.free.woofer;
    DriverExtension e;
    e.Le = float(w.coil.Le);
    // Without the lossy model R2 and L2 keep their defaults, so the extension describes a plain Le
    // and does not carry values of a model that was not chosen.
    if (f.free.lossyInductance) e.R2 = float(w.coil.R2), e.L2 = float(w.coil.L2);
    e.Rms = float(f.motor.Rms.value);
    e.source = source;
    return e;
}

std::string FileName(const std::string& path) {
    // Only the last part of the path is kept, so the text stored with the woofer names the file
    // but not the folders it was in.
    return CleanText(std::filesystem::path(path).filename().string());
}

// What keeps the woofer out of the archive, or "".
std::string WhyNotStorable(Program& p, const FittedWoofer& f, const DataSheet& sheet) {
    // This reason is tested before the one about Sd, because a resonance that moved the wrong way
    // also leaves Mms unknown and giving Sd would not help then.
    if (f.motor.movedWrongWay) return "the second measurement's resonance moved the wrong way, so Mms is unknown";
    if (!(f.motor.Mms.value > 0)) return "Mms is unknown without Sd; give --sd or --diameter";
    if (sheet.Znom <= 0) return std::string("Re is not below 16 Ohm: no ") + rules::NominalImpedance;
    // The woofer is built here only as a trial, to learn of a broken rule or an arithmetic error
    // while nothing has been written. The result is dropped, and the error becomes a reason
    // instead of leaving the job.
    try {
        const SheetWoofer made = WooferFromDataSheet(p.state, sheet);
        return made.brokenRule.empty() ? "" : "the fitted woofer breaks the rule " + made.brokenRule;
    } catch (const NumberedError& e) {
        return "the fitted values are beyond the program's arithmetic (error " + std::to_string(e.number) + ")";
    }
}

}  // namespace

int FitWoofer(Program& p, const FitRequest& request, std::ostream& out, std::ostream& err) {
    FitRequest q = request;
    // A given Sd wins over the diameter. The result goes into the copy `q`, so the motor
    // parameters, the sheet and the table all work with the same area.
    if (q.sd <= 0 && q.diameter > 0) q.sd = SdFromDiameter(p.state, q.diameter);
    const bool wdrToOutput = q.wdrFile == StandardOutputName;
    if (!q.wdrFile.empty() && !wdrToOutput) {
        // The output name is judged before any measurement is read, so a refused name costs no
        // fitting and leaves no table behind.
        std::string why = OutputRefusal(p, q.wdrFile);
        for (const std::string& input : {q.freeFile, q.secondFile}) {
            std::error_code ec;
            // The comparison is by the file itself and not by spelling, so "a.zma" and "./a.zma"
            // count as the same and an input is not overwritten. An output that does not exist yet
            // sets `ec` and gives false instead of throwing.
            if (why.empty() && !input.empty() && std::filesystem::equivalent(q.wdrFile, input, ec))
                why = "is an impedance file the fit reads";
        }
        if (!why.empty()) {
            err << "torvalex: " << q.freeFile << ": " << UnwritableOutputText(q.wdrFile, why) << "\n";
            return 1;
        }
    }
    FittedWoofer f;
    if (!FitFile(q.freeFile, f.free, err)) return 1;
    const bool second = q.second != FitRequest::Second::None;
    // Without a second measurement f.second and f.motor stay as they were constructed, and the
    // later steps must treat the motor values as unknown.
    if (second && !FitFile(q.secondFile, f.second, err)) return 1;
    WarnAboutFit(q.freeFile, f.free, err);
    if (second) {
        WarnAboutFit(q.secondFile, f.second, err);
        const bool mass = q.second == FitRequest::Second::AddedMass;
        // The division brings both kinds of amount to SI: 10 g become 0.01 kg, and 20 litres
        // become 0.02 cubic metres.
        f.motor = mass ? FromAddedMass(f.free, f.second, q.secondAmount / 1000, q.sd)
                       : FromClosedVolume(f.free, f.second, q.secondAmount / 1000, q.sd);
        // An added mass must lower the resonance and a closed box must raise it. A shift the other
        // way only warns here: the table is still printed, but a request to store is refused
        // below.
        if (f.motor.movedWrongWay)
            err << "torvalex: " << q.secondFile << ": warning: its resonance " << Hz(f.second.woofer.Fs) << " is not "
                << (mass ? "below" : "above") << " the free one, " << Hz(f.free.woofer.Fs) << ", as "
                << (mass ? "an added mass" : "a closed box") << " makes it; Mms, Cms, Vas and BL unknown\n";
    }
    const DataSheet sheet = SheetOf(q, f);
    std::string source = "measured " + p.con.date() + " from " + FileName(q.freeFile);
    if (second) source += " and " + FileName(q.secondFile);
    // When the driver text goes to standard output, the table, and later the messages about
    // storing, use `err`, so that the output holds nothing but the driver file.
    std::ostream& table = wdrToOutput ? err : out;
    table << FitTable(q, f);
    if (q.store) {
        // Checked before the driver file is written, so that a woofer the archive would refuse
        // does not leave a .wdr file behind.
        if (const std::string why = WhyNotStorable(p, f, sheet); !why.empty()) {
            err << "torvalex: " << q.freeFile << ": not stored: " << why << " (nothing written)\n";
            return 1;
        }
    }
    const DriverExtension extension = ExtensionOf(f, source);
    if (!q.wdrFile.empty()) {
        const std::string text = WdrText(sheet, extension);
        if (wdrToOutput) {
            out << text;
        } else {
            try {
                std::filesystem::path failing;
                // With a single file in the list, `failing` could name no other, so the message
                // uses q.wdrFile. A failure returns here, before the archive is touched.
                WriteFilesTogether({{q.wdrFile, text}}, failing);
            } catch (const NumberedError& e) {
                err << "torvalex: " << q.wdrFile << ": cannot write the driver file: " << ErrorInEnglish(e.number)
                    << " (nothing written)\n";
                return 1;
            }
        }
    }
    if (!q.store) return 0;
    SourceDriver driver{sheet, extension, 0, "", ""};
    const int status = StoreMeasuredDriver(p, driver, "misurato " + p.con.date() + " da " + FileName(q.freeFile),
                                           table, err);
    // The closing line is printed only for status 0; any other status is passed on unchanged as
    // the job's own.
    if (status == 0) table << "stored " << sheet.Maker << " " << sheet.Name << " in the woofer archive\n";
    return status;
}

}  // namespace tvx
