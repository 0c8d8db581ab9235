#include "polyline_command.h"

#include "heliaris/host/command_env.h"

namespace heliaris::geometry {

namespace {

resbuf* textItem(const char* text) {
    resbuf* rb = acutNewRb(RTSTR);
    if (rb)
        rb->resval.rstring = acutNewString(text);
    return rb;
}

resbuf* pointItem(const AcGePoint3d& p) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    if (rb) {
        rb->resval.rpoint[0] = p.x;
        rb->resval.rpoint[1] = p.y;
        rb->resval.rpoint[2] = p.z;
    }
    return rb;
}

}  // namespace

AcDbObjectId lastEntity() {
    ads_name name;
    AcDbObjectId id;
    if (acdbEntLast(name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

bool eraseEntity(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk)
        return false;
    const Acad::ErrorStatus es = e->erase();
    e->close();
    return es == Acad::eOk;
}

AcDbObjectId createPolylineByCommand(const AcGePoint3dArray& points, bool visible) {
    if (points.length() < 2)
        return AcDbObjectId();
    AcResBufPtr chain(textItem("_pline"));
    resbuf* tail = chain.get();
    for (const AcGePoint3d& p : points) {
        if (!tail)
            return AcDbObjectId();
        tail->rbnext = pointItem(p);
        tail = tail->rbnext;
    }
    if (!tail)
        return AcDbObjectId();
    tail->rbnext = textItem("_c");
    const AcDbObjectId before = lastEntity();
    int status = RTERROR;
    {
        const host::QuietCommands quiet;
        status = acedCmd(chain.get());
    }
    const AcDbObjectId made = lastEntity();
    if (status != RTNORM || made.isNull() || made == before)
        return AcDbObjectId();
    if (!visible) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, made, AcDb::kForWrite) == Acad::eOk) {
            e->setVisibility(AcDb::kInvisible);
            e->close();
        }
    }
    return made;
}

}  // namespace heliaris::geometry
