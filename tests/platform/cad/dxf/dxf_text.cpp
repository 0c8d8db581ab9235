/*
 * Builds and inspects small DXF texts for the tag-layer tests. joinLines turns a vector of lines
 * into one text, and goodLines supplies a sample drawing as alternating group-code and value
 * lines. lineOf finds a line's 1-based number, so a test can reach the value that follows a code.
 * findDiagnostic and describe search or print a reader's diagnostics. The helpers share no state
 * and may be called in any order.
 */
#include "tests/platform/cad/dxf/dxf_text.h"

namespace dxftest {

// Every line, the last one too, gets eol appended: an empty vector gives an empty text, and {"0",
// "EOF"} with the default gives "0\nEOF\n".
std::string joinLines(const std::vector<std::string>& lines, std::string_view eol) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += eol;
    }
    return text;
}

std::vector<std::string> goodLines() {
    return {
        "  0", "SECTION",      "  2", "HEADER",     //
        "  9", "$ACADVER",     "  1", "AC1015",     //
        "  9", "$DWGCODEPAGE", "  3", "ANSI_1252",  //
        "  9", "$HANDSEED",    "  5", "FF",         //
        "  9", "$INSUNITS",    " 70", "     6",     //
        "  9", "$EXTMIN",      " 10", "0.0",       " 20", "-1.5",   " 30", "2.0",
        "  0", "ENDSEC",                           //
        "  0", "SECTION",      "  2", "ENTITIES",  //
        "  0", "LINE",         "  5", "1A",        "330", "1F",     "100", "AcDbEntity",
        "  8", "Wand",         "100", "AcDbLine",  " 10", "1.0",    " 20", "2.0",
        " 30", "3.0",          " 11", "4.0",       " 21", "5.0",    " 31", "6.0",  //
        "  0", "CIRCLE",       "  5", "1B",        "  8", "0",      " 10", "0.5",
        " 20", "0.5",          " 40", "2.5",       "  0", "ENDSEC",  //
        "  0", "EOF",
    };
}

// Because the result is the index plus one, lines[lineOf(lines, x)] is the line after the match.
// The drawing test writes lineOf(good, "Wand") + 1 to reach "1.0", two lines past "Wand".
std::uint32_t lineOf(const std::vector<std::string>& lines, std::string_view line) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) {
            return static_cast<std::uint32_t>(i + 1);
        }
    }
    return 0;
}

// The pointer refers to an element of diagnostics, so it is valid only as long as that container
// is. When several diagnostics qualify, the first one wins.
const cad::dxf::Diagnostic* findDiagnostic(const cad::dxf::Diagnostics& diagnostics,
                                           cad::dxf::Severity severity, std::string_view part) {
    for (const cad::dxf::Diagnostic& d : diagnostics) {
        if (d.severity == severity && d.message().find(part) != std::string::npos) {
            return &d;
        }
    }
    return nullptr;
}

// Each message ends with a newline, so no diagnostics give an empty string that adds nothing to a
// failure message.
std::string describe(const cad::dxf::Diagnostics& diagnostics) {
    std::string text;
    for (const cad::dxf::Diagnostic& d : diagnostics) {
        text += d.message() + "\n";
    }
    return text;
}

}  // namespace dxftest
