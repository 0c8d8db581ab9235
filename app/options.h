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
    std::filesystem::path picture;  // --picture: write the current view here at the end
    std::filesystem::path table;    // --export: write the balance as CSV or JSON at the end
    std::filesystem::path drawing;  // the drawing to open
    // --serve [PORT]: the browser front end instead of the terminal (port 0: a free one).
    bool serve = false;
    unsigned short port = 0;
    std::string bind = "127.0.0.1";  // --bind: the address the browser front end listens on
    std::filesystem::path folder;    // --folder: the folder the page's file dialogs show
};

// nullopt with a message for an unknown option or a missing value.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

inline const char* kUsage =
    "Aufruf: heliaris-cad [--home ORDNER] [--script DATEI] [--save DATEI] [--picture BILD]\n"
    "                     [--export TABELLE] [ZEICHNUNG.dxf]\n"
    "       heliaris-cad --serve [PORT] [--bind ADRESSE] [--folder ORDNER] [--home ORDNER]\n"
    "                    [--save DATEI] [ZEICHNUNG.dxf]";

}  // namespace app
