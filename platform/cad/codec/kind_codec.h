#pragma once

#include <span>

#include "codec_support.h"

namespace cad::codec::detail {

// The codec of one kind of object: its DXF type, how to make one, how to list its data and how
// to take an item of a list. finish() runs after the last item (object coordinates need the
// normal, which comes last).
struct KindCodec {
    const char* dxfType;
    const char* marker;  // the main subclass marker, where unknown items of marker-less lists go
    bool isEntity;
    bool (*is)(const AcDbObject&);
    std::unique_ptr<AcDbObject> (*make)(const TypedValueList&);
    void (*encode)(const AcDbObject&, Out&);
    Take (*take)(AcDbObject&, const TypedValue&, In&);
    void (*finish)(AcDbObject&, In&);
};

// Pieces of the codec tables: the class test, the factory and the empty finish of a kind.
template <class T>
bool isClass(const AcDbObject& o) {
    return o.isA() == T::desc();
}

template <class T>
std::unique_ptr<AcDbObject> makeClass(const TypedValueList&) {
    return std::make_unique<T>();
}

inline void noFinish(AcDbObject&, In&) {}

// The codecs of the entity kinds, the symbol tables and records, and the other objects.
std::span<const KindCodec> entityCodecs();
std::span<const KindCodec> tableCodecs();
std::span<const KindCodec> objectCodecs();

// The common part of every entity (layer, linetype, colour, visibility).
void encodeEntityCommon(const AcDbEntity& e, Out& out);
Take takeEntityCommon(AcDbEntity& e, const TypedValue& item, In& in);
bool isEntityCommonCode(int code);

}  // namespace cad::codec::detail
