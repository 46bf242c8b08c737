#pragma once
// The printer language of a 9-pin dot-matrix printer of the Epson class on 8.5 x 11 inch
// continuous form: the bytes of one print job become sheets of text runs and bit-image bands,
// pure data, so that the escape sequences can be tested without drawing.
#include <cstdint>
#include <functional>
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

// The same, as the bytes arrive. Bytes may come in any pieces: an escape sequence cut by the
// end of a piece waits for the next one. Each sheet is handed on as soon as the paper has left
// it, so only the sheet under the head is kept.
class PrinterInterpreter {
public:
    explicit PrinterInterpreter(std::function<void(PrintedSheet&&)> sheetDone)
        : sheetDone_(std::move(sheetDone)) {}

    void feed(std::string_view bytes);
    // The job's end: a sequence still cut short is taken as it is; the sheet under the head
    // comes out only when something is printed on it.
    void finish();

private:
    std::function<void(PrintedSheet&&)> sheetDone_;
    std::string pending_;  // the start of a sequence cut by the end of a piece
    long firstSheet_ = 0;  // the sheet sheets_[0] stands for
    std::vector<PrintedSheet> sheets_;
    long y_ = TopOfForm216;  // head position from the top of the job's first sheet
    int x_ = LeftMargin720;
    bool condensed_ = false, doubleWidth_ = false, doubleStrike_ = false, emphasised_ = false;
    // ESC J has moved the paper for this line: the line end the program sends after it is
    // already done, so it only brings the head back. This is what lets the bands of a screen
    // hard copy (CR, ESC J 21, CR LF, band) join up into one picture.
    bool lineAdvanced_ = false;

    long sheetIndex() const { return y_ / SheetHeight216; }
    int sheetY() const { return static_cast<int>(y_ % SheetHeight216); }
    int rightEdge() const { return LeftMargin720 + LineLength720; }
    int pitch() const { return (condensed_ ? CondensedPitch720 : PicaPitch720) * (doubleWidth_ ? 2 : 1); }

    PrintedSheet& sheet();
    void handOnPassedSheets();
    static bool complete(std::string_view b, std::size_t i);
    void lineEnd();
    void formFeed();
    void printCharacter(uint8_t code);
    std::size_t bitImage(std::string_view b, std::size_t i);
    std::size_t escape(std::string_view b, std::size_t i);
    std::size_t step(std::string_view b, std::size_t i);
};

}  // namespace tvx
