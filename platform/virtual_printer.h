#pragma once
// The virtual printer: a 9-pin dot-matrix printer of the Epson class on 8.5 x 11 inch continuous
// form. An interpreter turns the bytes of one print job into sheets of text runs and bit-image
// bands (pure data, so the escape sequences can be tested without drawing); a renderer then
// prints those sheets dot by dot and writes them as one PDF.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// ---- sheet geometry: horizontal positions in 1/720 inch, vertical ones in 1/216 inch, both
// from the top left corner of the sheet ----
constexpr int SheetWidth720 = 6120;  // 8.5 in
constexpr int SheetHeight216 = 2376;  // 11 in: 66 lines at 6 lines per inch
constexpr int LeftMargin720 = 180;  // the 8-inch line is centred on the sheet
constexpr int LineLength720 = 5760;  // 80 characters at 10 per inch
constexpr int TopOfForm216 = 72;  // the head's first line, a third of an inch down
constexpr int LineSpacing216 = 36;  // 1/6 inch
constexpr int PicaPitch720 = 72;  // 10 characters per inch
constexpr int CondensedPitch720 = 42;  // 17.1 characters per inch
constexpr int PinSpacing216 = 3;  // 1/72 inch between two pins of the head

// Characters printed side by side with the same pitch and weight. `pitch720` is the width of
// one character (doubled in double width); `codes` are code-page-437 bytes.
struct PrintedText {
    int x720 = 0, y216 = 0;
    int pitch720 = PicaPitch720;
    bool doubleStrike = false, emphasised = false;
    std::string codes;
};

// One bit-image line: one byte per column, bit 7 the top pin; the top pin prints at y216.
struct PrintedImage {
    int x720 = 0, y216 = 0;
    int columnPitch720 = 8;  // ESC * 6: 90 dots per inch
    std::string columns;
};

struct PrintedSheet {
    std::vector<PrintedText> texts;
    std::vector<PrintedImage> images;
    bool blank() const { return texts.empty() && images.empty(); }
};

// The sheets one job puts out: every sheet the paper passed, and the one under the head if
// something is printed on it. A job that prints nothing gives no sheet.
std::vector<PrintedSheet> InterpretPrinterBytes(std::string_view bytes);

// ---- rendering ----
constexpr int RasterDpi = 360;

// A sheet printed as ink dots, packed as the PDF writer takes them: `stride` bytes a row, the
// leftmost dot of a byte in its lowest bit.
struct SheetRaster {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> bits;
    bool inked(int x, int y) const {
        return bits[static_cast<std::size_t>(y) * stride + (x >> 3)] >> (x & 7) & 1;
    }
};
SheetRaster RasterizeSheet(const PrintedSheet& sheet);

// What happens around a job's document: `progress` is told each page as it is written (a long
// catalogue takes a while), `finished` the path of each complete printout, and
// `printCommand`, when not empty, is run with that path as its last argument.
struct PrintoutServices {
    std::function<void(int page)> progress;
    std::function<void(const std::filesystem::path&)> finished;
    std::vector<std::string> printCommand;
};

// Writes the sheets as one PDF (8.5 x 11 inch pages) at `file`, which appears only when the
// document is complete: it is written aside and then moved there. Failures raise printer
// error 25, a missing PDF module error 68.
void WritePrintoutPdf(const std::vector<PrintedSheet>& sheets, const std::filesystem::path& file);

// The file for a job finished at `when` (local time): DIR/2026-12-23_101530.pdf, or with
// "_2", "_3" ... when that name is taken.
std::filesystem::path PrintoutPath(const std::filesystem::path& directory, std::time_t when);

// Runs `command` (program and arguments, no shell) with `file` as its last argument and waits
// for it: a command that cannot be started raises 68, one that fails raises 25.
void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file);

// The printer sink: prints a job's sheets into a PDF as the paper leaves them, so that a job
// of any length holds one sheet in memory, and puts the PDF in `directory` when the job ends.
// A job that leaves no ink gives no document; a job still pending when the printer is
// destroyed is put out then.
class VirtualPrinter {
public:
    explicit VirtualPrinter(std::filesystem::path dir, PrintoutServices s = {});
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter&) = delete;
    VirtualPrinter& operator=(const VirtualPrinter&) = delete;

    void write(const std::string& bytes);
    void endJob();

    std::filesystem::path directory;
    PrintoutServices services;
    std::filesystem::path lastPrintout;  // the last PDF written, empty before

private:
    struct Job;
    std::unique_ptr<Job> job_;  // the job in progress, none between jobs
};

}  // namespace tvx
