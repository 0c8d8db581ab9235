#pragma once

#include <vector>

#include "platform/cad/api/arx.h"

namespace heliaris::geometry {

// Shading candidates in insertion order: each an entity id with its own copy of the entity's
// vertices (world coordinates). The list owns the vertex lists, not the entities.
class cShadowCasterList {
  public:
    struct Record {
        AcDbObjectId id;
        AcGePoint3dArray vertices;
    };

    void append(AcDbObjectId id, const AcGePoint3dArray& vertices) {
        records_.push_back({id, vertices});
    }
    int count() const { return static_cast<int>(records_.size()); }
    bool isEmpty() const { return records_.empty(); }
    // Set once the list holds the parts of a split at a surface plane.
    bool split() const { return split_; }
    void setSplit(bool split) { split_ = split; }
    void clear() { records_.clear(); }

    const std::vector<Record>& records() const { return records_; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

  private:
    std::vector<Record> records_;
    bool split_ = false;
};

}  // namespace heliaris::geometry
