#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cad/api/arx.h"
#include "platform/cad/api/host.h"
#include "platform/cad/editor/script_frontend.h"

// A host with one new drawing; the command line reads the lines given to script() and writes to
// a transcript.
class HostTest : public ::testing::Test {
  protected:
    HostTest() : run_(cad::script::Script()), fe_(run_, transcript_), host_(session_) {
        session_.setFrontEnd(&fe_);
        session_.newDrawing();
    }
    ~HostTest() override {
        host_.shutdown();
        session_.setFrontEnd(nullptr);
    }

    // Answers for the next prompts, one per line.
    void script(const std::string& text) {
        run_ = cad::script::Run(cad::script::Script::fromText(text));
    }
    AcDbDatabase& db() { return session_.document()->database(); }
    std::string transcript() const { return transcript_.str(); }

    cad::editor::Session session_;
    std::ostringstream transcript_;
    cad::script::Run run_;
    cad::editor::ScriptFrontEnd fe_;
    cad::api::Host host_;
};

// A value list released at the end of the scope.
inline AcResBufPtr owned(resbuf* rb) {
    return AcResBufPtr(rb);
}

// The first item of a list with a group code, or null.
inline const resbuf* item(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code)
            return list;
    return nullptr;
}
