#pragma once
// The program's one failure type: every service that fails raises the error number the
// error handler classifies (printer, missing archive, disk/path, generic).
#include <exception>
#include <string>

namespace tvx {

struct NumberedError : std::exception {
    int number;
    explicit NumberedError(int n) : number(n), text_("error " + std::to_string(n)) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

[[noreturn]] inline void RaiseError(int number) {
    throw NumberedError(number);
}

// Error numbers used by the services.
namespace err {
constexpr int IllegalCall = 5;  // argument out of range, sqrt/log of bad value
constexpr int Overflow = 6;
constexpr int DivisionByZero = 11;
constexpr int PrinterTimeout = 24;
constexpr int PrinterFault = 25;
constexpr int OutOfPaper = 27;
constexpr int BadFileNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIO = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadRecordNumber = 63;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int DiskMedia = 72;
constexpr int PathAccess = 75;
constexpr int PathNotFound = 76;
}  // namespace err

// Raised by the headless host when a run waits for a key and its key script is used up.
// It is not a numbered error: the error handler never catches it, so a scripted run ends.
struct KeysExhausted : std::exception {
    const char* what() const noexcept override { return "key script exhausted"; }
};

}  // namespace tvx
