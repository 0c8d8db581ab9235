#include "platform/cad/dxf/diagnostic.h"

#include <algorithm>

#include "platform/text/cp1252.h"
#include "platform/text/utf8.h"

namespace cad::dxf {

std::string Diagnostic::message() const {
    std::string text;
    switch (severity) {
        case Severity::Error:
            text = "DXF-Fehler";
            break;
        case Severity::Repaired:
            text = "DXF-Reparatur";
            break;
        case Severity::Warning:
            text = "DXF-Warnung";
            break;
    }
    if (line > 0) {
        text += " in Zeile " + std::to_string(line);
    }
    text += ": " + what;
    if (!action.empty()) {
        text += "; " + action;
    }
    return text;
}

bool hasErrors(const Diagnostics& diagnostics) {
    return firstError(diagnostics) != nullptr;
}

const Diagnostic* firstError(const Diagnostics& diagnostics) {
    const auto it = std::find_if(diagnostics.begin(), diagnostics.end(),
                                 [](const Diagnostic& d) { return d.severity == Severity::Error; });
    return it == diagnostics.end() ? nullptr : &*it;
}

std::string quoteValue(std::string_view raw) {
    const std::string utf8 = text::isValidUtf8(raw) ? std::string(raw) : text::cp1252ToUtf8(raw);
    std::string shown;
    std::size_t pos = 0;
    std::size_t count = 0;
    constexpr std::size_t kMaxChars = 40;
    while (pos < utf8.size() && count < kMaxChars) {
        const std::size_t start = pos;
        text::nextUtf8(utf8, pos);
        shown.append(utf8, start, pos - start);
        ++count;
    }
    if (pos < utf8.size()) {
        shown += "…";
    }
    return "„" + shown + "“";
}

}  // namespace cad::dxf
