#pragma once

#include <string>

namespace text {

// A printf format filled in, as a string of any length (the compiler checks the arguments).
std::string printfText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace text
