// The woofer archive's browser: search by maker, exact name or record number, step through
// the matches both ways, delete, print, view the full table, and choose the current woofer.
// With a name it is the quick access of the box loading: no screen, error 53 when absent.
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_printout.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "core/frame.h"
#include "core/list_page.h"
#include "platform/errors/numbered_error.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
constexpr const char* Title = "PROCEDURA GESTIONE  ARCHIVIO TRASDUTTORI :";

enum class SearchEnd { Chosen, NotFound, ToMenu, AskNameAgain };
enum class ShowEnd { Step, Chosen, ToMenu, Restart };

class Browser {
public:
    Browser(Program& p, WooferArchive& archive) : p_(p), con_(p.con), archive_(archive) {}

    // Interactive: true when a woofer was chosen.
    bool run() {
        for (;;) {
            drawMenu();
            const std::string kind = UpperCase(con_.waitKey());
            if (kind == "Q") return false;
            if (kind == "P") {
                PrintCatalogue(p_, archive_);
                clearRows({15, 17, 19});
                continue;
            }
            if (kind != "F" && kind != "W" && kind != "R") {
                con_.speaker.cue(cue::Refused);
                continue;
            }
            SearchEnd end = SearchEnd::AskNameAgain;
            while (end == SearchEnd::AskNameAgain) {
                if (!askKey(kind)) break;
                end = search();
            }
            if (end == SearchEnd::Chosen) return true;
        }
    }

    // Quick access: the first record with that name and maker becomes the current woofer, else
    // the first with that name (a box file of an earlier version names no maker).
    bool find(const std::string& name, const std::string& maker) {
        nameKey_ = name;
        quickMaker_ = UpperCase(maker);
        if (!quickMaker_.empty() && search() == SearchEnd::Chosen) return true;
        quickMaker_.clear();
        return search() == SearchEnd::Chosen;
    }

private:
    Program& p_;
    Console& con_;
    WooferArchive& archive_;
    std::string kind_, makerKey_, nameKey_, quickMaker_;
    long recordKey_ = 0;
    long cur_ = 0;
    int dir_ = 1;
    bool found_ = false;
    bool deleted_ = false;  // the record last read

    bool quickAccess() const { return kind_.empty(); }

    void clearRows(std::initializer_list<int> rows) {
        for (int row : rows) con_.printAt(row, 2, Spaces(78));
    }

    void drawFrameAndTitle(int versionColumn, std::string_view versionText, bool box = true) {
        DrawPageFrame(p_);
        con_.printAt(5, versionColumn, std::string(versionText) + p_.state.version);
        con_.printAt(8, 20, Title);
        if (box) con_.box(7, 205, 632, 318, colour::Cyan);
    }

    void drawMenu() {
        drawFrameAndTitle(28, "T O R V A L E X   vers. ");
        con_.setColour(colour::Cyan);
        con_.printAt(15, 3, "RICERCA >");
        con_.printAt(19, 3, "UTILITY >");
        con_.setColour(colour::White);
        con_.printAt(15, 12, "  F...Per FABBRICANTE   W...Per nome Woofer   R...Per numero RECORD");
        con_.printAt(19, 12, "  P...Per STAMPA CATALOGO                     Q...Per   ABBANDONARE");
    }

    // The search key of the chosen kind; false (after the refusal cue) when it is unusable.
    bool askKey(const std::string& kind) {
        kind_ = kind;
        makerKey_.clear(), nameKey_.clear(), recordKey_ = 0;
        con_.speaker.cue(cue::DialogOpens);
        clearRows({15, 17, 19});
        con_.locate(17, 3);
        bool usable = false;
        if (kind == "F") {
            makerKey_ = UpperCase(con_.lineInput("Digita il nome del fabbricante .......... : "));
            usable = !makerKey_.empty();
        } else if (kind == "W") {
            nameKey_ =
                UpperCase(con_.lineInput("Digita il nome completo del Woofer [accesso rapido] ..... : "));
            usable = !nameKey_.empty() && TextLength(nameKey_) <= 16;
        } else {
            con_.print("Digita il numero esatto del record [ max" + IntegerText(archive_.recordCount()) +
                       "] ..... : ");
            const float n = RoundEven(Val(con_.lineInputQuestion()));
            usable = n > 0 && n <= static_cast<float>(archive_.recordCount());
            if (usable) recordKey_ = static_cast<long>(n);
        }
        if (!usable) con_.speaker.cue(cue::Refused);
        return usable;
    }

