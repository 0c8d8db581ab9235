#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Help topics of a topic file: "[Key]" starts a topic, its first line is the title and the rest
// its text; lines starting with ';' are remarks.
namespace brax {

struct HelpTopic {
    std::string key;
    std::string title;
    std::string text;  // lines joined with "\n", without trailing empty lines
};

std::vector<HelpTopic> parseTopics(std::string_view fileText);
// The topic of a key, compared without regard to case.
std::optional<HelpTopic> findTopic(const std::vector<HelpTopic>& topics, std::string_view key);
// The topic as the terminal shows it.
std::string formatTopic(const HelpTopic& topic, std::string_view appName);

}  // namespace brax
