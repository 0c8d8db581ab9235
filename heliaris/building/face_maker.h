#pragma once

#include <string>
#include <vector>

#include "building_model.h"

// Puts the faces of a house into the current drawing through entity lists.
namespace heliaris::building {

struct MadeBuilding {
    int facesMade = 0;      // faces made (in the block, or in model space)
    std::string blockName;  // the anonymous block's name; empty when made directly
    bool insertMade = false;
};

// Each face as a 3DFACE in model space with its absolute corners, layer and colour. A face the
// host refuses is skipped.
MadeBuilding makeFacesDirectly(const std::vector<Flaeche>& faces);

// An anonymous block of the faces, corners relative to `base`, and one insert of it at `base`
// on the current layer. A refused face is skipped; when the block itself cannot be begun or
// finished, no insert is made.
MadeBuilding makeFacesAsBlock(const std::vector<Flaeche>& faces, const AcGePoint3d& base);

// The house of the values, made directly or as a block.
MadeBuilding makeBuilding(const Gebaeude& g, bool alsBlock);

}  // namespace heliaris::building
