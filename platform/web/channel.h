#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace web {

using Json = nlohmann::json;

// Where the host's command thread and the web server's thread meet. The page's messages wait in
// an inbox until the command thread asks for input; the command thread's messages go to every
// connected page. What a page that connects later must see (the drawing, the open prompt, the
// open dialogs, the progress meter, the command-line history) is kept and replayed to it.
class Channel {
  public:
    // --- the server's side -------------------------------------------------------------------
    // Where messages for the pages go (already serialised); called with the channel locked.
    void setSink(std::function<void(const std::string&)> sink);
    // A new page: `attach` registers it (called with the channel locked, so that nothing sent
    // meanwhile is lost or doubled); the result is what it must see first.
    std::vector<std::string> join(const std::function<void()>& attach);
    // A message from a page.
    void deliver(Json message);
    // The user's break (the cancel button of the progress meter): seen at once, not queued.
    void requestBreak() { break_ = true; }
    // No more input: the program ends. Waiting and later reads return nothing.
    void close();

    // --- the command thread's side -------------------------------------------------------------
    // To every page now.
    void send(const Json& message);
    // Sent now and kept under `key` for pages that connect later (replaces what the key held).
    void keep(const std::string& key, const Json& message);
    void forget(const std::string& key);
    // Command-line output: sent now and added to the history a new page gets.
    void print(const std::string& text);
    // The next message of a page; nothing once the channel is closed.
    std::optional<Json> wait();
    // True once after the user asked for a break.
    bool takeBreak() { return break_.exchange(false); }
    void clearBreak() { break_ = false; }
    bool closed() const;

  private:
    void emit(const std::string& text);

    static constexpr std::size_t kHistoryLimit = 256 * 1024;

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Json> inbox_;
    bool closed_ = false;
    std::atomic<bool> break_{false};
    std::function<void(const std::string&)> sink_;
    std::vector<std::pair<std::string, std::string>> kept_;
    std::string history_;
};

}  // namespace web
