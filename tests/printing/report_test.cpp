// The printed data sheets, byte for byte as they reach the printer: heading, woofer sheet,
// box sheet of each box type and the table of system parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/printer/virtual_printer.h"
#include "platform/screen/cp437.h"
#include "printing/printing.h"
#include "tests/testing/plotted_values.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

// ---- expected bytes, written out from the sheets' own texts ----------------------------------

std::string Frame(const char* left, int n, const char* right) {
    std::string s = left;
    for (int i = 0; i < n; ++i) s += "═";
    return s + right;
}
std::string Top(int n) {
    return Frame("╔", n, "╗");
}
std::string Bottom(int n) {
    return Frame("╚", n, "╝");
}

// Printer lines: each ends with CR LF; the text is code page 437 on the wire.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return ToCp437(out);
}

std::string Heading(Program& p, const char* key) {
    const std::string mdy = p.con.date();  // MM-DD-YYYY
    const std::string dmy = mdy.substr(3, 2) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(6, 4);
    return Lines({"\x1bG", "\x1b\x0e(C) Vinrox TORVALEX  vers. M/6", "",
                  "STAMPA DATI DEL : " + dmy + "     TABELLA " + key, ""});
}

std::string Printed(Program& p, const char* key) {
    const auto printed = testing::RecordPrinted(p.con.printer);
    PrintReport(p, key);
    return *printed;
}

// A woofer typed in by hand: no record number, an empty note field of 42 blanks. The derived
// values with the added resistance differ from the bare ones, so a sheet that took the wrong
// ones would show it.
void TypedWoofer(Program& p) {
    TransducerParams& w = p.woofer;
    w.Maker = "CIARE";
    w.Name = "HW250";
    w.Notes = std::string(42, ' ');
    w.ArchiveRecordNo = 0;
    w.Fs = 32.5f;
    w.Qm = 3.12f;
    w.Qe = 0.41f;
    w.Qt = 0.3624f;
    w.Mms = 0.0312f;
    w.Vas = 0.0954f;
    w.Znom = 8;
    w.Xmax = 0.005f;
    w.Zmax = 42.3f;
    w.Re = 6.1f;
    w.Sd = 0.0346f;
    w.Pe = 80;
    p.derived.Qe0 = 0.41f;
    p.derived.BxL = 8.12f;
    p.derived.NoRef0 = 0.0065f;
    p.derived.NoRef = 0.0065f;
    p.derived.Spl0 = 91.4f;
    p.derived.Spl = 91.4f;
}

void WithAddedResistance(Program& p) {  // Ragg 2.2 Ohm as the recomputation leaves it
    p.woofer.Ragg = 2.2f;
    p.woofer.Qe = 0.5579f;
    p.woofer.Qt = 0.4733f;
    p.derived.NoRef = 0.0048f;
    p.derived.Spl = 90.1f;
}

// ---- report 1 ------------------------------------------------------------------------------

std::vector<std::string> WooferTable(const std::string& fsText) {
    return {
        Top(69),
        "║ Frequenza di risonanza in aria libera ( Fs     )    = " + fsText + "   Hz     ║ ",
        "║ Fattore di merito meccanico           ( Qm     )    =  3.12         ║ ",
        "║ Fattore di merito elettrico           ( Qe     )*   = 0.41          ║ ",
        "║ Fattore di merito totale              ( Qt     )*   = 0.36          ║ ",  // 3.12*0.41/3.53
        "║ Massa meccanica in movimento          ( Mms    )    = 0.0312 Kg     ║ ",
        "║ Volume ac. equiv. alla cedevolezza    ( Vas    )    = 0.0954 m^3    ║ ",
        "║ Impedenza elettrica nominale          ( Znom   )    =  8     Ohm    ║ ",
        "║ Max spostamento del diaframma         ( Xmax   )    = 0.0050 m      ║ ",
        "║ Impedenza alla risonanza              ( Zmax   )*   =  42.3  Ohm    ║ ",
        "║ Resistenza elettrica della bobina m.  ( Re     )*   =  6.1   Ohm    ║ ",
        "║ Fattore di forza                      ( BxL    )    =  8.12  T/m    ║ ",
        "║ Superficie del diaframma mobile       ( Sd     )    = 0.0346 m^2    ║ ",
        "║ Efficienza elettroac. di riferimento  ( No.ref )*   = 0.0065        ║ ",
        "║ Max pot  elettrica applic. alla bob.  ( Pe     )    =  80.0  W      ║ ",
        "║ Press. acustica alla potenza di 1W    ( Spl    )*   =  91.4  dB/W/m ║ ",
        "║                                                                     ║ ",
        "║ (*) ATTENZIONE  : dati al netto di ogni resist. aggiunta ( Ragg )   ║ ",
        Bottom(69),
    };
}

