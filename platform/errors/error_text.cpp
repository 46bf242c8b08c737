#include "platform/errors/error_text.h"

#include "platform/errors/numbered_error.h"

namespace tvx {

namespace {

struct ErrorSentence {
    int number;
    const char* text;
};

// The arithmetic errors come from data the formulas cannot take, mostly a unit typed wrong.
constexpr const char* CheckTheData =
    "; check the woofer's data (centimetres for metres, grams for kilograms?)";

constexpr ErrorSentence Sentences[] = {
    {err::IllegalCall, "a value is outside what a formula can take"},
    {err::Overflow, "a result is too large for the program's arithmetic"},
    {err::DivisionByZero, "a formula divides by zero"},
    {err::PrinterTimeout, "the printer did not answer in time; check that it is on and connected"},
    {err::PrinterFault, "the printer reports a fault; check the printer and its cable"},
    {err::OutOfPaper, "the printer is out of paper; load paper and print again"},
    {err::BadFileNumber, "a file was used that is not open; please report this fault"},
    {err::FileNotFound, "the file does not exist, or is not one the program can read; check its name"},
    {err::BadFileMode, "a file was used in the wrong mode; please report this fault"},
    {err::FileAlreadyOpen, "the file is already open; please report this fault"},
    {err::DeviceIO, "the disk reported an error while reading or writing; check the disk"},
    {err::DiskFull, "the disk is full; free some space and try again"},
    {err::InputPastEnd, "the file ends too early: it is damaged or cut short"},
    {err::BadRecordNumber, "a record number outside the file; the file may be damaged"},
    {err::BadFileName,
     "not a file name the program takes; use up to 8 letters or digits, a dot and up to 3 more"},
    {err::TooManyFiles, "too many files are open at once; close other programs and try again"},
    {err::DeviceUnavailable,
     "the printer, or the PDF writer torvalex-pdf.so beside the program, is not available"},
    {err::PermissionDenied, "permission denied; check the owner and mode of the file and its folder"},
    {err::DiskNotReady, "the disk is not ready; check that it is mounted"},
    {err::DiskMedia, "the disk's medium is damaged; copy what you can to another disk"},
    {err::PathAccess, "the path cannot be used: a folder stands where a file is wanted, or the reverse"},
    {err::PathNotFound, "a folder on the path does not exist; check the path"},
};

}  // namespace

std::string ErrorInEnglish(int number) {
    std::string text = "an error of the program; please report this fault";
    for (const ErrorSentence& sentence : Sentences)
        if (sentence.number == number) text = sentence.text;
    if (number == err::IllegalCall || number == err::Overflow || number == err::DivisionByZero)
        text += CheckTheData;
    return text + " (error " + std::to_string(number) + ")";
}

}  // namespace tvx
