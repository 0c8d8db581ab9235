#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "region_status.h"

namespace cad {

// The text cipher DXF files apply to ACIS data: every character c except the blank becomes
// 159 − c. Only printable ASCII (33..126) and blanks are accepted.
std::string cipherSat(std::string_view plain);
std::string decipherSat(std::string_view ciphered);

// One group of a DXF entity: group code and string value.
struct DxfStringGroup {
    int code = 0;
    std::string value;
    friend bool operator==(const DxfStringGroup&, const DxfStringGroup&) = default;
};

// The groups that carry SAT text in an R2000..R2010 file after "100 AcDbModelerGeometry" and
// "70 1": one group 1 per SAT line, and group 3 for the rest of a line beyond 255 characters.
// The values are the exact file text: the ciphered line, where the character '^' (the cipher of
// 'A') is followed by a blank as DXF strings require; write them unchanged.
std::vector<DxfStringGroup> satToDxfGroups(const std::vector<std::string>& satLines);

// The same for one SAT line in place: the line is what `text` holds from `from` on; it becomes
// the values of its groups, joined by `groupBreak` where a value ends and a group 3 follows (a
// file writer passes the end of a line and the code line of group 3, so the text goes to the
// file as it stands). The values hold printable ASCII only.
void satLineToDxfText(std::string& text, std::size_t from, std::string_view groupBreak);
// The groups of one SAT line (ciphered in place in `line`) appended to `groups`.
void appendSatLineGroups(std::string& line, std::vector<DxfStringGroup>& groups);

// The inverse: SAT lines from the group 1 / group 3 values. Fails with malformedData on other
// group codes, a leading group 3 or characters outside the cipher's range.
RegionStatus satFromDxfGroups(const std::vector<DxfStringGroup>& groups,
                              std::vector<std::string>& satLines);

}  // namespace cad
