#include "help_topics.h"

#include <strings.h>

namespace brax {

namespace {

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void finish(HelpTopic& topic) {
    while (!topic.text.empty() && topic.text.back() == '\n')
        topic.text.pop_back();
}

}  // namespace

std::vector<HelpTopic> parseTopics(std::string_view fileText) {
    std::vector<HelpTopic> topics;
    bool wantTitle = false;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        const std::string_view line =
            trimRight(fileText.substr(0, end == std::string_view::npos ? fileText.size() : end));
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        if (!line.empty() && line.front() == ';')
            continue;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            if (!topics.empty())
                finish(topics.back());
            topics.push_back({std::string(line.substr(1, line.size() - 2)), {}, {}});
            wantTitle = true;
            continue;
        }
        if (topics.empty())
            continue;  // text before the first topic
        if (wantTitle) {
            if (line.empty())
                continue;
            topics.back().title = line;
            wantTitle = false;
            continue;
        }
        if (topics.back().text.empty() && line.empty())
            continue;
        topics.back().text.append(line).push_back('\n');
    }
    if (!topics.empty())
        finish(topics.back());
    return topics;
}

std::optional<HelpTopic> findTopic(const std::vector<HelpTopic>& topics, std::string_view key) {
    const std::string wanted(key);
    for (const HelpTopic& topic : topics)
        if (strcasecmp(topic.key.c_str(), wanted.c_str()) == 0)
            return topic;
    return std::nullopt;
}

std::string formatTopic(const HelpTopic& topic, std::string_view appName) {
    std::string out = "\n--- Hilfe";
    if (!appName.empty())
        out.append(" zu ").append(appName);
    out.append(": ").append(topic.title).append(" ---\n");
    out.append(topic.text).append("\n");
    return out;
}

}  // namespace brax
