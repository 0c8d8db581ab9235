#pragma once

#include <string>

namespace heliaris::host {

// A problem with a file (the settings, the location list, a parameter file) as the user sees it
// while a command runs: a message box with the exclamation sign and "OK". The text is UTF-8.
// A function object, so that it can be handed to the interfaces that take a message sink.
struct ShowProblemBox {
    void operator()(const std::string& text) const;
};
inline constexpr ShowProblemBox showProblemBox{};

}  // namespace heliaris::host
