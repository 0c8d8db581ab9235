// heliaris-cad: the stand-in CAD host. Opens a drawing (or a new one), loads the modules beside
// the executable, then reads the command line from the terminal or runs a script, and saves the
// drawing when asked to.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "options.h"
#include "platform/cad/api/host.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/editor/listing.h"
#include "platform/cad/editor/script_frontend.h"
#include "platform/cad/editor/terminal_frontend.h"
#include "platform/cad/view/canvas_file.h"
#include "platform/cad/view/picture.h"
#include "platform/script/script.h"
#include "platform/ui/frontend.h"
#include "platform/ui/message_box.h"
#include "platform/web/service.h"

namespace {

// Drawings are opened as CAD programs open them: a file the strict reader refuses is read by the
// recovering one, and what it repaired is listed on the command line.
void connectDrawingFiles(cad::editor::Session& session) {
    cad::editor::DrawingFiles& files = session.files();
    files.load = [&session](const std::filesystem::path& path, std::string& error) {
        cad::dxf::LoadResult r = cad::dxf::openDrawing(path);
        if (!r.ok())
            error = r.errorMessage();
        for (const std::string& line : cad::dxf::auditLines(r, path))
            session.print(line);
        return std::move(r.db);
    };
    files.save = [](const AcDbDatabase& db, const std::filesystem::path& path, std::string& error) {
        const cad::dxf::WriteResult r = cad::dxf::saveDrawing(db, path);
        if (!r.ok)
            error = r.message;
        return r.ok;
    };
}

// The host's questions (save the changes?) as message boxes of the dialog front end, which a
// script answers with "@answer yes|no|cancel".
void connectQuestions(cad::editor::Session& session) {
    session.questionBox() = [](const std::string& question) {
        switch (
            ui::showMessageBox(CString(question), CString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
            case IDYES:
                return cad::editor::Session::Answer::Yes;
            case IDNO:
                return cad::editor::Session::Answer::No;
            default:
                return cad::editor::Session::Answer::Cancel;
        }
    };
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// The current drawing's current view, shaded, as a picture file (format by its extension).
bool writePicture(cad::editor::Session& session, const std::filesystem::path& path) {
    cad::editor::Document* current = session.document();
    if (!current) {
        std::cout << "Bild kann nicht geschrieben werden: keine Zeichnung offen.\n";
        return false;
    }
    cad::view::ViewOptions view;
    view.direction = cad::view::currentViewDirection(*current);
    const text::FileResult r = cad::view::writeViewPicture(current->database(), path, view);
    if (!r.ok) {
        std::cout << "Bild kann nicht geschrieben werden: " << r.message << "\n";
        return false;
    }
    std::cout << "Bild geschrieben: " << path.string() << "\n";
    return true;
}

// The balance of the current drawing as a table, through the module's export function (the
// module says what it wrote or why not).
bool writeTable(cad::api::Host& host, const std::filesystem::path& path) {
    resbuf arg{};
    arg.restype = RTSTR;
    std::string name = path.string();
    arg.resval.rstring = name.data();
    resbuf* result = nullptr;
    int status = RTERROR;
    if (!host.invoke("Qent_Solbil_Export", &arg, &result, &status)) {
        std::cout << "Tabelle kann nicht geschrieben werden: das Modul Heliaris ist nicht "
                     "geladen.\n";
        return false;
    }
    const bool ok = status == RTNORM && result && result->restype == RTT;
    acutRelRb(result);
    std::cout << "\n";
    return ok;
}

int run(const app::Options& options) {
    if (!options.picture.empty() && !cad::view::canvasFormatOf(options.picture)) {
        std::cerr << "Option --picture: Dateiendung .png, .svg oder .pdf erwartet.\n";
        return 2;
    }
    if (!options.home.empty())
        setenv("HELIARIS_HOME", options.home.c_str(), 1);

    std::optional<cad::script::Run> scriptRun;
    if (!options.script.empty()) {
        std::string error;
        std::optional<cad::script::Script> script =
            cad::script::Script::load(options.script, error);
        if (!script) {
            std::cerr << error << "\n";
            return 2;
        }
        scriptRun.emplace(std::move(*script));
    }

    std::unique_ptr<web::Service> browser;  // outlives the session that talks through it
    cad::editor::Session session;
    std::unique_ptr<cad::editor::FrontEnd> frontEnd;
    if (options.serve) {
        web::ServiceSettings settings;
        settings.server.address = options.bind;
        settings.server.port = options.port;
        settings.server.webRoot = executableFolder() / "web";
        settings.server.endOnSignal = true;
        std::error_code ec;
        settings.folder = !options.folder.empty()             ? options.folder
                          : options.drawing.has_parent_path() ? options.drawing.parent_path()
                                                              : std::filesystem::current_path(ec);
        browser = std::make_unique<web::Service>(std::move(settings), std::cerr);
        std::string error;
        if (!browser->start(error)) {
            std::cerr << error << "\n";
            return 2;
        }
        browser->showDrawing([&session]() -> const AcDbDatabase* {
            const cad::editor::Document* doc = session.document();
            return doc ? &doc->database() : nullptr;
        });
        session.setFrontEnd(&browser->commandLine());
        std::cout << "Heliaris-CAD im Browser: " << browser->url() << std::endl;
    } else if (scriptRun) {
        // The progress meter goes to the error stream when a person watches it there.
        frontEnd = std::make_unique<cad::editor::ScriptFrontEnd>(
            *scriptRun, std::cout, isatty(STDERR_FILENO) != 0 ? &std::cerr : nullptr);
        ui::useScriptedFrontEnd(*scriptRun, std::cout);
    } else {
        cad::editor::installBreakHandler();
        frontEnd = std::make_unique<cad::editor::TerminalFrontEnd>(std::cin, std::cout,
                                                                   isatty(STDIN_FILENO) != 0);
        ui::useTerminalFrontEnd(std::cin, std::cout);
    }
    if (frontEnd)
        session.setFrontEnd(frontEnd.get());
    connectDrawingFiles(session);
    connectQuestions(session);
    session.setSavesAtExit(!options.save.empty());
    cad::api::Host host(session);

    cad::editor::Document* doc = nullptr;
    if (!options.drawing.empty()) {
        std::string error;
        doc = session.openDrawing(options.drawing, error);
        if (!doc) {
            std::cout << error << "\n";
            return 1;
        }
    } else {
        doc = session.newDrawing();
    }
    session.print(cad::editor::drawingSummary(doc->database()));
    host.loadModulesIn(executableFolder());

    session.commands().commandLoop();
    session.print("\n");

    if (scriptRun && scriptRun->failed())
        return 1;  // the failure is in the transcript; nothing is saved
    if (!options.save.empty()) {
        cad::editor::Document* current = session.document();
        std::string error;
        if (!current || !session.files().save ||
            !session.files().save(current->database(), options.save, error)) {
            std::cout << "Zeichnung kann nicht gesichert werden: "
                      << (error.empty() ? options.save.string() : error) << "\n";
            return 1;
        }
        std::cout << "Zeichnung gesichert: " << options.save.string() << "\n";
    }
    if (!options.picture.empty() && !writePicture(session, options.picture))
        return 1;
    if (!options.table.empty() && !writeTable(host, options.table))
        return 1;
    host.shutdown();
    session.setFrontEnd(nullptr);
    if (browser)
        browser->stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<app::Options> options =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << error << "\n" << app::kUsage << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << app::kHelp;
        return 0;
    }
    return run(*options);
}
