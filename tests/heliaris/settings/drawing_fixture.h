#pragma once

#include <gtest/gtest.h>

#include "platform/cad/api/arx.h"
#include "platform/cad/editor/session.h"

namespace settings_test {

// A host session with one new drawing, the current one, as a command would find it.
class DrawingTest : public ::testing::Test {
  protected:
    DrawingTest() { session_.newDrawing(); }
    AcDbDatabase& db() { return session_.document()->database(); }

    cad::editor::Session session_;
};

// A value list released at the end of the scope.
inline AcResBufPtr owned(resbuf* rb) {
    return AcResBufPtr(rb);
}

inline int listLength(const resbuf* list) {
    int n = 0;
    for (; list; list = list->rbnext)
        ++n;
    return n;
}

}  // namespace settings_test
