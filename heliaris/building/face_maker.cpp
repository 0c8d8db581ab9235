#include "face_maker.h"

#include "heliaris/host/sysvars.h"

namespace heliaris::building {

namespace {

int makeFace(const Flaeche& f, const AcGeVector3d& offset) {
    ads_point c[4];
    for (int i = 0; i < 4; ++i) {
        const AcGePoint3d p = f.ecken[static_cast<std::size_t>(i)] - offset;
        c[i][0] = p.x;
        c[i][1] = p.y;
        c[i][2] = p.z;
    }
    const AcResBufPtr list(acutBuildList(RTDXF0, "3DFACE", 8, layerOf(f.art), 10, c[0], 11, c[1],
                                         12, c[2], 13, c[3], 62, colourOf(f.art), 70, f.kantenFlags,
                                         RTNONE));
    if (!list)
        return RTERROR;
    return acdbEntMake(list.get());
}

std::string currentLayer() {
    std::string name = host::getTextVar("CLAYER");
    return name.empty() ? std::string("0") : name;
}

std::string blockNameOf(const ads_name record) {
    const AcResBufPtr list(acdbEntGet(record));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 2 && rb->resval.rstring)
            return rb->resval.rstring;
    return {};
}

}  // namespace

MadeBuilding makeFacesDirectly(const std::vector<Flaeche>& faces) {
    MadeBuilding made;
    for (const Flaeche& f : faces)
        if (makeFace(f, AcGeVector3d()) == RTNORM)
            ++made.facesMade;
    return made;
}

MadeBuilding makeFacesAsBlock(const std::vector<Flaeche>& faces, const AcGePoint3d& base) {
    MadeBuilding made;
    const ads_point origin = {0.0, 0.0, 0.0};
    const AcResBufPtr begin(acutBuildList(RTDXF0, "BLOCK", 2, "*ANON", 10, origin, 70, 1, RTNONE));
    if (!begin || acdbEntMake(begin.get()) != RTNORM)
        return made;
    const AcGeVector3d offset = base - AcGePoint3d();
    for (const Flaeche& f : faces)
        if (makeFace(f, offset) == RTNORM)
            ++made.facesMade;
    const AcResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", RTNONE));
    ads_name record = {0, 0};
    if (!end || acdbEntMakeX(end.get(), record) != RTNORM)
        return made;
    made.blockName = blockNameOf(record);
    if (made.blockName.empty())
        return made;
    const std::string layer = currentLayer();
    const ads_point at = {base.x, base.y, base.z};
    const AcResBufPtr insert(acutBuildList(RTDXF0, "INSERT", 2, made.blockName.c_str(), 8,
                                           layer.c_str(), 10, at, RTNONE));
    made.insertMade = insert && acdbEntMake(insert.get()) == RTNORM;
    return made;
}

MadeBuilding makeBuilding(const Gebaeude& g, bool alsBlock) {
    const std::vector<Flaeche> faces = gebaeudeFlaechen(g);
    return alsBlock ? makeFacesAsBlock(faces, g.einfuegepunkt) : makeFacesDirectly(faces);
}

}  // namespace heliaris::building
