#pragma once

#include <filesystem>
#include <string>

#include "balance_table.h"
#include "platform/cad/view/render.h"
#include "platform/text/file_io.h"
#include "sun_diagram.h"

class AcDbDatabase;

// The PDF report of a balance (A4): the settings, the view of the drawing with the legend, the
// sun path diagram and a table of the surfaces.
namespace heliaris::output {

struct ReportInput {
    std::string zeichnung;  // name of the drawing, for the title
    const BalanceTable* table = nullptr;
    const SunPathData* sunPath = nullptr;
    const AcDbDatabase* db = nullptr;  // the drawing the view shows
    cad::view::ViewOptions view;
};

// How many pages the report of that many surfaces takes.
int reportPageCount(std::size_t surfaces);

text::FileResult writeBalanceReport(const ReportInput& input, const std::filesystem::path& path);

}  // namespace heliaris::output
