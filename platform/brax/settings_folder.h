#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The user's settings folder of the service module: where Heliaris.ini and the location list
// live.
namespace brax {

// A file a new settings folder starts with.
struct SeedFile {
    const char* name;
    std::string_view content;
};

// The folder named by HELIARIS_HOME; else XDG_CONFIG_HOME, or HOME/.config, + "/heliaris". Empty
// when none of these is set.
std::filesystem::path settingsFolder();

// Creates the folder when it does not exist yet and writes the seed files into the new folder;
// an existing folder is left as it is. False with a message when it cannot be made.
bool prepareFolder(const std::filesystem::path& folder, std::span<const SeedFile> seeds,
                   std::string& error);

// Whether a text names a file without any folder part ("Heliaris.ini", not "../x" or "a/b").
bool isPlainFileName(std::string_view name);

}  // namespace brax
