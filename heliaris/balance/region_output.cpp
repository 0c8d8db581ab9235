#include "region_output.h"

#include <memory>

#include "heliaris/geometry/cleanup.h"
#include "heliaris/geometry/shade.h"
#include "heliaris/services/drawing_helpers.h"

namespace heliaris::balance {

AcDbObjectIdArray writeBalanceRegions(const std::vector<BalancePiece>& pieces,
                                      const AcGePoint3d& reference, const std::string& source,
                                      const char* layer, bool visible) {
    AcDbObjectIdArray ids;
    acdbRegApp(geometry::kResultApp);
    acdbRegApp(kReferenceApp);
    for (const BalancePiece& p : pieces) {
        if (p.area <= 0.0 || p.region.isEmpty())
            continue;
        std::unique_ptr<AcDbEntity> region = std::make_unique<AcDbRegion>(p.region);
        region->setXdata(geometry::kResultApp, {cad::TypedValue::point(1010, {reference.x, 0, 0}),
                                                cad::TypedValue::point(1011, {reference.y, 0, 0}),
                                                cad::TypedValue::point(1012, {reference.z, 0, 0}),
                                                cad::TypedValue::real(1040, p.sums.sunshine),
                                                cad::TypedValue::real(1041, p.sums.direct),
                                                cad::TypedValue::real(1042, p.sums.diffuse)});
        region->setXdata(kReferenceApp, {cad::TypedValue::text(1000, source)});
        AcDbObjectId id;
        if (geometry::cShade::appendToDb(id, region, layer, visible) == 1)
            ids.append(id);
    }
    return ids;
}

int deleteLayerContents(const char* layer) {
    const AcResBufPtr filter(acutBuildList(8, layer, 0));
    return services::deleteSelected(filter.get());
}

}  // namespace heliaris::balance
