#include "platform/web/server.h"

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/web/paths.h"

namespace web {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

class WsSession;

constexpr std::size_t kHeaderLimit = 8 * 1024;
constexpr std::size_t kBodyLimit = 16 * 1024;
// A page that stops reading is dropped before its queue eats the memory.
constexpr std::size_t kQueueLimit = 4096;

}  // namespace

struct Server::State {
    State(ServerSettings s, Channel& c, std::ostream& l)
        : settings(std::move(s)), channel(c), log(l) {}

    ServerSettings settings;
    Channel& channel;
    std::ostream& log;
    std::mutex logMutex;
    // Before the io_context: connections still waiting in it at its end count themselves out.
    std::atomic<int> openPages{0};
    net::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    net::signal_set signals{ioc};
    unsigned short port = 0;
    std::vector<std::weak_ptr<WsSession>> sessions;  // touched on the server's thread only

    void write(const std::string& line) {
        const std::lock_guard lock(logMutex);
        log << "heliaris-cad web: " << line << std::endl;
    }
    std::string cookieName() const { return "heliaris_" + std::to_string(port); }
};

std::string newToken() {
    std::random_device source;
    std::string token;
    static const char* digits = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        const unsigned int v = source();
        for (int k = 0; k < 4; ++k)
            token += digits[(v >> (k * 4)) & 0xF];
    }
    return token;
}

namespace {

using State = Server::State;

bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Target {
    std::string path;
    std::string token;  // from the query, empty when it has none
    bool ok = true;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path (percent-decoded) and the token of a request target.
Target parseTarget(std::string_view target) {
    Target t;
    const std::size_t q = target.find('?');
    const std::string_view path = target.substr(0, q);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            const int hi = i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
            const int lo = i + 2 < path.size() ? hexValue(path[i + 2]) : -1;
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
                t.ok = false;
                return t;
            }
            t.path += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            t.path += path[i];
        }
    }
    if (q != std::string_view::npos) {
        std::string_view query = target.substr(q + 1);
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            if (pair.starts_with("token="))
                t.token = std::string(pair.substr(6));
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
    }
    return t;
}

std::string cookieValue(std::string_view header, const std::string& name) {
    while (!header.empty()) {
        const std::size_t semi = header.find(';');
        std::string_view item = header.substr(0, semi);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        if (item.size() > name.size() && item.starts_with(name) && item[name.size()] == '=')
            return std::string(item.substr(name.size() + 1));
        if (semi == std::string_view::npos)
            break;
        header.remove_prefix(semi + 1);
    }
    return {};
}

const char* contentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html")
        return "text/html; charset=utf-8";
    if (ext == ".js" || ext == ".mjs")
        return "text/javascript; charset=utf-8";
    if (ext == ".css")
        return "text/css; charset=utf-8";
    if (ext == ".json")
        return "application/json";
    if (ext == ".svg")
        return "image/svg+xml";
    if (ext == ".png")
        return "image/png";
    return "application/octet-stream";
}

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

Response textResponse(const Request& req, http::status status, const std::string& text) {
    Response res{status, req.version()};
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(false);
    res.body() = text + "\n";
    res.prepare_payload();
    return res;
}

// The host names this server answers to: its address, and "localhost" for the loopback.
std::vector<std::string> ownHosts(const State& st) {
    const std::string port = std::to_string(st.port);
    std::vector<std::string> hosts{st.settings.address + ":" + port};
    if (st.settings.address == "127.0.0.1")
        hosts.push_back("localhost:" + port);
    return hosts;
}

// Why a request is refused, or "" when it may pass: the Host must be this server (no other
// name resolving to it), an Origin (always sent with WebSocket openings) must be a page of this
// server, and the token must come in the address or in the cookie.
std::string refusal(const State& st, const Request& req, const Target& target, bool upgrade) {
    if (!target.ok)
        return "ungültige Adresse";
    const std::vector<std::string> hosts = ownHosts(st);
    const std::string host(req[http::field::host]);
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
        return "fremder Host \"" + host + "\"";
    const auto origin = req.find(http::field::origin);
    if (origin != req.end() || upgrade) {
        const std::string given = origin == req.end() ? "" : std::string(origin->value());
        bool known = false;
        for (const std::string& h : hosts)
            known = known || given == "http://" + h;
        if (!known)
            return "fremde Herkunft \"" + given + "\"";
    }
    const std::string cookie = cookieValue(std::string(req[http::field::cookie]), st.cookieName());
    if (!sameSecret(target.token, st.settings.token) && !sameSecret(cookie, st.settings.token))
        return target.token.empty() && cookie.empty() ? "ohne Schlüssel" : "falscher Schlüssel";
    return "";
}

