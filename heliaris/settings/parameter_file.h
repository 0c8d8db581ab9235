#pragma once

#include <array>
#include <string>

#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/message_sink.h"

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

// Save: the parameters of the user INI file into the parameter file. Nothing happens for an empty
// name or a file that does not exist; false then, or when the file could not be written (the
// message why goes to `onProblem`).
bool saveParameterFile(const std::string& userIni, const std::string& parameterFile,
                       const MessageSink& onProblem);

// Load: the parameters of the parameter file into the user INI file. Nothing happens for an empty
// name; false then, or when either file is missing or the user INI file could not be written (the
// message why goes to `onProblem`).
bool loadParameterFile(const std::string& userIni, const std::string& parameterFile,
                       const MessageSink& onProblem);

}  // namespace heliaris
