// Group codes of dictionaries and Xrecords.
#include "kind_codec.h"

namespace cad::codec::detail {

namespace {

void encodeDictionary(const AcDbObject& o, Out& out) {
    const auto& d = static_cast<const AcDbDictionary&>(o);
    out.marker("AcDbDictionary");
    if (d.treatElementsAsHard())
        out.int16(280, 1);
    out.int16(281, d.mergeStyle());
    for (const auto& e : d.entries()) {
        out.text(3, e.key);
        // Entries the dictionary owns are hard references; others soft ones.
        const AcDbObject* target = e.id.database() ? e.id.database()->objectAt(e.id) : nullptr;
        const bool owned = target && target->ownerId() == o.objectId();
        out.id(owned && d.treatElementsAsHard() ? 360 : 350, e.id);
    }
    out.unmodelled(o, "AcDbDictionary");
}

Take takeDictionary(AcDbObject& o, const TypedValue& v, In& in) {
    auto& d = static_cast<AcDbDictionary&>(o);
    long i;
    std::string key;
    AcDbObjectId id;
    switch (v.code) {
        case 280:
            if (in.integer(v, i))
                d.setTreatElementsAsHard(i != 0);
            return Take::Taken;
        case 281:
            if (in.integer(v, i))
                d.setMergeStyle(static_cast<int>(i));
            return Take::Taken;
        case 3:
            // The key waits for its reference.
            if (in.text(v, key))
                in.pendingKey = key;
            return Take::Taken;
        case 350:
        case 360: {
            if (!in.pendingKey) {
                in.problem(v, "einen vorangehenden Schlüssel (3)");
                return Take::Taken;
            }
            if (in.id(v, id))
                d.attachEntry(*in.pendingKey, id);
            in.pendingKey.reset();
            return Take::Taken;
        }
        default:
            return Take::Unknown;
    }
}

void encodeXrecord(const AcDbObject& o, Out& out) {
    const auto& x = static_cast<const AcDbXrecord&>(o);
    out.marker("AcDbXrecord");
    out.int16(280, x.mergeStyle());
    for (const TypedValue& v : x.data())
        out.item(v);
}

Take takeXrecord(AcDbObject& o, const TypedValue& v, In& in) {
    auto& x = static_cast<AcDbXrecord&>(o);
    long i;
    // The first 280 after the marker is the cloning flag; everything else is data.
    if (in.phase == 0 && v.code == 280) {
        in.phase = 1;
        if (in.integer(v, i))
            x.setMergeStyle(static_cast<int>(i));
        return Take::Taken;
    }
    in.phase = 1;
    auto data = in.firstOf(-1) ? TypedValueList{} : x.data();
    data.push_back(v);
    x.setData(std::move(data));
    return Take::Taken;
}

}  // namespace

std::span<const KindCodec> objectCodecs() {
    static const KindCodec codecs[] = {
        {"DICTIONARY", "AcDbDictionary", false, isClass<AcDbDictionary>, makeClass<AcDbDictionary>,
         encodeDictionary, takeDictionary, noFinish},
        {"XRECORD", "AcDbXrecord", false, isClass<AcDbXrecord>, makeClass<AcDbXrecord>,
         encodeXrecord, takeXrecord, noFinish},
    };
    return codecs;
}

}  // namespace cad::codec::detail