TEST(WooferReport, TypedWooferHasNoRecordNumberAndNoNoteLine) {
    Program p;
    TypedWoofer(p);
    std::vector<std::string> lines = {"TABELLA DATI DEL TRASDUTTORE     : CIARE HW250", "\x1bH"};
    for (const std::string& l : WooferTable("32.5")) lines.push_back(l);
    for (int i = 0; i < 6; ++i) lines.push_back("");
    EXPECT_EQ(Printed(p, "1"), Heading(p, "1") + Lines(lines));
}

TEST(WooferReport, AddedResistanceShowsTheBareWoofer) {
    Program p;
    TypedWoofer(p);
    WithAddedResistance(p);
    p.woofer.ArchiveRecordNo = 12;
    p.woofer.Notes = "misurato il 12-03-1991";
    p.woofer.Fs = 123.4f;  // too wide for "##.#": printed in full after "%", the frame moves out
    std::vector<std::string> lines = {"TABELLA DATI DEL TRASDUTTORE     : CIARE HW250",
                                      "IN ARCHIVIO AL NUMERO DI RECORD  :  12 ", "\x1bH"};
    for (const std::string& l : WooferTable("%123.4")) lines.push_back(l);
    lines.push_back("");
    lines.push_back("  NOTE : misurato il 12-03-1991");
    for (int i = 0; i < 6; ++i) lines.push_back("");
    EXPECT_EQ(Printed(p, "1"), Heading(p, "1") + Lines(lines));
}

TEST(WooferReport, LongFirstLineIsContinuedByThePrinterChannel) {
    Program p;
    TypedWoofer(p);
    p.woofer.Maker = "ALTEC LANSING CO";
    p.woofer.Name = "GPA 515-8G SUPER";
    p.state.pushPullLabel = " (PUSH P. AFFR. PARALL.)";
    const std::string first =
        "TABELLA DATI DEL TRASDUTTORE     : ALTEC LANSING CO GPA 515-8G SUPER (PUSH P. AFFR. PARALL.)";
    ASSERT_EQ(first.size(), 92u);
    const std::string sent = Printed(p, "1");
    const std::string heading = Heading(p, "1");
    EXPECT_EQ(sent.substr(heading.size(), 80 + 2 + 12 + 2), Lines({first.substr(0, 80), first.substr(80)}));
}

// ---- report 2 ------------------------------------------------------------------------------

// The box file name line and the maximum-power lines depend on the program's state; the
// power sweep is marked by a non-zero SPL column in the first row of the table.
void PowerSweepDone(Program& p) {
    p.table[0].SplPlot = -3.0f;
}

std::vector<std::string> BoxHeading(const std::string& type, bool fromFile) {
    std::vector<std::string> lines = {type + " utilizzante : CIARE HW250"};
    if (fromFile) lines.push_back("( INSERITO IN ARCHIVIO CON DENOMINAZIONE : HW250.BOX )");
    lines.push_back("");
    return lines;
}

void ReflexBox(Program& p) {
    p.state.boxTypeText = "BOX REFLEX";
    p.box.Vb = 0.0602f;
    p.box.Fb = 31.2f;
    p.box.Qb = 7;
    p.box.VentArea = 0.0078f;
    p.box.VentLength = 0.142f;
    p.box.LogF3 = std::log10(33.4f);
    p.box.PmaxF3 = 45.2f;
    p.box.SplMaxF3 = 104.3f;
    p.box.Faux = 31.2f;
}

