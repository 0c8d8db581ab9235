#pragma once

#include <string>
#include <vector>

#include "platform/cad/api/arx.h"
#include "region_set.h"

// Balance regions in the drawing: the pieces of a finished surface as region entities with
// their result data, and the removal of everything on the balance layer.
namespace heliaris::balance {

inline constexpr const char* kReferenceApp = "QENT_Heliaris_Referenz";

// Appends every piece with an area above 0 as a region on the layer, visible or not, carrying
// under "QENT_Heliaris_Sonne_und_Energie" the reference point (1010/1011/1012, first
// coordinate each) and the sums (1040 sunshine, 1041 direct, 1042 diffuse), and under
// "QENT_Heliaris_Referenz" the source handle (1000). Returns the ids made.
AcDbObjectIdArray writeBalanceRegions(const std::vector<BalancePiece>& pieces,
                                      const AcGePoint3d& reference, const std::string& source,
                                      const char* layer, bool visible);

// Deletes every entity on the layer; returns how many went.
int deleteLayerContents(const char* layer);

}  // namespace heliaris::balance
