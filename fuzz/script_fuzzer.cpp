// libFuzzer target: script files as the host reads them, line by line, and as its command line
// runs them on a new drawing (without any drawing files: nothing is read or written).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/cad/editor/script_frontend.h"
#include "platform/cad/editor/session.h"
#include "platform/cad/editor/token.h"
#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cad::script::Script script = cad::script::Script::fromText(text, "fuzz");
    AcGePoint3d last;
    while (!script.atEnd()) {
        const cad::script::Line& line = script.take();
        if (cad::script::Script::isAction(line))
            continue;
        if (const auto p = cad::editor::parsePoint(line.text, last))
            last = *p;
        cad::editor::parseReal(line.text);
        cad::editor::parseInt(line.text);
        cad::editor::commandKey(line.text);
    }

    cad::script::Run run(cad::script::Script::fromText(text, "fuzz"));
    std::ostringstream transcript;
    cad::editor::ScriptFrontEnd frontEnd(run, transcript);
    cad::editor::Session session;
    session.setFrontEnd(&frontEnd);
    session.newDrawing();
    session.commands().commandLoop();
    session.setFrontEnd(nullptr);
    return 0;
}
