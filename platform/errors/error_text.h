#pragma once
// What each numbered error means, in plain English, with what to do about it: the command line
// and its reports speak English (the window's screens keep their own Italian messages).
#include <string>

namespace tvx {

// "the disk is full; free some space and try again (error 61)": the sentence of `number`,
// followed by its number.
std::string ErrorInEnglish(int number);

}  // namespace tvx