    SearchEnd search() {
        for (;;) {
            found_ = false;
            dir_ = 1;
            cur_ = kind_ == "R" ? recordKey_ : 1;
            const std::optional<SearchEnd> end = scan();
            if (end) return *end;
        }
    }

    // One pass from cur_; no value means: deleted, start the search again.
    std::optional<SearchEnd> scan() {
        for (;;) {
            if (cur_ > archive_.recordCount() || cur_ < 1) {
                const std::optional<SearchEnd> end = ranOffAnEnd();
                if (end) return end;
            } else {
                readCurrent();
                if (!nameKey_.empty() && nameKey_ == p_.woofer.Name &&
                    (quickMaker_.empty() || quickMaker_ == UpperCase(p_.woofer.Maker)))
                    return SearchEnd::Chosen;
                const bool matches = (kind_ == "R" && recordKey_ == cur_) ||
                                     (!makerKey_.empty() && makerKey_ == p_.woofer.Maker);
                if (matches) {
                    switch (show()) {
                    case ShowEnd::Step: break;
                    case ShowEnd::Chosen: return SearchEnd::Chosen;
                    case ShowEnd::ToMenu: return SearchEnd::ToMenu;
                    case ShowEnd::Restart: return std::nullopt;
                    }
                }
            }
            step();
        }
    }

    void step() {
        cur_ += dir_;
        if (kind_ == "R") recordKey_ += dir_;  // every record is shown while stepping
    }

    // A search by maker or name that found no record with the very text typed offers those
    // whose maker or name holds it, on a page of their own; none when no record holds it.
    std::optional<SearchEnd> offerRecordsHolding(const std::string& text) {
        std::vector<long> holding;
        for (long n = 1; n <= archive_.recordCount(); ++n) {
            const std::string image = archive_.readImage(n);
            if (IsDeletedRecord(image)) continue;
            const TransducerParams w = DecodeWooferRecord(image);
            if (UpperCase(w.Maker).find(text) != std::string::npos || UpperCase(w.Name).find(text) != std::string::npos)
                holding.push_back(n);
        }
        if (holding.empty()) return std::nullopt;
        archive_.forgetBlock();  // another copy may write while this one waits on the user
        con_.speaker.cue(cue::ChoiceDialogOpens);
        ListPage page;
        page.drawFrame = [this] { drawFrameAndTitle(28, "T O R V A L E X   vers. ", false); };
        page.heading = Left("\"" + text + "\" NON C'E' : RECORD IL CUI PRODUTTORE O NOME LO CONTIENE", 76);
        page.columns = MatchLine("RECORD", "PRODUTTORE", "MODELLO", "Fs(Hz)", "Qt", "Sd(m^2)");
        page.count = holding.size();
        page.row = [&](std::size_t i) {
            const TransducerParams w = DecodeWooferRecord(archive_.readImage(holding[i]));
            return MatchLine(UsingMask("######", {static_cast<float>(holding[i])}), UpperCase(w.Maker),
                             UpperCase(w.Name), UsingMask("###.#", {w.Fs}), UsingMask("#.###", {w.Qt}),
                             UsingMask(".####", {w.Sd}));
        };
        const std::optional<std::size_t> taken = ChooseFromList(p_, page);
        if (!taken) return SearchEnd::ToMenu;
        cur_ = holding[*taken];
        readCurrent();
        return SearchEnd::Chosen;
    }