TEST(BoxReport, ReflexAfterThePowerSweepWithB6AndAddedResistance) {
    Program p;
    TypedWoofer(p);
    WithAddedResistance(p);
    ReflexBox(p);
    p.box.B6On = 1;
    p.state.boxFileName = "HW250.BOX";
    PowerSweepDone(p);
    std::vector<std::string> lines = BoxHeading("BOX REFLEX", true);
    lines.push_back("DATI ALLINEAMENTO :");
    const std::vector<std::string> sheet = {
        "\x1bH" + Top(42),
        "║ Volume  interno  del box   =  60.2  Lt   ║",
        "║ Frequenza di accordo box   = 31.2   Hz   ║",
        "║ Coefficiente di bontà Qb   =  7          ║",
        "║ Area totale dei condotti   = 78.0   cm^2 ║",
        "║ Lunghezza di ogni condotto = 14.2   cm   ║",
        "║ Frequenza  a  -3dB    (F3) =  33.4  Hz   ║",
        "║ Potenza elett. max ad  F3  =  45.2  W    ║",
        "║ Max press. acustica ad F3  = 104.3  dB   ║",
        "║ Freq. acc. filtro  el.  B6 =  31.2  Hz   ║",
        "║ Fatt.  di merito filtro B6 = 1.930       ║",
        "║ Dati ottenuti con Res. agg.= 2.2    Ohm  ║",
        Bottom(42),
    };
    lines.insert(lines.end(), sheet.begin(), sheet.end());
    EXPECT_EQ(Printed(p, "2"), Heading(p, "2") + Lines(lines));
}

TEST(BoxReport, ReflexBeforePowerSweepTuningTooWide) {
    Program p;
    TypedWoofer(p);
    ReflexBox(p);
    p.box.Fb = 100;  // "##.#" cannot hold it
    std::vector<std::string> lines = BoxHeading("BOX REFLEX", false);
    const std::vector<std::string> sheet = {
        "DATI ALLINEAMENTO :",
        "\x1bH" + Top(42),
        "║ Volume  interno  del box   =  60.2  Lt   ║",
        "║ Frequenza di accordo box   = %100.0   Hz   ║",
        "║ Coefficiente di bontà Qb   =  7          ║",
        "║ Area totale dei condotti   = 78.0   cm^2 ║",
        "║ Lunghezza di ogni condotto = 14.2   cm   ║",
        "║ Frequenza  a  -3dB    (F3) =  33.4  Hz   ║",
        "║ Dati ottenuti con Res. agg.= 0.0    Ohm  ║",
        Bottom(42),
    };
    lines.insert(lines.end(), sheet.begin(), sheet.end());
    EXPECT_EQ(Printed(p, "2"), Heading(p, "2") + Lines(lines));
}

TEST(BoxReport, ClosedBoxIsOneColumnNarrower) {
    for (bool sweep : {false, true}) {
        Program p;
        TypedWoofer(p);
        p.state.boxTypeText = "BOX CHIUSO";
        p.box.Vb = 0.0405f;
        p.box.Fc = 48.7f;
        p.box.LogF3 = std::log10(52.1f);
        p.box.PmaxF3 = 38.6f;
        p.box.SplMaxF3 = 101.7f;
        if (sweep) PowerSweepDone(p);
        std::vector<std::string> lines = BoxHeading("BOX CHIUSO", false);
        lines.push_back("DATI ALLINEAMENTO :");
        lines.push_back("\x1bH" + Top(41));
        lines.push_back("║ Volume  interno  del box   =  40.5  Lt  ║");
        lines.push_back("║ Frequenza di risonanza Fc  =  48.7  Hz  ║");
        lines.push_back("║ Frequenza  a  -3dB    (F3) =  52.1  Hz  ║");
        if (sweep) {
            lines.push_back("║ Potenza elett. max ad  F3  =  38.6  W   ║");
            lines.push_back("║ Max press. acustica ad F3  = 101.7  dB  ║");
        }
        lines.push_back("║ Dati ottenuti con Res. agg.= 0.0    Ohm ║");
        lines.push_back(Bottom(41));
        EXPECT_EQ(Printed(p, "2"), Heading(p, "2") + Lines(lines)) << "sweep " << sweep;
    }
}

