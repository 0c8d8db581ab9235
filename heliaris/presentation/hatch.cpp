#include "hatch.h"

#include <strings.h>
#include <cstring>

#include "heliaris/host/command_env.h"
#include "heliaris/services/drawing_helpers.h"

namespace heliaris::presentation {

namespace {

bool sameName(const ads_name a, const ads_name b) {
    return a[0] == b[0] && a[1] == b[1];
}

// Group 62 of the entity's list set to the colour through the list; when it is missing it goes in
// after the layer (8), where the entity's common data stand.
void setColourByList(const ads_name entity, int colorIndex) {
    const AcResBufPtr list(acdbEntGet(entity));
    if (!list)
        return;
    resbuf* layer = nullptr;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 62) {
            rb->resval.rint = static_cast<short>(colorIndex);
            acdbEntMod(list.get());
            return;
        }
        if (rb->restype == 8 && !layer)
            layer = rb;
    }
    if (!layer)
        return;
    resbuf* colour = acutNewRb(62);
    colour->resval.rint = static_cast<short>(colorIndex);
    colour->rbnext = layer->rbnext;
    layer->rbnext = colour;
    acdbEntMod(list.get());
}

}  // namespace

bool hatchSolid(AcDbObjectId& hatchId, AcDbObjectId entity, int colorIndex, double scale,
                double angle, const char* pattern, const char* layer) {
    hatchId = AcDbObjectId();
    ads_name target;
    if (acdbGetAdsName(target, entity) != Acad::eOk)
        return false;
    const host::QuietCommands quiet;
    ads_name before = {0, 0};
    const bool hadLast = acdbEntLast(before) == RTNORM;
    int status = RTERROR;
    if (strcasecmp(pattern, "SOLID") == 0)
        status = acedCommand(RTSTR, "_hatch", RTSTR, pattern, RTENAME, target, RTSTR, "", RTNONE);
    else
        status = acedCommand(RTSTR, "_hatch", RTSTR, pattern, RTREAL, scale, RTREAL, angle, RTENAME,
                             target, RTSTR, "", RTNONE);
    if (status != RTNORM)
        return false;
    ads_name made;
    if (acdbEntLast(made) != RTNORM || (hadLast && sameName(made, before)))
        return false;
    setColourByList(made, colorIndex);
    if (acdbGetObjectId(hatchId, made) != Acad::eOk)
        return false;
    services::moveEntityToLayer(hatchId, layer);
    return true;
}

}  // namespace heliaris::presentation