    // A line of the list of records: the texts left in their columns, the numbers right.
    static std::string MatchLine(const std::string& record, const std::string& maker, const std::string& name,
                                 const std::string& fs, const std::string& qt, const std::string& sd) {
        return PadLeft(record, 6) + "  " + PadRight(maker, 16) + "  " + PadRight(name, 16) + "  " + PadLeft(fs, 6) +
               "  " + PadLeft(qt, 5) + "  " + PadLeft(sd, 7);
    }

    // No value: the direction was reversed and the scan goes on.
    std::optional<SearchEnd> ranOffAnEnd() {
        archive_.forgetBlock();  // another copy may write while this one waits on the user
        if (quickAccess()) return SearchEnd::NotFound;  // a box's woofer: its exact name or error 53
        if ((kind_ == "F" && !found_) || kind_ == "W")
            if (const std::optional<SearchEnd> end = offerRecordsHolding(kind_ == "F" ? makerKey_ : nameKey_))
                return end;
        con_.speaker.cue(cue::Refused);
        clearRows({15, 17, 19, 23});
        con_.locate(17, 3);
        if (kind_ == "F") {
            con_.setColour(colour::Cyan);
            con_.print("DATI RELATIVI AL PRODUTTORE ESAURITI O MANCANTI ! [ Un tasto per proseguire ]");
            con_.setColour(colour::White);
            WaitAnyKey(p_);
            if (!found_) return SearchEnd::ToMenu;
        } else if (kind_ == "R") {
            con_.printAt(17, 9, "NUMERO RECORD ECCEDENTE I LIMITI !  [ Un tasto per proseguire ]");
            WaitAnyKey(p_);
        } else {
            con_.printAt(17, 4,
                         "NOME WOOFER ERRATO O NON PRESENTE IN ARCHIVIO ! [ Un tasto per proseguire ]");
            WaitAnyKey(p_);
            return SearchEnd::AskNameAgain;
        }
        dir_ = -dir_;
        return std::nullopt;
    }

    void readCurrent() {
        const std::string image = archive_.readImage(cur_);
        deleted_ = IsDeletedRecord(image);
        TransducerParams w = DecodeWooferRecord(image);
        w.Name = UpperCase(w.Name);
        w.Maker = UpperCase(w.Maker);
        w.Verified = UpperCase(w.Verified) == "SI" ? "SI" : "NO";
        w.Ragg = p_.woofer.Ragg;  // not part of the record
        w.ArchiveRecordNo = static_cast<int>(cur_);
        p_.woofer = w;
    }

    void showRecord(bool deleted) {
        const TransducerParams& w = p_.woofer;
        con_.speaker.cue(cue::ChoiceDialogOpens);
        found_ = true;
        clearRows({15, 17, 19});
        if (deleted) {
            con_.speaker.cue(cue::ArchiveDialog);
            con_.printAt(17, 22, "IL RECORD" + IntegerText(cur_) + "E' STATO CANCELLATO !!!");
            return;
        }
        con_.printAt(15, 3, "DATI SINTETICI ---->");
        con_.printAt(15, 25, "PRODUTTORE : " + w.Maker);
        con_.printAt(15, 52, "MODELLO : " + w.Name);
        clearRows({17});
        con_.printAt(17, 3, "DATI VERIFIC. : " + w.Verified);
        con_.printAt(17, 25, UsingMask("Fs =###.# Hz", {w.Fs}));
        con_.printAt(17, 40, UsingMask("Vas =.### m^3", {w.Vas}));
        con_.printAt(17, 55, UsingMask("Qt =.###", {w.Qt}));
        con_.printAt(17, 66, UsingMask("RECORD =###", {static_cast<float>(cur_)}));
        con_.printAt(19, 3, "ANNOTAZIONI [event.] :" + w.Notes);
    }

