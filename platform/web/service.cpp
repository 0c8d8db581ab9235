#include "platform/web/service.h"

#include "platform/web/dialog_frontend.h"
#include "platform/web/drawing_export.h"

namespace web {

Service::Service(ServiceSettings settings, std::ostream& log)
    : settings_(std::move(settings)), server_(settings_.server, channel_, log) {}

Service::~Service() {
    stop();
}

bool Service::start(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(settings_.folder, ec)) {
        error = "Ordner für Dateien \"" + settings_.folder.string() + "\" gibt es nicht.";
        return false;
    }
    settings_.folder = std::filesystem::absolute(settings_.folder, ec);
    if (!server_.start(error))
        return false;
    ui::useFrontEnd(std::make_unique<DialogFrontEnd>(talk_, settings_.folder));
    dialogsHere_ = true;
    return true;
}

void Service::showDrawing(std::function<const AcDbDatabase*()> current) {
    talk_.setViewSource([current = std::move(current)] {
        const AcDbDatabase* db = current();
        return db ? exportDrawing(*db) : Json::array();
    });
}

void Service::stop() {
    if (dialogsHere_) {
        ui::useFrontEnd(nullptr);  // the dialogs' front end refers to this service
        dialogsHere_ = false;
    }
    channel_.send(Json{{"type", "bye"}});
    channel_.close();
    server_.stop();
}

}  // namespace web
