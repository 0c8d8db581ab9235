#pragma once

#include <array>
#include <optional>
#include <string>

#include "heliaris/settings/ini_file.h"

// Parameter files (".hxp"): INI files holding the 23 balance keys, saved from and loaded into the
// user INI file. Paths are UTF-8.
namespace heliaris {

struct ParameterKey {
    const char* section;
    const char* key;
};
inline constexpr int kParameterKeyCount = 24;
// The keys in the order they are copied.
const std::array<ParameterKey, kParameterKeyCount>& parameterKeys();

// Copies every parameter key, in order, from one file to the other; a key missing in the source
// is written with an empty value.
void copyParameters(const IniFile& from, IniFile& to);

inline constexpr const char* kParameterFilter =
    "Heliaris-Parameter-Datei (*.hxp)|*.hxp|Alle Dateien (*.*)|*.*||";

// Save: the parameters of the user INI file into the parameter file. Nothing happens for an empty
// name or a file that does not exist; false then, or when the file could not be written.
bool saveParameterFile(const std::string& userIni, const std::string& parameterFile);

// Save under a new name: asks for the name with a save file dialog, creates the file empty
// (message box when it cannot be created) and saves into it. The chosen path, or nothing when the
// dialog was cancelled.
std::optional<std::string> saveParameterFileAs(const std::string& userIni);

// Open: asks for an existing file, starting from the current one; a name ending in ".hxp" (any
// case) is loaded at once. The chosen path, or nothing when the dialog was cancelled.
std::optional<std::string> openParameterFile(const std::string& userIni,
                                             const std::string& currentParameterFile);

// Load: the parameters of the parameter file into the user INI file. Nothing happens for an empty
// name; false then, or when either file is missing or the user INI file could not be written.
bool loadParameterFile(const std::string& userIni, const std::string& parameterFile);

}  // namespace heliaris
