// The web server as a browser (or an intruder) meets it: the token, the Host and Origin checks,
// the files it serves, and the messages it takes and refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/web/server.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
namespace fs = std::filesystem;

// A log that the server's thread writes and the test reads at the same time.
class SharedLog : public std::streambuf {
  public:
    std::string str() {
        const std::lock_guard lock(mutex_);
        return text_;
    }

  protected:
    int overflow(int c) override {
        const std::lock_guard lock(mutex_);
        if (c != EOF)
            text_ += static_cast<char>(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::lock_guard lock(mutex_);
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

  private:
    std::mutex mutex_;
    std::string text_;
};

struct Reply {
    unsigned status = 0;
    std::string body;
    std::string cookie;
};

class WebServer : public ::testing::Test {
  protected:
    WebServer() {
        root_ = fs::temp_directory_path() /
                ("heliaris_web_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "page" / "lib");
        std::ofstream(root_ / "page" / "index.html") << "<html>Seite</html>";
        std::ofstream(root_ / "page" / "lib" / "a.js") << "export const a = 1;";
        std::ofstream(root_ / "secret.txt") << "geheim";
        fs::create_symlink(root_ / "secret.txt", root_ / "page" / "link.txt");
        web::ServerSettings s;
        s.webRoot = root_ / "page";
        s.token = "0123456789abcdef0123456789abcdef";
        s.maxMessage = 1024;
        server_ = std::make_unique<web::Server>(s, channel_, log_);
        std::string error;
        EXPECT_TRUE(server_->start(error)) << error;
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    ~WebServer() override {
        server_->stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    Reply get(const std::string& target, const std::string& host = "",
              const std::string& cookie = "") {
        net::io_context ioc;
        beast::tcp_stream stream(ioc);
        stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server_->port()));
        http::request<http::empty_body> req{http::verb::get, target, 11};
        req.set(http::field::host, host.empty() ? host_ : host);
        if (!cookie.empty())
            req.set(http::field::cookie, cookie);
        http::write(stream, req);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        beast::error_code ec;
        http::read(stream, buffer, res, ec);
        Reply r;
        r.status = static_cast<unsigned>(res.result_int());
        r.body = res.body();
        r.cookie = std::string(res[http::field::set_cookie]);
        return r;
    }

    // Opens the WebSocket; null when the server declines.
    std::unique_ptr<websocket::stream<beast::tcp_stream>> socket(net::io_context& ioc,
                                                                 const std::string& origin,
                                                                 const std::string& target) {
        auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(ioc);
        beast::get_lowest_layer(*ws).connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), server_->port()));
        ws->set_option(websocket::stream_base::decorator([origin](websocket::request_type& req) {
            if (!origin.empty())
                req.set(http::field::origin, origin);
        }));
        websocket::response_type res;
        beast::error_code ec;
        ws->handshake(res, host_, target, ec);
        if (ec)
            return nullptr;
        return ws;
    }

    std::string token() const { return server_->token(); }
    std::string origin() const { return "http://" + host_; }

    // The next message the channel delivers, waiting at most a few seconds.
    // (The channel closes when nothing comes, and the test fails.)
    std::optional<web::Json> delivered() {
        std::optional<web::Json> out;
        std::thread closer([&] {
            for (int i = 0; i < 300 && !got_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!got_)
                channel_.close();
        });
        out = channel_.wait();
        got_ = true;
        closer.join();
        got_ = false;
        return out;
    }

    fs::path root_;
    web::Channel channel_;
    SharedLog logText_;
    std::ostream log_{&logText_};
    std::unique_ptr<web::Server> server_;
    std::string host_;
    std::atomic<bool> got_{false};
};

}  // namespace

