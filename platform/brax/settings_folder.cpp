#include "settings_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace brax {

namespace {

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path settingsFolder() {
    if (const char* home = variable("HELIARIS_HOME"))
        return std::filesystem::path(home);
    if (const char* config = variable("XDG_CONFIG_HOME"))
        return std::filesystem::path(config) / "heliaris";
    if (const char* home = variable("HOME"))
        return std::filesystem::path(home) / ".config" / "heliaris";
    return {};
}

bool prepareFolder(const std::filesystem::path& folder, std::span<const SeedFile> seeds,
                   std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    if (fs::exists(folder, ec)) {
        error = "Der Ordner der Benutzereinstellungen " + folder.string() +
                " ist eine Datei, kein Ordner.";
        return false;
    }
    if (!fs::create_directories(folder, ec) && ec) {
        error = "Der Ordner der Benutzereinstellungen " + folder.string() +
                " kann nicht angelegt werden: " + ec.message();
        return false;
    }
    for (const SeedFile& seed : seeds) {
        const fs::path path = folder / seed.name;
        std::ofstream out(path, std::ios::binary);
        out.write(seed.content.data(), static_cast<std::streamsize>(seed.content.size()));
        if (!out) {
            error = "Die Datei " + path.string() + " kann nicht angelegt werden.";
            return false;
        }
    }
    return true;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace brax