TEST(BoxReport, NoF3FoundLeavesOutTheValuesAtF3) {
    for (const char* type : {"BOX REFLEX", "BOX CHIUSO"}) {
        Program p;
        TypedWoofer(p);
        ReflexBox(p);
        p.state.boxTypeText = type;
        p.box.LogF3 = 0;  // the sweep found no point near -3 dB
        PowerSweepDone(p);
        const std::string sheet = Printed(p, "2");
        EXPECT_NE(sheet.find("(F3) =   1.0  Hz"), std::string::npos) << sheet;
        EXPECT_EQ(sheet.find("ad  F3"), std::string::npos) << sheet;
        EXPECT_EQ(sheet.find("ad F3"), std::string::npos) << sheet;
    }
}

TEST(BoxReport, SymmetricLoadShowsBothChambersAndTheBand) {
    for (bool sweep : {false, true}) {
        Program p;
        TypedWoofer(p);
        WithAddedResistance(p);
        p.state.boxTypeText = "C. SIMMETRICO";
        p.box.Vb1 = 0.031f;
        p.box.Vab2 = 0.0224f;
        p.box.Fc = 45.3f;
        p.box.VentArea = 0.0094f;
        p.box.VentLength = 0.213f;
        p.box.LogFl = std::log10(38.2f);
        p.box.LogFh = std::log10(86.9f);
        p.box.PmaxF3 = 60.1f;
        p.box.SplMaxF3 = 106.2f;
        if (sweep) PowerSweepDone(p);
        std::vector<std::string> lines = BoxHeading("C. SIMMETRICO", false);
        lines.push_back("DATI ALLINEAMENTO :");
        lines.push_back("\x1bH" + Top(42));
        lines.push_back("║ Volume interno box reflex  =  31.0  Lt   ║");
        lines.push_back("║ Volume interno box chiuso  =  22.4  Lt   ║");
        lines.push_back("║ Freq. di accordo  Fc=Fb    = 45.3   Hz   ║");
        lines.push_back("║ Area totale dei condotti   = 94.0   cm^2 ║");
        lines.push_back("║ Lunghezza di ogni condotto = 21.3   cm   ║");
        lines.push_back("║ Frequenza inferiore   (Fl) =  38.2  Hz   ║");
        lines.push_back("║ Frequenza superiore   (Fh) =  86.9  Hz   ║");
        if (sweep) {
            lines.push_back("║ Potenza elett. max ad  Fl  =  60.1  W    ║");
            lines.push_back("║ Max press. acustica ad Fl  = 106.2  dB   ║");
        }
        lines.push_back("║ Dati ottenuti con Res. agg.= 2.2    Ohm  ║");
        lines.push_back(Bottom(42));
        EXPECT_EQ(Printed(p, "2"), Heading(p, "2") + Lines(lines)) << "sweep " << sweep;
    }
}

