#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/cad/editor/frontend.h"
#include "platform/web/channel.h"
#include "platform/web/command_frontend.h"
#include "platform/web/conversation.h"
#include "platform/web/server.h"

class AcDbDatabase;

namespace web {

struct ServiceSettings {
    ServerSettings server;
    // The one folder the page's file dialogs show and take names from.
    std::filesystem::path folder;
};

// The browser front end of the host program as a whole: the server, the command line and the
// dialogs' front end, joined by one channel. While it lives, dialogs open in the browser.
class Service {
  public:
    Service(ServiceSettings settings, std::ostream& log);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Starts the server and makes the dialogs' front end the browser's; false with a message.
    bool start(std::string& error);
    // The drawing the page shows: the host's current one, asked for whenever the page may need it.
    void showDrawing(std::function<const AcDbDatabase*()> current);
    // Tells the pages that the program ends and closes the server.
    void stop();

    cad::editor::FrontEnd& commandLine() { return commandLine_; }
    std::string url() const { return server_.url(); }

  private:
    ServiceSettings settings_;
    Channel channel_;
    Conversation talk_{channel_};
    CommandFrontEnd commandLine_{talk_};
    Server server_;
    bool dialogsHere_ = false;
};

}  // namespace web
