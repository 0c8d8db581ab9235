#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "balance_table.h"
#include "platform/text/file_io.h"

// A balance as files for spreadsheets and programs: CSV (UTF-8, one header line, decimal point,
// comma between fields) and JSON.
namespace heliaris::output {

// One row per surface: identifier, layer, regions, area, azimuth, tilt, mean / minimum / maximum
// sunshine, mean direct, diffuse and total irradiation, greatest irradiation, assessment value.
std::string surfacesCsv(const BalanceTable& table);
// One row per balance region: identifier, handle, area, its sums, the display value, the
// reference point and the outline as 3D well-known text (MULTIPOLYGON Z).
std::string regionsCsv(const BalanceTable& table);
// Settings and maxima of the balance, the surfaces and the regions (outlines as point lists).
std::string balanceJson(const BalanceTable& table);

// The file the region rows of a CSV export go to: "NAME_regionen.csv" beside "NAME.csv".
std::filesystem::path regionsCsvPath(const std::filesystem::path& surfacesPath);

// Writes the export the file's extension asks for: ".json" one file; ".csv" the surfaces there and
// the regions beside it (regionsCsvPath). The files written are added to `written`.
text::FileResult writeBalanceExport(const BalanceTable& table, const std::filesystem::path& path,
                                    std::vector<std::filesystem::path>& written);

}  // namespace heliaris::output
