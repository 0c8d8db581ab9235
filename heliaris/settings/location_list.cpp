#include "heliaris/settings/location_list.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "heliaris/settings/ini_file.h"
#include "platform/cad/api/aced.h"
#include "platform/text/cp1252.h"
#include "platform/text/file_io.h"

namespace heliaris {

namespace fs = std::filesystem;

OrtZeile parseOrtZeile(std::string_view line) {
    // Each split takes the text before the next ";"; a piece without one stays whole.
    auto split = [](std::string_view& rest) {
        const std::size_t semi = rest.find(';');
        if (semi == std::string_view::npos)
            return std::string(rest);
        std::string field(rest.substr(0, semi));
        rest.remove_prefix(semi + 1);
        return field;
    };
    OrtZeile z;
    std::string_view rest = line;
    z.name = split(rest);
    z.laenge = split(rest);
    z.breite = split(rest);
    return z;
}

std::string ortName(std::string_view line) {
    return std::string(line.substr(0, line.find(';')));
}

double ortLaenge(std::string_view line) {
    return std::atof(parseOrtZeile(line).laenge.c_str());
}

double ortBreite(std::string_view line) {
    return std::atof(parseOrtZeile(line).breite.c_str());
}

std::string formatOrtZeile(std::string_view name, double laenge, double breite) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ";%8.4f;%8.4f;", laenge, breite);
    return std::string(name) + numbers;
}

const std::array<const char*, kBuiltInOrtCount>& builtInOrte() {
    static constexpr std::array<const char*, kBuiltInOrtCount> lines = {
        "Aachen;  +6.09; +50.79;",     "Berlin; +13.405; +52.520;",  "Bielefeld;  +8.55; +52.04;",
        "Bonn;  +7.10; +50.72;",       "Bremen;  +8.81; +53.10;",    "Dessau; +12.24; +51.83;",
        "Dortmund;  +7.45; +51.51;",   "Dresden; 13.7700; 51.0500;", "Düsseldorf;  +6.81; +51.23;",
        "Essen;  +7.00; +51.45;",      "Frankfurt;  +8.68; +50.11;", "Greenwich;  +0.00; +51.50;",
        "Halle; +11.98; +51.48;",      "Hamburg;  +9.99; +53.56;",   "Hannover;  +9.74; +52.40;",
        "Havana; -82.37; +23.13;",     "Karlsruhe;  +8.38; +49.00;", "Kiel; +10.10; +54.31;",
        "Köln;  +6.95; +50.94;",       "Leipzig; +12.39; +51.35;",   "Magdeburg; +11.67; +52.14;",
        "Mainz;  +8.21; +50.00;",      "Mannheim;  +8.47; +49.49;",  "München; +11.54; +48.12;",
        "New York; -73.99; +40.75;",   "Nürnberg; +11.04; +49.46;",  "Prag; +14.45; +50.08;",
        "Regensburg; +12.11; +49.02;", "Salzburg; +13.06; +47.81;",  "Stuttgart;  +9.19; +48.78;",
        "Wiesbaden;  +8.23; +50.05;",  "Würzburg;  +9.92; +49.75;",
    };
    return lines;
}

std::vector<std::string> Ortsliste::names() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const std::string& line : lines_)
        out.push_back(ortName(line));
    return out;
}

std::optional<std::string> Ortsliste::find(std::string_view name) const {
    for (const std::string& line : lines_)
        if (ortName(line) == name)
            return line;
    return std::nullopt;
}

int Ortsliste::remove(std::string_view name) {
    const auto removed =
        std::erase_if(lines_, [&](const std::string& l) { return ortName(l) == name; });
    return static_cast<int>(removed);
}

std::optional<Ortsliste> readOrtsliste(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        return std::nullopt;
    std::string bytes;
    if (!text::readWholeFile(path, bytes).ok)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(pos, end - pos);
        // The line end is LF after any number of CRs (a file that went through a text-mode
        // copy twice ends its lines in "\r\r\n"); no CR belongs to the place's data.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(text::cp1252ToUtf8(line));
        pos = next;
    }
    return Ortsliste(std::move(lines));
}

namespace {

text::FileResult writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        text::appendUtf8AsCp1252(bytes, line);
        bytes += '\n';
    }
    return text::writeFileAtomically(path, bytes);
}

}  // namespace

bool saveOrtsliste(const std::string& path, const Ortsliste& list, const MessageSink& onProblem) {
    const text::FileResult r = writeLines(path, list.lines());
    if (!r.ok) {
        const std::string message = "Die Ortsliste konnte nicht gespeichert werden.\n" + r.message;
        tell(onProblem, message);
        acedReportFailure(message.c_str());
    }
    return r.ok;
}

bool createBuiltInOrtsliste(const std::string& path) {
    const auto& builtIn = builtInOrte();
    return writeLines(path, std::vector<std::string>(builtIn.begin(), builtIn.end())).ok;
}

OrtslisteGeladen loadOrtsliste(const std::string& userIni,
                               const std::function<std::optional<std::string>()>& askDefaultPath,
                               const MessageSink& onMessage) {
    OrtslisteGeladen result;
    {
        const IniFile ini(userIni);
        result.path = ini.ReadString("Ortsdaten", "Datei");
    }
    // No path set (a new settings folder) means the list in the settings folder: made there
    // the first time without a word, since nothing the user named is missing.
    const bool named = !result.path.empty();
    if (std::optional<Ortsliste> list = readOrtsliste(result.path)) {
        result.list = std::move(*list);
        return result;
    }
    const std::optional<std::string> fallback = askDefaultPath ? askDefaultPath() : std::nullopt;
    if (!fallback)
        return result;
    result.path = *fallback;
    {
        IniFile ini(userIni, onMessage);
        ini.Write("Ortsdaten", "Datei", result.path);
    }
    std::error_code ec;
    if (!fs::exists(result.path, ec) && createBuiltInOrtsliste(result.path) && named)
        tell(onMessage,
             "Ortsdaten konnten nicht gefunden werden.\nEine neue Liste wurde erstellt!");
    if (std::optional<Ortsliste> list = readOrtsliste(result.path))
        result.list = std::move(*list);
    return result;
}

}  // namespace heliaris
