#pragma once

#include <optional>
#include <string>

// The file dialogs of the parameter files (".hxp") in the main dialog: choosing a file to save the
// user INI file's parameters into, or one to load them from. Paths are UTF-8.
namespace heliaris::dialogs {

inline constexpr const char* kParameterFilter =
    "Heliaris-Parameter-Datei (*.hxp)|*.hxp|Alle Dateien (*.*)|*.*||";

// Save under a new name: asks for the name with a save file dialog, creates the file empty
// (message box when it cannot be created) and saves into it. The chosen path, or nothing when the
// dialog was cancelled.
std::optional<std::string> saveParameterFileAs(const std::string& userIni);

// Open: asks for an existing file, starting from the current one; a name ending in ".hxp" (any
// case) is loaded at once. The chosen path, or nothing when the dialog was cancelled.
std::optional<std::string> openParameterFile(const std::string& userIni,
                                             const std::string& currentParameterFile);

}  // namespace heliaris::dialogs
