#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/web/channel.h"

namespace web {

struct ServerSettings {
    std::string address = "127.0.0.1";
    unsigned short port = 0;        // 0: a free port
    std::filesystem::path webRoot;  // the page and its libraries; nothing outside is served
    std::string token;              // empty: a new random one
    // The largest message a page may send; a larger one closes its connection.
    std::size_t maxMessage = 64 * 1024;
    // SIGINT and SIGTERM close the channel (the host program ends) instead of killing it.
    bool endOnSignal = false;
};

// A fresh random token: 32 hex digits from the system's random source.
std::string newToken();

// The web server of the browser front end: the page's files over HTTP and one WebSocket per open
// page, on a thread of its own. Every request needs the token (in the address, or in the cookie
// the page receives with it); WebSocket openings need an Origin of this server; requests that
// fail a check, and messages too large or not JSON, are refused and written to the log.
class Server {
  public:
    Server(ServerSettings settings, Channel& channel, std::ostream& log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts serving; false with a message when the address cannot be used.
    bool start(std::string& error);
    // Closes every connection and ends the server's thread.
    void stop();

    unsigned short port() const;
    const std::string& token() const;
    // The address a browser opens: http://ADDRESS:PORT/?token=TOKEN
    std::string url() const;

    struct State;

  private:
    // Owned here; the connections on the server's thread refer to it until the thread ends.
    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace web
