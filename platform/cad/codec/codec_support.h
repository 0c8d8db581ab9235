#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "object_codec.h"

// Small pieces shared by the per-kind codecs.
namespace cad::codec::detail {

constexpr double kDegree = 57.29577951308232;

// Angles are degrees in the lists and radians in the objects. Degrees that come back within a
// billionth of a degree of a round value are taken as that value, so that 30 stays 30 on a round
// trip rather than 29.999999999999996.
inline double radiansFromDegrees(double degrees) {
    return degrees / kDegree;
}
inline double degreesFromRadians(double radians) {
    const double d = radians * kDegree;
    const double snapped = std::round(d * 1e9) / 1e9;
    return std::fabs(snapped - d) <= 1e-12 * std::max(1.0, std::fabs(d)) ? snapped : d;
}

// Builds an object's list.
class Out {
  public:
    explicit Out(TypedValueList& list, RegionBody* body = nullptr) : list_(list), body_(body) {}
    void marker(const char* subclass) { list_.push_back(TypedValue::text(100, subclass)); }
    void text(int code, std::string s) { list_.push_back(TypedValue::text(code, std::move(s))); }
    void real(int code, double d) { list_.push_back(TypedValue::real(code, d)); }
    void point(int code, const AcGePoint3d& p) { list_.push_back(TypedValue::point(code, p)); }
    void vector(int code, const AcGeVector3d& v) { point(code, AcGePoint3d(v.x, v.y, v.z)); }
    void int16(int code, int i) {
        list_.push_back(TypedValue::int16(code, static_cast<std::int16_t>(i)));
    }
    void int32(int code, long i) {
        list_.push_back(TypedValue::int32(code, static_cast<std::int32_t>(i)));
    }
    void id(int code, AcDbObjectId i) { list_.push_back(TypedValue::id(code, i)); }
    void item(const TypedValue& v) { list_.push_back(v); }
    // Room for `count` more items.
    void reserve(std::size_t count) { list_.reserve(list_.size() + count); }
    // Optional items: written only when they differ from the default.
    void realIf(int code, double d, double dflt) {
        if (d != dflt)
            real(code, d);
    }
    void normalIf(const AcGeVector3d& n) {
        if (!(n == AcGeVector3d::kZAxis))
            vector(210, n);
    }
    // The unmodelled items of one subclass (or of the common part when subclass is empty).
    void unmodelled(const AcDbObject& object, std::string_view subclass);
    // Hands a planar body written with `options` to the caller that writes bodies itself, here
    // in the list; false when the caller wants the body's groups in the list.
    bool bodyOutside(const cad::PlanarRegion& body, const cad::SatWriteOptions& options) {
        if (!body_)
            return false;
        *body_ = {&body, list_.size(), options};
        return true;
    }

  private:
    TypedValueList& list_;
    RegionBody* body_;
};

// The state of decoding one list.
struct In {
    AcDbDatabase* db = nullptr;
    Problems* problems = nullptr;
    std::string subclass;  // the current subclass marker
    bool failed = false;
    // Object coordinates wait for the normal, which comes last.
    std::map<int, AcGePoint3d> ocs;
    std::optional<AcGeVector3d> normal;
    std::optional<double> elevation;
    std::optional<double> angle;
    // Codes seen so far, where the first of several items replaces a list as a whole.
    std::set<int> seen;
    bool firstOf(int code) { return seen.insert(code).second; }
    // Position in kinds whose items come in a fixed order with repeated codes.
    int phase = 0;
    long remaining = 0;
    // Hatch edges: the type of the edge being read (72), and whether a spline edge's fit-point
    // count (97, which also counts a loop's source objects) has been taken or awaits the next
    // item to tell which it is.
    int edgeType = 0;
    long edgesLeft = 0;
    bool fitCountTaken = false;
    bool fitCountTentative = false;
    // After an embedded object (101) the items are kept as read.
    bool embedded = false;
    // A dictionary key waiting for its reference.
    std::optional<std::string> pendingKey;

    void problem(const TypedValue& item, const char* expected);
    bool real(const TypedValue& item, double& out);
    bool integer(const TypedValue& item, long& out);
    bool text(const TypedValue& item, std::string& out);
    bool point(const TypedValue& item, AcGePoint3d& out);
    bool id(const TypedValue& item, AcDbObjectId& out);
};

// What a kind did with an item.
enum class Take { Taken, Unknown };

// Object coordinates of a world point, and back.
inline AcGePoint3d toOcs(const AcGeVector3d& normal, const AcGePoint3d& wcs) {
    return AcGeMatrix3d::worldToPlane(normal) * wcs;
}
inline AcGePoint3d toWcs(const AcGeVector3d& normal, const AcGePoint3d& ocs) {
    return AcGeMatrix3d::planeToWorld(normal) * ocs;
}

// The same for the points of an entity read from and written to a list: the object
// coordinates read are kept with the entity and written back while its world point and normal
// are unchanged (the conversion there and back is not exact in the last digits).
AcGePoint3d toWcsAsRead(AcDbEntity& e, int code, const AcGeVector3d& normal,
                        const AcGePoint3d& ocs);
AcGePoint3d toOcsAsRead(const AcDbEntity& e, int code, const AcGeVector3d& normal,
                        const AcGePoint3d& wcs);

}  // namespace cad::codec::detail