// The reflex's sheet with the radiators' lines where the ducts' stood.
TEST(BoxReport, PassiveRadiatorShowsTheRadiatorsAndTheirMass) {
    Program p;
    TypedWoofer(p);
    WithAddedResistance(p);
    p.state.boxTypeText = "RAD. PASSIVO";
    p.box.Vb = 0.0778f;
    p.box.Fb = 30;
    p.box.Qb = 6.65f;
    p.box.Radiator = {20, 6, 0.05f, 0.012f, 0.278f, 0.08f, 2};
    p.box.RadiatorAddedMass = 0.2096f;
    p.box.RadiatorFn = 10.51f;
    p.box.LogF3 = std::log10(34.0f);
    std::vector<std::string> lines = BoxHeading("RAD. PASSIVO", false);
    lines.push_back("DATI ALLINEAMENTO :");
    lines.push_back("\x1bH" + Top(42));
    lines.push_back("║ Volume  interno  del box   =  77.8  Lt   ║");
    lines.push_back("║ Frequenza di accordo box   = 30.0   Hz   ║");
    lines.push_back("║ Coefficiente di bontà Qb   =  7          ║");
    lines.push_back("║ Numero radiatori passivi   = 2           ║");
    lines.push_back("║ Fs  del  radiatore passivo =  20.0  Hz   ║");
    lines.push_back("║ Qms del  radiatore passivo =  6.00       ║");
    lines.push_back("║ Sd  del  radiatore passivo =  500.0 cm^2 ║");
    lines.push_back("║ Xmax del radiatore passivo = 12.00  mm   ║");
    lines.push_back("║ Vas del  radiatore passivo =  278.0 Lt   ║");
    lines.push_back("║ Mms del  radiatore passivo =   80.0 g    ║");
    lines.push_back("║ Massa aggiunta ad ognuno   =  209.6 g    ║");
    lines.push_back("║ Risonanza con la massa fN  =  10.5  Hz   ║");
    lines.push_back("║ Frequenza  a  -3dB    (F3) =  34.0  Hz   ║");
    lines.push_back("║ Dati ottenuti con Res. agg.= 2.2    Ohm  ║");
    lines.push_back(Bottom(42));
    EXPECT_EQ(Printed(p, "2"), Heading(p, "2") + Lines(lines));
}

