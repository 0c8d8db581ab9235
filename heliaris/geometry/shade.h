#pragma once

#include <memory>

#include "platform/cad/api/arx.h"

namespace heliaris::geometry {

// Puts new entities into the current drawing's model space.
class cShade {
  public:
    // Sets the entity's layer, colour ByLayer, linetype "ByLayer" and visibility and appends it
    // to model space. 1 on success (the drawing then owns the entity and `entity` is empty), 0
    // on failure; each failing step prints its message. When the drawing or its model space
    // cannot be opened the entity stays with the caller.
    static int appendToDb(AcDbObjectId& id, std::unique_ptr<AcDbEntity>& entity, const char* layer,
                          bool visible);
};

}  // namespace heliaris::geometry
