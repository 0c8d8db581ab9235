#include "platform/web/channel.h"

#include <algorithm>

namespace web {

void Channel::setSink(std::function<void(const std::string&)> sink) {
    const std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::vector<std::string> Channel::join(const std::function<void()>& attach) {
    const std::lock_guard lock(mutex_);
    attach();
    std::vector<std::string> out;
    if (!history_.empty())
        out.push_back(Json{{"type", "print"}, {"text", history_}}.dump());
    for (const auto& [key, text] : kept_)
        out.push_back(text);
    return out;
}

void Channel::deliver(Json message) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_)
            return;
        inbox_.push_back(std::move(message));
    }
    arrived_.notify_all();
}

void Channel::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    break_ = true;  // a running computation stops as well
    arrived_.notify_all();
}

bool Channel::closed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

void Channel::emit(const std::string& text) {
    if (sink_)
        sink_(text);
}

void Channel::send(const Json& message) {
    const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::lock_guard lock(mutex_);
    emit(text);
}

void Channel::keep(const std::string& key, const Json& message) {
    const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::lock_guard lock(mutex_);
    const auto it = std::find_if(kept_.begin(), kept_.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    if (it != kept_.end())
        it->second = text;
    else
        kept_.emplace_back(key, text);
    emit(text);
}

void Channel::forget(const std::string& key) {
    const std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const auto& entry) { return entry.first == key; });
}

void Channel::print(const std::string& text) {
    const std::string message = Json{{"type", "print"}, {"text", text}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
    const std::lock_guard lock(mutex_);
    history_ += text;
    if (history_.size() > kHistoryLimit) {
        // Keep whole lines of the newest part.
        std::size_t cut = history_.size() - kHistoryLimit;
        const std::size_t line = history_.find('\n', cut);
        cut = line == std::string::npos ? cut : line + 1;
        history_.erase(0, cut);
    }
    emit(message);
}

std::optional<Json> Channel::wait() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return closed_ || !inbox_.empty(); });
    if (closed_)
        return std::nullopt;
    Json message = std::move(inbox_.front());
    inbox_.pop_front();
    return message;
}

}  // namespace web
