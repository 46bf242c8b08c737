#pragma once
// The printer: a text channel (print items with an automatic line end after 80 characters,
// CR LF line ends, texts mapped to code page 437) and a raw channel ("LPT1:" opened with width
// 255, bytes unchanged). Both feed one sink chosen by the host: the virtual printer (PDF pages),
// a file of raw bytes, or a printer device. A print job ends when the command that printed
// returns (the shell calls endJob), so each command gives one document.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

struct PrinterSink {
    void* context = nullptr;
    // Write bytes; raises printer errors (24, 25, 27, 68) itself on failure.
    void (*write)(void* context, const std::string& bytes) = nullptr;
    // The job is complete (a virtual printer writes its document here).
    void (*endJob)(void* context) = nullptr;
};

struct Printer {
    PrinterSink sink;  // null sink: the bytes go nowhere
    std::shared_ptr<void> sinkOwner;  // keeps the sink's context alive
    int column = 0;  // characters printed on the current line (0 after a line end)
    bool afterEscape = false;  // the next byte is an escape sequence's command letter
    bool rawOpen = false;  // channel 3 ("LPT1:" opened raw)

    // Text channel ("LPRINT"): UTF-8 text mapped to code page 437; after the 80th printed
    // character of a line a CR LF is inserted. Control codes and escape sequences do not count.
    void print(std::string_view utf8);
    void println(std::string_view utf8 = "");  // text then CR LF
    void zone();  // "," separator: next 14-column zone
    void tab(int column1);  // TAB(n): pad to column n, next line first if past it

    // Raw channel 3: opening twice raises 55; writing while closed raises 52.
    void openRaw();
    void writeRaw(const std::string& bytes);  // bytes unchanged, no width
    void closeRaw();

    void endJob();  // the printing command has finished
private:
    void send(const std::string& bytes);
};

}  // namespace tvx
