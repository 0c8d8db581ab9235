#include "script.h"

#include <fstream>
#include <sstream>

namespace cad::script {

namespace {

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

}  // namespace

std::optional<Script> Script::load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Skript " + path.string() + " kann nicht gelesen werden.";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "Skript " + path.string() + " kann nicht gelesen werden.";
        return std::nullopt;
    }
    return fromText(text.str(), path.filename().string());
}

Script Script::fromText(const std::string& text, std::string name) {
    Script s;
    s.name_ = std::move(name);
    std::string_view rest = text;
    // A UTF-8 byte order mark is not part of the first line.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    int number = 0;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (trimLeft(line).substr(0, 1) == ";")
            continue;
        s.lines_.push_back({number, std::string(line)});
    }
    return s;
}

bool Script::isAction(const Line& line) {
    return trimLeft(line.text).substr(0, 1) == "@";
}

void Run::fail(const std::string& what, int line) {
    if (failed())
        return;
    if (line == 0)
        line = script_.lastLineNumber();
    failure_ = errorMessage(line, what);
}

std::string errorMessage(int line, const std::string& what) {
    return "Skriptfehler in Zeile " + std::to_string(line) + ": " + what;
}

}  // namespace cad::script
