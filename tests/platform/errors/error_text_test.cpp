// The English sentences of the numbered errors, as the command line prints them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"

namespace tvx {
namespace {

// Every number the services raise has a sentence of its own, ending with its number; the
// arithmetic ones say which data to check.
TEST(ErrorInEnglish, EveryNumberHasItsOwnSentence) {
    const int numbers[] = {
        err::IllegalCall,       err::Overflow,         err::DivisionByZero, err::PrinterTimeout,
        err::PrinterFault,      err::OutOfPaper,       err::BadFileNumber,  err::FileNotFound,
        err::BadFileMode,       err::FileAlreadyOpen,  err::DeviceIO,       err::DiskFull,
        err::InputPastEnd,      err::BadRecordNumber,  err::BadFileName,    err::TooManyFiles,
        err::DeviceUnavailable, err::PermissionDenied, err::DiskNotReady,   err::DiskMedia,
        err::PathAccess,        err::PathNotFound};
    const std::string unknown = ErrorInEnglish(1);
    EXPECT_EQ(unknown, "an error of the program; please report this fault (error 1)");
    std::set<std::string> sentences;
    for (int number : numbers) {
        const std::string text = ErrorInEnglish(number);
        const std::string suffix = " (error " + std::to_string(number) + ")";
        EXPECT_TRUE(text.ends_with(suffix)) << text;
        sentences.insert(text.substr(0, text.size() - suffix.size()));
    }
    EXPECT_EQ(sentences.size(), std::size(numbers));
    EXPECT_FALSE(sentences.contains("an error of the program; please report this fault"));
    EXPECT_EQ(ErrorInEnglish(err::DivisionByZero),
              "a formula divides by zero; check the woofer's data (centimetres for metres, grams for "
              "kilograms?) (error 11)");
}

}  // namespace
}  // namespace tvx
