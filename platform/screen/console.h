#pragma once
// The Console: the page and its text grid, the keyboard, the speaker, the printer and the
// drive. The program draws and reads through it; a host (window or headless) only presents
// the page and feeds keys. All texts are UTF-8; rows and columns count from 1.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "platform/printer/printer.h"
#include "platform/screen/page.h"
#include "platform/sound/speaker.h"

namespace tvx {

// What a host supplies. A null function means "not provided".
struct Host {
    void* context = nullptr;
    // Show the page now (called before the console blocks for a key).
    void (*present)(void* context, const Page& page) = nullptr;
    // Next key: "" when none is waiting and wait is false. Keys are UTF-8 characters, "\r",
    // "\x08", "\x1b", "\t", or "\0" + scan code for extended keys. With wait true it blocks.
    std::string (*key)(void* context, bool wait) = nullptr;
    // Run an interactive command shell until the user leaves it; false when none can be started.
    bool (*shell)(void* context) = nullptr;
    // Show the page at once, between key polls too, and keep it on view at least holdMs: work
    // that waits for no key (the busy box and its progress) is seen as it is drawn.
    void (*show)(void* context, const Page& page, int holdMs) = nullptr;
    // Tell the user of something that happened outside the page, such as a printout just
    // written, for a few seconds (a window shows it in its title).
    void (*notice)(void* context, const std::string& text) = nullptr;
};

// A saved screen rectangle (GET/PUT).
struct ImageBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// A key that gives no text, as the keyboard reads it: character 0 followed by the PC's scan code.
inline std::string ExtendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}
namespace scan {
inline constexpr int F1 = 59, Left = 75, Right = 77, PageUp = 73, PageDown = 81, CtrlLeft = 115, CtrlRight = 116;
inline constexpr int Up = 72, Down = 80, Home = 71, End = 79;
}

class Console {
public:
    Console();

    Page page;
    // Default: headless. Keys come from `keys` first, then from host.key when a host sets it;
    // with neither, waiting for a key throws KeysExhausted (and so does polling inkey many
    // thousand times in a row, the form every wait loop of the program takes).
    Host host;
    std::deque<std::string> keys;  // the key queue of a key script
    Speaker speaker;
    Printer printer;
    FileSystem files;

    // Queue keys from a key script: plain characters; "{ENTER}", "{ESC}", "{BKSP}" (or "{BS}"),
    // "{TAB}", "{F1}".."{F12}", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}", "{HOME}", "{END}",
    // "{PGUP}", "{PGDN}", "{INS}", "{DEL}", "{CTRLLEFT}", "{CTRLRIGHT}" (names in any case); a newline in the script is
    // ENTER; "{{" is a literal "{". An unknown name or an unclosed "{" refuses the script
    // (std::invalid_argument) and queues nothing.
    void queueKeys(std::string_view script);

    // ---- page and text ----
    void selectPage();  // clear, colour 7, position 1,1, palette standard, world window off
    void clearPage();
    void locate(int row, int col);  // 5 outside 1..30 / 1..80
    void setColour(int colour);  // 0..15
    int colour() const { return colour_; }
    int row() const { return row_; }
    int column() const { return col_; }  // 81 after a character in column 80: the next one wraps
    void print(std::string_view utf8);  // ";": no line end; wraps at column 80
    void println(std::string_view utf8 = "");  // text then line end (scrolls on row 30)
    void zone();  // ",": next 14-column print zone
    void printAt(int row, int col, std::string_view utf8);  // locate + print
    // Column computed by the program: nearest integer with ties to even, 5 outside 1..80.
    static int ColumnOf(float computed);