    void showKeyLines() {
        con_.printAt(22, 3, ">Avanti      [ A ]   >Elaboraz.   [ E ]   >Indietro[ I ]   >Cancellaz.[ C ]");
        con_.printAt(24, 3, ">Avanti+Print[ P ]   >Dati espansi[ D ]   >Uscita  [ Q ]    ");
    }

    // True when the user confirmed the deletion.
    bool confirmDeletion() {
        con_.speaker.cue(cue::ArchiveDialog);
        clearRows({22, 24});
        con_.setColour(colour::LightRed);
        con_.printAt(22, 15, "ATTENZIONE !!   ....i dati del woofer vanno perduti");
        con_.printAt(24, 10, "di nuovo [ C ] per Conferma, un qualunque tasto per desistere");
        con_.setColour(colour::White);
        const bool confirmed = UpperCase(con_.waitKey()) == "C";
        if (!confirmed) con_.speaker.tone(200, 2);
        clearRows({22, 24});
        return confirmed;
    }

    void expandedData() {
        TransducerSummary(p_, SummaryMode::Show, "");
        drawFrameAndTitle(27, "T O R V A L E X  vers. ");
    }

    ShowEnd show() {
        archive_.forgetBlock();  // another copy may write while this one waits on the user
        const bool deleted = deleted_;
        showRecord(deleted);
        showKeyLines();
        for (;;) {
            const std::string key = UpperCase(con_.waitKey());
            const bool needsRecordInUse = key == "E" || key == "C" || key == "P" || key == "D";
            if (needsRecordInUse && deleted) {
                con_.speaker.cue(cue::Refused);
                continue;
            }
            if (key == "A") {
                dir_ = 1;
                return ShowEnd::Step;
            }
            if (key == "I") {
                dir_ = -1;
                return ShowEnd::Step;
            }
            if (key == "E") return ShowEnd::Chosen;
            if (key == "C") {
                if (!confirmDeletion()) {
                    showKeyLines();
                    continue;
                }
                archive_.markDeleted(cur_);
                RemoveExtensionLine(p_, archive_, cur_);
                return ShowEnd::Restart;
            }
            if (key == "Q") return ShowEnd::ToMenu;
            if (key == "P") {
                dir_ = 1;
                Printer& printer = con_.printer;
                printer.println(), printer.println();
                PrintRecordBlock(printer, p_.woofer, cur_);
                printer.println(), printer.println();
                return ShowEnd::Step;
            }
            if (key == "D") {
                expandedData();
                dir_ = 0;  // the same record is read and shown again
                return ShowEnd::Step;
            }
            con_.speaker.cue(cue::Refused);
        }
    }
};

// Puts the woofer that was in memory back unless the procedure chose a new one; also when an
// error abandons the procedure, so that the main menu never sees a half-read woofer.
class WooferRestorer {
public:
    explicit WooferRestorer(Program& p) : p_(p), woofer_(p.woofer), derived_(p.derived) {}
    ~WooferRestorer() {
        if (!kept_) restore();
    }
    void restore() {
        p_.woofer = woofer_;
        p_.derived = derived_;
    }
    void keep() { kept_ = true; }

private:
    Program& p_;
    TransducerParams woofer_;
    DerivedParams derived_;
    bool kept_ = false;
};
}  // namespace

void ArchiveProcedure(Program& p, const std::string& name, const std::string& maker) {
    WooferRestorer restorer(p);
    p.state.archiveAborted = 1;
    WooferArchive archive(p);
    Browser browser(p, archive);
    if (name.empty()) {
        if (!browser.run()) return;
    } else if (!browser.find(name, maker)) {
        // The woofer a box names is not in the archive: no woofer is left in memory.
        restorer.restore();
        p.woofer.Name.clear(), p.woofer.Maker.clear();
        restorer.keep();
        archive.close();
        RaiseError(err::FileNotFound);
    }
    restorer.keep();
    p.state.archiveAborted = 0;
}

}  // namespace tvx
