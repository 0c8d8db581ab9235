#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of the host program.
struct Options {
    std::filesystem::path home;     // --home: the user settings folder
    std::filesystem::path script;   // --script: run this script instead of the terminal
    std::filesystem::path save;     // --save: write the drawing here at the end
    std::filesystem::path drawing;  // the drawing to open
};

// nullopt with a message for an unknown option or a missing value.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

inline const char* kUsage =
    "Aufruf: heliaris-cad [--home ORDNER] [--script DATEI] [--save DATEI] [ZEICHNUNG.dxf]";

}  // namespace app
