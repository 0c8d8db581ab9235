#include "platform/web/dialog_frontend.h"

#include <algorithm>
#include <system_error>

#include "platform/ui/actions.h"
#include "platform/web/paths.h"
#include "platform/web/protocol.h"

namespace web {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kListLimit = 2000;

// The folders and files of a folder, folders first, each by name; hidden ones left out.
Json listing(const fs::path& folder) {
    std::vector<std::pair<bool, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code kindError;
        const bool dir = it->is_directory(kindError);
        if (!dir && !it->is_regular_file(kindError))
            continue;
        found.emplace_back(!dir, name);
        if (found.size() >= kListLimit)
            break;
    }
    std::sort(found.begin(), found.end());
    Json entries = Json::array();
    for (const auto& [file, name] : found)
        entries.push_back(Json{{"name", name}, {"dir", !file}});
    return entries;
}

}  // namespace

void DialogFrontEnd::note(const std::string& utf8Line) {
    talk_.channel().print(utf8Line + "\n");
}

void DialogFrontEnd::runModal(ui::ModalWindow& window) {
    const int number = talk_.nextWindow();
    const int depth = ++depth_;
    const std::string key = "dialog" + std::to_string(depth);
    Channel& channel = talk_.channel();
    talk_.refreshView();
    channel.keep(key, protocol::dialog(window, number, depth, ""));
    while (!window.modalEnded()) {
        const std::optional<Json> m = talk_.next();
        if (!m) {
            window.modalAbort();
            break;
        }
        const std::string type = protocol::text(*m, "type");
        if (type != "action") {
            talk_.refuse("Der Dialog \"" + window.modalTitle().GetUtf8() + "\" ist offen.");
            continue;
        }
        if (protocol::number(*m, "window") != number) {
            talk_.refuse("Dieser Dialog ist nicht mehr offen.");
            continue;
        }
        std::string error;
        const std::optional<ui::Action> action = protocol::action(*m, error);
        std::string shown;
        if (action)
            error = ui::performAction(window, *action, shown);
        talk_.refreshView();
        if (!window.modalEnded())
            channel.keep(key, protocol::dialog(window, number, depth, error));
        else if (!error.empty())
            talk_.refuse(error);
    }
    channel.forget(key);
    channel.send(Json{{"type", "closed"}, {"window", number}, {"depth", depth}});
    --depth_;
}

int DialogFrontEnd::messageBox(const ui::MessageBoxRequest& request) {
    return talk_.messageBox(request.text.GetUtf8(), request.caption.GetUtf8(), request.type);
}

std::optional<std::string> DialogFrontEnd::askFileName(const ui::FileDialogRequest& request) {
    const int id = talk_.nextWindow();
    const std::string key = "file" + std::to_string(id);
    Channel& channel = talk_.channel();
    Json filters = Json::array();
    for (const ui::FileFilter& f : request.filters)
        filters.push_back(
            Json{{"description", f.description.GetUtf8()}, {"patterns", f.patterns.GetUtf8()}});
    std::string folder;  // inside folder_, "/" between names
    std::string error;
    std::optional<std::string> chosen;
    while (true) {
        const std::optional<fs::path> here = pathInside(folder_, folder);
        channel.keep(key, Json{{"type", "file"},
                               {"id", id},
                               {"open", request.open},
                               {"title", request.title.GetUtf8()},
                               {"initialName", request.initialName.GetUtf8()},
                               {"filters", filters},
                               {"root", folder_.filename().string()},
                               {"folder", folder},
                               {"entries", here ? listing(*here) : Json::array()},
                               {"error", error}});
        error.clear();
        const std::optional<Json> m = talk_.next();
        if (!m)
            break;
        const std::string type = protocol::text(*m, "type");
        if ((type != "file" && type != "list") || protocol::number(*m, "id") != id) {
            talk_.refuse("Erst den Dateidialog \"" + request.title.GetUtf8() + "\" beenden.");
            continue;
        }
        if (type == "list") {
            const std::string wanted = protocol::text(*m, "folder");
            const std::optional<fs::path> path = pathInside(folder_, wanted);
            std::error_code ec;
            if (path && fs::is_directory(*path, ec))
                folder = wanted;
            else
                error = "Ordner \"" + wanted + "\" gibt es hier nicht.";
            continue;
        }
        if (m->contains("cancel"))
            break;
        const std::string name = protocol::text(*m, "path");
        if (name.empty()) {
            error = "Bitte einen Dateinamen angeben.";
            continue;
        }
        const std::string relative = folder.empty() ? name : folder + "/" + name;
        const std::optional<fs::path> path = pathInside(folder_, relative);
        if (!path) {
            error = "\"" + name + "\" liegt außerhalb des Ordners " + folder_.string() + ".";
            continue;
        }
        chosen = path->string();
        break;
    }
    channel.forget(key);
    channel.send(Json{{"type", "closed"}, {"id", id}});
    return chosen;
}

}  // namespace web
