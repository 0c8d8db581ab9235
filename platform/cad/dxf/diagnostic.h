#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cad::dxf {

enum class Severity : std::uint8_t {
    Error,     // the reader could not go on (strict) or could not repair it
    Repaired,  // the recovering reader changed or dropped something; `action` says what
    Warning,   // read as it is, but worth telling (an unknown code page, say)
};

// One finding of the reader or the writer, tied to a line of the file (0: the file as a whole).
struct Diagnostic {
    Severity severity = Severity::Error;
    std::uint32_t line = 0;
    std::string what;    // German, without the prefix: "Gruppencode „x“ ist keine ganze Zahl"
    std::string action;  // for repairs: "Tag verworfen"

    // The full text in the host's style:
    //   "DXF-Fehler in Zeile 12: Gruppencode „x“ ist keine ganze Zahl"
    //   "DXF-Reparatur in Zeile 40: Wert „1,5“ zu Gruppencode 10 ist keine Gleitkommazahl; Tag
    //   verworfen" "DXF-Warnung: unbekannte Codepage „ANSI_1250“; als ANSI_1252 gelesen"
    std::string message() const;
};

using Diagnostics = std::vector<Diagnostic>;

bool hasErrors(const Diagnostics& diagnostics);
const Diagnostic* firstError(const Diagnostics& diagnostics);

// A value shown inside a message: valid UTF-8 (other bytes are read as Windows-1252), at most
// 40 characters, in German quotes.
std::string quoteValue(std::string_view raw);

}  // namespace cad::dxf
