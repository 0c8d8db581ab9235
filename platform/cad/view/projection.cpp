#include "projection.h"

#include <array>
#include <cmath>

#include "platform/cad/editor/token.h"

namespace cad::view {

std::optional<AcGeVector3d> standardViewDirection(std::string_view keyword) {
    struct Named {
        const char* local;
        const char* global;
        AcGeVector3d direction;
    };
    static const std::array<Named, 10> kViews = {{
        {"OBEN", "TOP", {0, 0, 1}},
        {"UNTEN", "BOTTOM", {0, 0, -1}},
        {"LINKS", "LEFT", {-1, 0, 0}},
        {"RECHTS", "RIGHT", {1, 0, 0}},
        {"VORNE", "FRONT", {0, -1, 0}},
        {"HINTEN", "BACK", {0, 1, 0}},
        {"SWISO", "SWISO", {-1, -1, 1}},
        {"SOISO", "SEISO", {1, -1, 1}},
        {"NOISO", "NEISO", {1, 1, 1}},
        {"NWISO", "NWISO", {-1, 1, 1}},
    }};
    const bool global = editor::isGlobalName(keyword);
    const std::string key = editor::commandKey(keyword);
    for (const Named& v : kViews)
        if (key == (global ? v.global : v.local))
            return v.direction;
    return std::nullopt;
}

ViewFrame::ViewFrame(const AcGeVector3d& towardsViewer) {
    z_ = towardsViewer.isZeroLength() ? AcGeVector3d(0, 0, 1) : towardsViewer.normal();
    const AcGeVector3d up(0, 0, 1);
    AcGeVector3d x = up.crossProduct(z_);
    if (x.length() < 1e-9)  // looking straight down or up: x stays east
        x = z_.z > 0 ? AcGeVector3d(1, 0, 0) : AcGeVector3d(-1, 0, 0);
    x_ = x.normal();
    y_ = z_.crossProduct(x_).normal();
}

}  // namespace cad::view
