#include "platform/web/paths.h"

#include <system_error>

namespace web {

namespace fs = std::filesystem;

namespace {

// Whether `path` (both made absolute and free of links as far as they exist) is `root` or lies
// below it.
bool below(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty())
            continue;  // the empty name after a trailing "/"
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> pathInside(const fs::path& root, std::string_view relative) {
    if (relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    fs::path joined = root;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view name =
            relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (start == 0 && slash == 0)
            return std::nullopt;  // absolute
        if (name == "..")
            return std::nullopt;
        if (!name.empty() && name != ".")
            joined /= fs::path(std::string(name));  // names are bytes (UTF-8) here
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec)
        return std::nullopt;
    const fs::path realPath = fs::weakly_canonical(joined, ec);
    if (ec || !below(realRoot, realPath))
        return std::nullopt;
    return joined;
}

}  // namespace web
