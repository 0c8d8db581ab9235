// The sample dialog and settings sheet at a terminal: `ui_demo` for a person,
// `ui_demo --script FILE` to run "@" lines instead.
#include <iostream>

#include "platform/script/script.h"
#include "platform/ui/frontend.h"
#include "platform/ui/sample/sample_sheet.h"

int main(int argc, char** argv) {
    std::optional<cad::script::Run> run;
    if (argc == 3 && std::string(argv[1]) == "--script") {
        std::string error;
        auto script = cad::script::Script::load(argv[2], error);
        if (!script) {
            std::cerr << error << "\n";
            return 2;
        }
        run.emplace(std::move(*script));
        ui::useScriptedFrontEnd(*run, std::cout);
    } else if (argc != 1) {
        std::cerr << "Aufruf: ui_demo [--script DATEI]\n";
        return 2;
    } else {
        ui::useTerminalFrontEnd(std::cin, std::cout);
    }
    const ui::ResourceModule resources = ui::sample::loadResources();
    AfxSetResourceHandle(&resources);

    ui::sample::EventLog log;
    ui::sample::CBeispielDlg dialog(log);
    const INT_PTR r1 = dialog.DoModal();
    std::cout << "Dialog: " << r1 << "  Länge " << dialog.m_laenge << ", Breite " << dialog.m_breite
              << ", Name " << dialog.m_name.GetUtf8() << ", Ort " << dialog.m_ort.GetUtf8()
              << ", Layer " << dialog.m_layer.GetUtf8() << "\n";

    ui::sample::CSampleSheet sheet(log);
    const INT_PTR r2 = sheet.DoModal();
    std::cout << "Blatt: " << r2 << "  Modus " << sheet.m_zeit.m_modus << ", Ort "
              << sheet.m_ort.m_ort.GetUtf8() << "\n";
    for (const std::string& e : log.events)
        std::cout << "  " << e << "\n";
    AfxSetResourceHandle(nullptr);
    if (run && run->failed()) {
        std::cout << run->failure() << "\n";
        return 1;
    }
    return 0;
}
