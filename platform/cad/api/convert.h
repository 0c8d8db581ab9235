#pragma once

#include <optional>
#include <string>

#include "platform/cad/core/database.h"
#include "platform/cad/editor/session.h"
#include "resbuf.h"

// Conversions between the host's C values and the model (internal to the host).
namespace cad::api {

// The session the C interface works on; null (and a failing call) when there is none.
editor::Session* session();
editor::Document* currentDocument();

// Entity names: the database and the handle of the object.
void nameOf(AcDbObjectId id, ads_name name);
// The id of a name; null when it names nothing in an open drawing.
AcDbObjectId idOf(const ads_name name);

// A typed item as a record with the item's group code as type.
resbuf* toResbuf(const cad::TypedValue& item);
// A record as a typed item; nullopt (with a reason) when its value does not fit its code.
std::optional<cad::TypedValue> fromResbuf(const resbuf* rb, std::string* why = nullptr);

// Appends a record to a chain being built.
struct ChainBuilder {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    void append(resbuf* rb) {
        if (!rb)
            return;
        *tail = rb;
        tail = &rb->rbnext;
    }
    resbuf* release() {
        resbuf* h = head;
        head = nullptr;
        tail = &head;
        return h;
    }
    ~ChainBuilder() { acutRelRb(head); }
};

}  // namespace cad::api