TEST(BoxReport, FlBelowTheGridLeavesOutTheValuesAtFl) {
    Program p;
    TypedWoofer(p);
    p.state.boxTypeText = "C. SIMMETRICO";
    p.box.Vb1 = 0.031f, p.box.Vab2 = 0.0224f, p.box.Fc = 45.3f;
    p.box.LogFl = std::log10(8.9f);  // no grid point at Fl: the power sweep found no values
    p.box.LogFh = std::log10(86.9f);
    PowerSweepDone(p);
    const std::string sheet = Printed(p, "2");
    EXPECT_NE(sheet.find("(Fl) =   8.9  Hz"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("ad  Fl"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("ad Fl"), std::string::npos) << sheet;
}

TEST(BoxReport, UnknownBoxTypeOrKeyPrintsOnlyTheHeadings) {
    Program p;
    TypedWoofer(p);
    p.state.boxTypeText = "TROMBA";
    EXPECT_EQ(
        Printed(p, "2"),
        Heading(p, "2") + Lines({"TROMBA utilizzante : CIARE HW250", "", "DATI ALLINEAMENTO :"}) + "\x1bH");

    Program q;
    EXPECT_EQ(Printed(q, "7"), Heading(q, "7"));
}

// ---- report 3 ------------------------------------------------------------------------------

// Table values chosen away from rounding ties, so that the expected text can be made here
// with printf.
void FillTable(Program& p, bool sweep) {
    for (int i = 0; i < ResponseRows; ++i) {
        ResponseRow& r = p.table[i];
        r.LogF = 1.0f + 0.01f * i;
        r.Lev = (i * 7 - 300) / 10.0f + 0.03f;
        r.ZPlot = (i % 20) * 0.4f - 3.0f + 0.013f;
        r.PhasePlot = (i % 30) * 0.1f - 1.5f + 0.001f;
        r.PerPlot = sweep ? i * 0.05f - 14.9f + 0.0013f : 0;
        r.SplPlot = sweep ? -3.0f + i * 0.01f + 0.0011f : 0;
    }
}

std::string TableRow(const ResponseRow& r, bool sweep) {
    const float f = std::pow(10.0f, r.LogF);
    const float z = testing::Impedance(r), ph = testing::Phase(r);
    char text[200];
    if (sweep)
        std::snprintf(text, sizeof text, "║ %5.1f ║ %6.1f ║ %5.1f ║ %5.1f  ║   %5.1f    ║    %5.1f    ║", f,
                      r.Lev, z, ph, testing::MaxPower(r), testing::MaxSpl(r));
    else
        std::snprintf(text, sizeof text, "║ %5.1f ║ %6.1f ║ %5.1f ║ %5.1f  ║", f, r.Lev, z, ph);
    return text;
}

std::string ExpectedTableReport(Program& p, bool sweep) {
    const int width = sweep ? 60 : 33;
    std::string out = Heading(p, "3") + Lines({"BOX REFLEX utilizzante : CIARE HW250", "",
                                               "TABELLA VALORI DISCRETI DEI PARAMETRI DI SISTEMA :\x1bH"});
    std::vector<std::string> lines;
    if (sweep) {
        lines = {"\x1b\x0f" + Top(60), "║   f   ║  Liv.  ║   Z   ║  Fase  ║ Per.max(f) ║ SPL.max(f)  ║",
                 "║   Hz  ║   dB   ║  Ohm  ║  gradi ║     W      ║     dB      ║", Bottom(60), Top(60)};
    } else {
        lines = {"\x1b\x0f" + Top(33), "║   f   ║  Liv.  ║   Z   ║  Fase  ║",
                 "║   Hz  ║   dB   ║  Ohm  ║  gradi ║", Bottom(33), Top(33)};
    }
    for (int i = 0; i < ResponseRows; ++i) {
        if (i == 47 || i == 107) lines.push_back("\f");
        lines.push_back(TableRow(p.table[i], sweep));
    }
    lines.push_back(Bottom(width));
    lines.push_back("\x12");
    return out + Lines(lines);
}

TEST(TableReport, SixColumnsAfterThePowerSweepFourBefore) {
    for (bool sweep : {true, false}) {
        Program p;
        TypedWoofer(p);
        ReflexBox(p);
        FillTable(p, sweep);
        EXPECT_EQ(Printed(p, "3"), ExpectedTableReport(p, sweep)) << "sweep " << sweep;
    }
}

TEST(TableReport, FormFeedsFallBeforeRows47And107) {
    Program p;
    TypedWoofer(p);
    ReflexBox(p);
    FillTable(p, true);
    const std::string sent = Printed(p, "3");
    const std::string row47 = ToCp437(TableRow(p.table[47], true));
    const std::string row107 = ToCp437(TableRow(p.table[107], true));
    EXPECT_NE(sent.find("\f\r\n" + row47 + "\r\n"), std::string::npos);
    EXPECT_NE(sent.find("\f\r\n" + row107 + "\r\n"), std::string::npos);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\f'), 2);
}

// On paper: the longest headings (a first line continued on a second one, a box file name)
// printed after the form feed that follows report 2 still leave rows 0 to 46 on the first
// sheet, 47 to 106 on the second and the rest on the third.
TEST(TableReport, RowsFallOnTheirSheetsWithTheLongestHeadings) {
    Program p;
    TypedWoofer(p);
    p.woofer.Maker = "ALTEC LANSING CO";
    p.woofer.Name = "GPA 515-8G SUPER";
    p.state.pushPullLabel = " (PUSH P. SEPAR. PARALL.)";
    p.state.boxTypeText = "C. SIMMETRICO";
    p.state.boxFileName = "ALTEC2.BOX";
    FillTable(p, true);
    const auto printed = testing::RecordPrinted(p.con.printer);
    p.con.printer.println("\f");
    PrintReport(p, "3");
    const std::vector<PrintedSheet> sheets = InterpretPrinterBytes(*printed);
    ASSERT_EQ(sheets.size(), 4u);  // the blank sheet ejected by the first form feed, then three
    auto sheetOf = [&](int row) {
        const std::string text = ToCp437(TableRow(p.table[row], true));
        for (std::size_t s = 0; s < sheets.size(); ++s)
            for (const PrintedText& t : sheets[s].texts)
                if (t.codes == text) return static_cast<int>(s);
        return -1;
    };
    EXPECT_EQ(sheetOf(0), 1);
    EXPECT_EQ(sheetOf(46), 1);
    EXPECT_EQ(sheetOf(47), 2);
    EXPECT_EQ(sheetOf(106), 2);
    EXPECT_EQ(sheetOf(107), 3);
    EXPECT_EQ(sheetOf(140), 3);
    for (const PrintedSheet& sheet : sheets)
        for (const PrintedText& t : sheet.texts) EXPECT_LE(t.y216 + 36, SheetHeight216);
}

}  // namespace
}  // namespace tvx