    // ---- keyboard ----
    std::string inkey();  // "" when no key is waiting; shows the page now and then
    std::string waitKey();  // blocks; the key as inkey returns it
    // Line input: prints prompt, reads with echo and BACKSPACE until ENTER, moves to the next
    // line. The echo stays on its row and ends at `lastColumn` (the page frame's inner edge by
    // default; a dialog of the right-hand panel passes the column inside the panel's border).
    // A line takes as many characters as its field shows, and never fewer than
    // ShortestLineCapacity: a shorter field scrolls, showing the end of the line. A key past
    // that is refused with the cue "L15O0F" and not taken, so no answer is ever cut unseen.
    // A line with a comma outside double quotes is refused
    // with "?Ricominciare da capo" on the row below (the row above on row 30) and asked again at
    // the same place; the rows are restored once a line is taken. Returns the line without
    // leading/trailing blanks.
    static constexpr int LastEchoColumn = GridColumns - 1;
    static constexpr std::size_t ShortestLineCapacity = 16;  // every value a user may type fits
    // A non-empty `f1Line` is what F1 answers at once, whatever was typed (a prompt's help key).
    std::string lineInput(std::string_view prompt, int lastColumn = LastEchoColumn, std::string_view f1Line = {});
    // Without prompt text: prints "? " instead. With stayOnLine the position stays on the
    // input's row after ENTER (the integer input of the archive store).
    std::string lineInputQuestion(bool stayOnLine = false, int lastColumn = LastEchoColumn);

    // ---- graphics (pixel coordinates, or world coordinates while a window is set) ----
    static constexpr int Current = -1;  // colour -1 = current foreground
    void line(float x1, float y1, float x2, float y2, int colour = Current);
    void lineTo(float x, float y, int colour = Current);  // from the last point
    void box(float x1, float y1, float x2, float y2, int colour = Current);  // outline
    void filledBox(float x1, float y1, float x2, float y2, int colour = Current);
    void pset(float x, float y, int colour = Current);
    void moveTo(float x, float y);  // sets the last point
    void circle(float x, float y, float radius, int colour = Current);
    // Dashed line: pattern bit 15 first, one bit per pixel (0xAAAA: every other pixel).
    void dashedLine(float x1, float y1, float x2, float y2, uint16_t pattern, int colour = Current);
    void paint(float x, float y, int fillColour, int borderColour = Current);  // border default = fill
    void paintTiles(float x, float y, const std::string& pattern);  // bounded by the foreground colour
    int point(float x, float y) const;  // colour of a pixel; -1 outside the page
    ImageBuffer getImage(int x1, int y1, int x2, int y2) const;  // pixel coordinates, inclusive
    void putImage(int x, int y, const ImageBuffer& image);  // replaces the pixels under it
    void setWindow(float x1, float y1, float x2, float y2);  // world window, y up
    void resetWindow();
    bool windowActive() const { return window_.active; }
    void setPalette(int entry, int r, int g, int b);  // 0..63 each

    // ---- system ----
    std::string date() const;  // "MM-DD-YYYY": fixedDate when set, else today
    std::string fixedDate;  // the date the program sees instead of today's ("" = today)
    void runShell();  // the host's command shell (no-op headless); "L15O0F" when it has none
    void present();  // hand the page to the host now
    // A refusal is also seen: the page flashes in inverse colours when the program next reads a
    // key (set for a window without sound and on request; the page itself is left as it was).
    bool visualBell = false;
    static constexpr std::chrono::milliseconds VisualBellHold{90};
    // Show the page now although no key is awaited, and keep it on view for `hold` (a window
    // only: a scripted run never waits).
    void show(std::chrono::milliseconds hold = std::chrono::milliseconds{0});

    struct Window {
        bool active = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    const Window& window() const { return window_; }
    // World to pixel (rounded), as the drawing calls map coordinates.
    int pixelX(float x) const;
    int pixelY(float y) const;

private:
    int colour_ = 7;
    int row_ = 1, col_ = 1;
    float lastX_ = 0, lastY_ = 0;
    Window window_;
    void flashForRefusal();  // the visual bell, once for the refusals since the last key
    int emptyPolls_ = 0;  // inkey calls in a row that found no key
    std::chrono::steady_clock::time_point
        lastPresent_{};  // last time the page was shown (key polling shows it every 15 ms at most)
    void putChar(uint8_t code);
    void newLine();
    struct SavedRow {
        int row;
        std::vector<GridCell> cells;
        ImageBuffer image;
    };
    SavedRow saveRow(int row) const;
    void restoreRow(const SavedRow& saved);
    std::string readLine(std::string_view prompt, bool stayOnLine, int lastColumn, std::string_view f1Line = {});
};

}  // namespace tvx