Response fileResponse(const State& st, const Request& req, const Target& target) {
    if (req.method() != http::verb::get && req.method() != http::verb::head)
        return textResponse(req, http::status::method_not_allowed, "Nur GET.");
    std::string name = target.path.substr(target.path.starts_with("/") ? 1 : 0);
    if (name.empty())
        name = "index.html";
    const std::optional<std::filesystem::path> file = pathInside(st.settings.webRoot, name);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        return textResponse(req, http::status::not_found, "Nicht gefunden.");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in && !in.eof())
        return textResponse(req, http::status::internal_server_error, "Nicht lesbar.");
    Response res{http::status::ok, req.version()};
    res.set(http::field::content_type, contentType(*file));
    res.set(http::field::cache_control, "no-store");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("Referrer-Policy", "no-referrer");
    std::string sockets;
    for (const std::string& h : ownHosts(st))
        sockets += " ws://" + h;
    res.set("Content-Security-Policy", "default-src 'self'; connect-src 'self'" + sockets +
                                           "; img-src 'self' data: blob:; frame-ancestors 'none'");
    if (!target.token.empty())
        res.set(http::field::set_cookie,
                st.cookieName() + "=" + st.settings.token + "; Path=/; HttpOnly; SameSite=Strict");
    res.keep_alive(req.keep_alive());
    res.body() = req.method() == http::verb::head ? std::string() : content.str();
    res.prepare_payload();
    return res;
}

// One open page: the page's messages go to the channel; the channel's to the page, in order.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(tcp::socket socket, State* st) : ws_(std::move(socket)), st_(st) { ++st_->openPages; }
    ~WsSession() { --st_->openPages; }
    WsSession(const WsSession&) = delete;
    WsSession& operator=(const WsSession&) = delete;

    void accept(Request req) {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(st_->settings.maxMessage);
        ws_.async_accept(req,
                         [self = shared_from_this()](beast::error_code ec) { self->onAccept(ec); });
    }

    void enqueue(const std::shared_ptr<const std::string>& text) {
        if (closing_)
            return;
        if (queue_.size() >= kQueueLimit) {
            st_->write("Seite liest nicht mehr, Verbindung geschlossen");
            close();
            return;
        }
        queue_.push_back(text);
        if (queue_.size() == 1)
            writeNext();
    }

    void close() {
        closing_ = true;
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).close();
    }

    // The program ends: what is queued still goes out, then the page gets a proper close.
    void finish() {
        finishing_ = true;
        if (queue_.empty() && !closing_)
            closeProperly();
    }

  private:
    void onAccept(beast::error_code ec) {
        if (ec)
            return;
        std::vector<std::string> first =
            st_->channel.join([&] { st_->sessions.push_back(weak_from_this()); });
        for (std::string& text : first)
            enqueue(std::make_shared<const std::string>(std::move(text)));
        readNext();
    }

    void readNext() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->onRead(ec);
        });
    }

    void onRead(beast::error_code ec) {
        if (ec == websocket::error::message_too_big) {
            st_->write("Nachricht über " + std::to_string(st_->settings.maxMessage) +
                       " Bytes abgewiesen, Verbindung geschlossen");
            return;
        }
        if (ec)
            return;
        const std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        Json message = ws_.got_text() ? Json::parse(text, nullptr, false) : Json();
        if (!message.is_object() || !message.contains("type") || !message["type"].is_string()) {
            std::string shown = text.substr(0, 80);
            for (char& c : shown)
                c = static_cast<unsigned char>(c) < 32 ? ' ' : c;
            st_->write("Nachricht verworfen (kein JSON-Objekt mit \"type\"): " + shown);
            enqueue(std::make_shared<const std::string>(
                Json{{"type", "error"}, {"text", "Nachricht nicht verstanden."}}.dump()));
        } else if (message["type"] == "break") {
            st_->channel.requestBreak();
        } else {
            st_->channel.deliver(std::move(message));
        }
        readNext();
    }

    void writeNext() {
        ws_.text(true);
        ws_.async_write(net::buffer(*queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) {
                                self->queue_.clear();
                                return;
                            }
                            self->queue_.pop_front();
                            if (!self->queue_.empty())
                                self->writeNext();
                            else if (self->finishing_)
                                self->closeProperly();
                        });
    }

    void closeProperly() {
        closing_ = true;
        ws_.async_close(websocket::close_code::going_away,
                        [self = shared_from_this()](beast::error_code) {
                            beast::get_lowest_layer(self->ws_).close();
                        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    State* st_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    bool closing_ = false;
    bool finishing_ = false;
};

// One HTTP connection: files, or the opening of a WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, State* st) : stream_(std::move(socket)), st_(st) {}

    void readNext() {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(kBodyLimit);
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

  private:
    void onRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) {
            stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
            return;
        }
        if (ec == http::error::header_limit || ec == http::error::body_limit) {
            st_->write("Anfrage zu groß, abgewiesen");
            respond(textResponse(Request{}, http::status::payload_too_large, "Anfrage zu groß."));
            return;
        }
        if (ec) {
            if (ec != beast::error::timeout && ec != net::error::operation_aborted &&
                ec != net::error::connection_reset)
                st_->write("Anfrage nicht lesbar: " + ec.message());
            return;
        }
        Request req = parser_->release();
        const Target target = parseTarget(std::string(req.target()));
        const bool upgrade = websocket::is_upgrade(req);
        const std::string why = refusal(*st_, req, target, upgrade);
        if (!why.empty()) {
            st_->write("Anfrage abgewiesen (" + why + "): " + std::string(req.method_string()) +
                       " " + target.path);
            respond(textResponse(req, http::status::forbidden, "Zugriff verweigert."));
            return;
        }
        if (upgrade) {
            if (target.path != "/ws") {
                respond(textResponse(req, http::status::not_found, "Nicht gefunden."));
                return;
            }
            stream_.expires_never();
            std::make_shared<WsSession>(stream_.release_socket(), st_)->accept(std::move(req));
            return;
        }
        respond(fileResponse(*st_, req, target));
    }

    void respond(Response res) {
        auto held = std::make_shared<Response>(std::move(res));
        http::async_write(stream_, *held,
                          [self = shared_from_this(), held](beast::error_code ec, std::size_t) {
                              if (ec || held->need_eof()) {
                                  self->stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
                                  return;
                              }
                              self->readNext();
                          });
    }

    beast::tcp_stream stream_;
    State* st_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

void acceptNext(State* st) {
    st->acceptor.async_accept([st](beast::error_code ec, tcp::socket socket) {
        if (ec)
            return;  // closed
        std::make_shared<HttpSession>(std::move(socket), st)->readNext();
        acceptNext(st);
    });
}

}  // namespace

