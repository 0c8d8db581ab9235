#include <memory>

#include "platform/ui/scripted_frontend.h"
#include "platform/ui/terminal_frontend.h"

namespace ui {

void useScriptedFrontEnd(cad::script::Run& run, std::ostream& transcript) {
    useFrontEnd(std::make_unique<ScriptedFrontEnd>(run, transcript));
}

void useTerminalFrontEnd(std::istream& in, std::ostream& out) {
    useFrontEnd(std::make_unique<TerminalFrontEnd>(in, out));
}

}  // namespace ui
