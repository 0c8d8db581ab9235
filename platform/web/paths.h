#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace web {

// The path that `relative` (UTF-8, "/" between names, as a page sends it) names inside `root`,
// or nothing when it would lead out of it: an absolute path, a "..", a NUL, or a symbolic link
// on the way that points outside. An empty name is the root itself.
std::optional<std::filesystem::path> pathInside(const std::filesystem::path& root,
                                                std::string_view relative);

}  // namespace web
