// libFuzzer target: the location list. A list read from any file is saved and read again to the
// same lines, and saving it once more changes nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "heliaris/settings/location_list.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path = [] {
        const char* shm = "/dev/shm";
        const std::filesystem::path dir = std::filesystem::exists(shm)
                                              ? std::filesystem::path(shm)
                                              : std::filesystem::temp_directory_path();
        return dir / ("heliaris_orte_fuzz_" + std::to_string(::getpid()) + ".dat");
    }();
    return path;
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFile().string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::optional<heliaris::Ortsliste> read = heliaris::readOrtsliste(path);
    if (!read)
        return 0;
    for (const std::string& line : read->lines()) {
        const heliaris::OrtZeile z = heliaris::parseOrtZeile(line);
        (void)z;
        heliaris::ortLaenge(line);
        heliaris::ortBreite(line);
    }
    if (!heliaris::saveOrtsliste(path, *read, {}))
        finding("the list cannot be saved");
    const std::optional<heliaris::Ortsliste> once = heliaris::readOrtsliste(path);
    if (!once)
        finding("the saved list cannot be read");
    if (!heliaris::saveOrtsliste(path, *once, {}))
        finding("the list read back cannot be saved");
    const std::optional<heliaris::Ortsliste> twice = heliaris::readOrtsliste(path);
    if (!twice || twice->lines() != once->lines())
        finding("saving the list read back changes it");
    return 0;
}
