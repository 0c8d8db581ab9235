#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/core/database.h"
#include "platform/cad/dxf/diagnostic.h"
#include "platform/cad/dxf/tag_reader.h"
#include "platform/cad/dxf/tag_writer.h"

// Drawings as DXF files: the database read from a file and written to one.
namespace cad::dxf {

// The version drawings are written in: AutoCAD 2000, whose files keep the planar bodies of
// regions as text, with Windows-1252 text and "\U+XXXX" for other characters.
inline constexpr std::string_view kWriteVersion = "AC1015";
// A drawing that holds bodies read as binary modeler data (the ACDSDATA section of AutoCAD 2013
// and later) is written as AutoCAD 2013, the first version whose files carry that section, in
// UTF-8; the bodies are written back as read.
inline constexpr std::string_view kModelerDataVersion = "AC1027";

struct LoadResult {
    std::unique_ptr<AcDbDatabase> db;  // the whole drawing, or null
    Diagnostics diagnostics;           // warnings, repairs, and without a drawing the error
    bool recovered = false;            // read by the recovering reader after a strict refusal

    bool ok() const { return db != nullptr; }
    // The error that kept the drawing from loading ("DXF-Fehler in Zeile 12: ..."), or empty.
    std::string errorMessage() const;
    // What was repaired, one message a line, in the style of an audit.
    std::vector<std::string> auditReport() const;
};

// Reads a drawing. Strict: the first fault refuses the file. Recover: what can be repaired is
// repaired and reported; the drawing is loaded whole or not at all.
LoadResult loadDrawing(const std::filesystem::path& path, ReadMode mode = ReadMode::Strict);
LoadResult loadDrawingFromText(std::string_view bytes, ReadMode mode = ReadMode::Strict);

// Opens a drawing as a CAD program does: strictly, and when the strict reader refuses the file,
// with the recovering reader (`recovered` is then set and auditReport() lists the repairs). A
// file is refused only when the recovering reader cannot make a drawing of it either; the error
// is then the strict reader's, which names the first fault.
LoadResult openDrawing(const std::filesystem::path& path);
LoadResult openDrawingFromText(std::string_view bytes);

// The lines a host prints after opening a drawing, each beginning with "\n": for a recovered
// drawing a head naming the file, one line each repair and a closing line with their number;
// then the reader's warnings.
std::vector<std::string> auditLines(const LoadResult& result, const std::filesystem::path& path);

// The drawing as a DXF file structure, and written to disk (never a half-written file in place
// of a good one).
DxfFile drawingToFile(const AcDbDatabase& db);
WriteResult saveDrawing(const AcDbDatabase& db, const std::filesystem::path& path);

}  // namespace cad::dxf
