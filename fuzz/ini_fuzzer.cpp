// libFuzzer target: the INI reader and writer. Whatever a file holds, every key reads, a written
// value reads back after the save, and what was not touched is kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "heliaris/settings/ini_file.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path = [] {
        const char* shm = "/dev/shm";
        const std::filesystem::path dir = std::filesystem::exists(shm)
                                              ? std::filesystem::path(shm)
                                              : std::filesystem::temp_directory_path();
        return dir / ("heliaris_ini_fuzz_" + std::to_string(::getpid()) + ".ini");
    }();
    return path;
}

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFile().string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string before;
    {
        heliaris::IniFile ini(path, false, false);
        for (const char* section : {"Ortsdaten", "Zeit", "", "Wetterdialog"})
            for (const char* key : {"Breite", "Zone", "Ort", "Truebungsfaktor"}) {
                ini.ReadInt(section, key);
                ini.ReadDouble(section, key);
            }
        ini.Read("Zeit", "Zone", before);
        ini.Write("Ortsdaten", "Ort", "Bad Düben");
        ini.WriteDouble("Ortsdaten", "Breite", 51.5917);
    }
    const heliaris::IniFile again(path, false, false);
    std::string zone;
    again.Read("Zeit", "Zone", zone);
    if (again.ReadString("Ortsdaten", "Ort") != "Bad Düben" ||
        again.ReadDouble("Ortsdaten", "Breite") != 51.5917)
        finding("a written value does not read back");
    if (zone != before)
        finding("a value that was not touched changed: \"" + before + "\" -> \"" + zone + "\"");
    return 0;
}