Server::Server(ServerSettings settings, Channel& channel, std::ostream& log)
    : state_(std::make_unique<State>(std::move(settings), channel, log)) {
    if (state_->settings.token.empty())
        state_->settings.token = newToken();
}

Server::~Server() {
    stop();
}

bool Server::start(std::string& error) {
    State& st = *state_;
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(st.settings.address, ec);
    if (ec) {
        error = "Adresse \"" + st.settings.address + "\" ist keine IP-Adresse.";
        return false;
    }
    const tcp::endpoint endpoint(address, st.settings.port);
    st.acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        st.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        st.acceptor.bind(endpoint, ec);
    if (!ec)
        st.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "Web-Server kann " + st.settings.address + ":" + std::to_string(st.settings.port) +
                " nicht belegen: " + ec.message();
        return false;
    }
    st.port = st.acceptor.local_endpoint().port();
    // Called on the command thread; the sessions are the server thread's.
    st.channel.setSink([st = &st](const std::string& text) {
        auto shared = std::make_shared<const std::string>(text);
        net::post(st->ioc, [st, shared] {
            std::erase_if(st->sessions,
                          [](const std::weak_ptr<WsSession>& s) { return s.expired(); });
            for (const std::weak_ptr<WsSession>& s : st->sessions)
                if (const auto session = s.lock())
                    session->enqueue(shared);
        });
    });
    if (st.settings.endOnSignal) {
        st.signals.add(SIGINT);
        st.signals.add(SIGTERM);
        st.signals.async_wait([&channel = st.channel](beast::error_code e, int) {
            if (!e)
                channel.close();
        });
    }
    acceptNext(&st);
    thread_ = std::thread([st = &st] { st->ioc.run(); });
    return true;
}

void Server::stop() {
    if (!thread_.joinable())
        return;
    state_->channel.setSink(nullptr);
    // The pages get what was sent to them and a proper close; one that does not answer within a
    // second is cut off.
    net::post(state_->ioc, [st = state_.get()] {
        beast::error_code ec;
        st->acceptor.close(ec);
        st->signals.cancel(ec);
        for (const std::weak_ptr<WsSession>& s : st->sessions)
            if (const auto session = s.lock())
                session->finish();
    });
    for (int i = 0; i < 100 && state_->openPages > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    net::post(state_->ioc, [st = state_.get()] {
        for (const std::weak_ptr<WsSession>& s : st->sessions)
            if (const auto session = s.lock())
                session->close();
        st->sessions.clear();
        st->ioc.stop();
    });
    thread_.join();
}

unsigned short Server::port() const {
    return state_->port;
}

const std::string& Server::token() const {
    return state_->settings.token;
}

std::string Server::url() const {
    return "http://" + state_->settings.address + ":" + std::to_string(state_->port) +
           "/?token=" + state_->settings.token;
}

}  // namespace web
