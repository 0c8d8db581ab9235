#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/cad/dxf/diagnostic.h"
#include "platform/cad/dxf/encoding.h"
#include "platform/cad/dxf/sections.h"

// Reading ASCII DXF files into tags and sections.
namespace cad::dxf {

enum class ReadMode {
    // The first fault ends reading: no file, one Error naming the line.
    Strict,
    // Faults are repaired where that is sound (a broken value dropped, a broken group code makes
    // the reader drop the object in progress and go on at the next object, a missing ENDSEC or
    // EOF is added ...); each repair is reported as Severity::Repaired with what was done. Only
    // input that is not DXF at all (empty, binary, no section) yields no file.
    Recover,
};

struct ReadResult {
    std::optional<DxfFile> file;  // the whole file, or nothing
    Diagnostics diagnostics;      // warnings, repairs and, without a file, the error
    Encoding encoding = Encoding::Cp1252;

    bool ok() const { return file.has_value(); }
    // The first error as a full message ("DXF-Fehler in Zeile 7: ..."), or empty.
    std::string errorMessage() const;
};

// Reads the bytes of an ASCII DXF file (LF or CR LF line ends, optional UTF-8 byte order mark),
// or of a binary DXF file (read as the same tags in their text form; lines in messages count in
// that form).
// All text in the result is UTF-8.
ReadResult readDxf(std::string_view bytes, ReadMode mode = ReadMode::Strict);

// Reads a file from disk; a file that cannot be read is an error at line 0.
ReadResult readDxfFile(const std::filesystem::path& path, ReadMode mode = ReadMode::Strict);

}  // namespace cad::dxf