TEST_F(WebServer, EveryRequestNeedsTheToken) {
    struct Case {
        std::string target;
        std::string cookie;
        unsigned status;
    };
    const std::string cookie = "heliaris_" + std::to_string(server_->port()) + "=" + token();
    const std::vector<Case> cases = {
        {"/", "", 403},
        {"/?token=", "", 403},
        {"/?token=0123456789abcdef0123456789abcdee", "", 403},
        {"/lib/a.js", "", 403},
        {"/?token=" + token(), "", 200},
        {"/lib/a.js", cookie, 200},
        {"/lib/a.js", "heliaris_1=" + token(), 403},  // another port's cookie
        {"/lib/a.js?token=" + token(), "", 200},
    };
    for (const Case& c : cases) {
        const Reply r = get(c.target, "", c.cookie);
        EXPECT_EQ(r.status, c.status) << c.target << " " << c.cookie;
        if (c.status == 403) {
            EXPECT_EQ(r.body.find("Seite"), std::string::npos);
        }
    }
    const Reply first = get("/?token=" + token());
    EXPECT_EQ(first.body, "<html>Seite</html>");
    EXPECT_NE(first.cookie.find(cookie), std::string::npos);
    EXPECT_NE(first.cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(first.cookie.find("SameSite=Strict"), std::string::npos);
    // Refusals are logged, without the token.
    EXPECT_NE(logText_.str().find("Anfrage abgewiesen (ohne Schlüssel): GET /lib/a.js"),
              std::string::npos)
        << logText_.str();
    EXPECT_EQ(logText_.str().find(token()), std::string::npos);
}

TEST_F(WebServer, ServesOnlyItsOwnFilesUnderItsOwnName) {
    const std::string t = "?token=" + token();
    EXPECT_EQ(get("/../secret.txt" + t).status, 404u);
    EXPECT_EQ(get("/%2e%2e/secret.txt" + t).status, 404u);
    EXPECT_EQ(get("/lib/%2e%2e/%2e%2e/secret.txt" + t).status, 404u);
    EXPECT_EQ(get("/link.txt" + t).status, 404u);  // a link out of the folder
    EXPECT_EQ(get("/lib/a%00.js" + t).status, 403u);
    EXPECT_EQ(get("/lib" + t).status, 404u);
    EXPECT_EQ(get("/lib/a.js" + t).body, "export const a = 1;");
    // A name that only resolves to this machine (DNS rebinding) is refused.
    EXPECT_EQ(get("/" + t, "evil.example:" + std::to_string(server_->port())).status, 403u);
    EXPECT_EQ(get("/" + t, "localhost:" + std::to_string(server_->port())).status, 200u);
}

TEST_F(WebServer, WebSocketNeedsTokenAndOrigin) {
    net::io_context ioc;
    EXPECT_FALSE(socket(ioc, "", "/ws?token=" + token()));
    EXPECT_FALSE(socket(ioc, "http://evil.example", "/ws?token=" + token()));
    EXPECT_FALSE(socket(ioc, "http://127.0.0.1:1", "/ws?token=" + token()));
    EXPECT_FALSE(socket(ioc, origin(), "/ws"));
    const std::string log = logText_.str();
    EXPECT_NE(log.find("(fremde Herkunft \"\"): GET /ws"), std::string::npos) << log;
    EXPECT_NE(log.find("(fremde Herkunft \"http://evil.example\"): GET /ws"), std::string::npos);
    EXPECT_NE(log.find("(fremde Herkunft \"http://127.0.0.1:1\"): GET /ws"), std::string::npos);
    EXPECT_NE(log.find("(ohne Schlüssel): GET /ws"), std::string::npos);

    // What the command thread keeps is replayed to a page that comes later.
    channel_.print("Befehl: ");
    channel_.keep("prompt", web::Json{{"type", "prompt"}, {"text", "Befehl: "}});
    auto ws = socket(ioc, origin(), "/ws?token=" + token());
    ASSERT_TRUE(ws);
    beast::flat_buffer buffer;
    ws->read(buffer);
    EXPECT_EQ(web::Json::parse(beast::buffers_to_string(buffer.data()))["text"], "Befehl: ");
    buffer.consume(buffer.size());
    ws->read(buffer);
    EXPECT_EQ(web::Json::parse(beast::buffers_to_string(buffer.data()))["type"], "prompt");
    buffer.consume(buffer.size());

    ws->write(net::buffer(std::string(R"({"type":"line","text":"LINIE"})")));
    const std::optional<web::Json> line = delivered();
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["text"], "LINIE");

    // The break does not wait in the inbox.
    ws->write(net::buffer(std::string(R"({"type":"break"})")));
    for (int i = 0; i < 200 && !channel_.takeBreak(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_LT(i, 199) << "no break arrived";
    }

    // Not JSON, or no type: refused with an answer and a line in the log; the page stays.
    for (const std::string bad : {"{kein json", "[1,2]", R"({"type":5})"}) {
        ws->write(net::buffer(bad));
        ws->read(buffer);
        EXPECT_EQ(web::Json::parse(beast::buffers_to_string(buffer.data()))["type"], "error");
        buffer.consume(buffer.size());
    }
    EXPECT_NE(logText_.str().find("Nachricht verworfen"), std::string::npos);

    // Too large: the connection ends, the log says why.
    beast::error_code ec;
    ws->write(net::buffer(std::string(5000, 'x')), ec);
    ws->read(buffer, ec);
    EXPECT_TRUE(ec);
    for (int i = 0; i < 200 && logText_.str().find("1024 Bytes abgewiesen") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(logText_.str().find("Nachricht über 1024 Bytes abgewiesen"), std::string::npos)
        << logText_.str();
}

TEST_F(WebServer, EndsWhenStopped) {
    net::io_context ioc;
    auto ws = socket(ioc, origin(), "/ws?token=" + token());
    ASSERT_TRUE(ws);
    server_->stop();
    beast::flat_buffer buffer;
    beast::error_code ec;
    ws->read(buffer, ec);
    EXPECT_TRUE(ec);
    beast::tcp_stream stream(ioc);
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server_->port()), ec);
    EXPECT_TRUE(ec) << "still listening";
}
