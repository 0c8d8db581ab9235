#include "token.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/cad/core/database.h"

namespace cad::editor {

bool Token::isEnter() const {
    if (std::holds_alternative<std::monostate>(value))
        return true;
    const std::string* s = text();
    return s && s->empty();
}

std::string Token::display() const {
    char buf[128];
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, AcGePoint3d>) {
                std::snprintf(buf, sizeof buf, "%g,%g,%g", v.x, v.y, v.z);
                return buf;
            } else if constexpr (std::is_same_v<T, double>) {
                std::snprintf(buf, sizeof buf, "%g", v);
                return buf;
            } else if constexpr (std::is_same_v<T, long>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, AcDbObjectId>)
                return "#" + v.handle().text();
            else
                return std::to_string(v.size()) + " Objekt(e)";
        },
        value);
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> parseReal(std::string_view text) {
    const std::string s(trim(text));
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || d != d)
        return std::nullopt;
    return d;
}

std::optional<long> parseInt(std::string_view text) {
    const std::string s(trim(text));
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long i = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE)
        return std::nullopt;
    return i;
}

std::optional<AcGePoint3d> parsePoint(std::string_view text, const AcGePoint3d& last) {
    std::string_view s = trim(text);
    bool relative = false;
    if (!s.empty() && s.front() == '@') {
        relative = true;
        s.remove_prefix(1);
    }
    double c[3] = {0, 0, 0};
    int n = 0;
    while (n < 3) {
        const std::size_t comma = s.find(',');
        const auto v = parseReal(s.substr(0, comma));
        if (!v)
            return std::nullopt;
        c[n++] = *v;
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
        if (n == 3)
            return std::nullopt;
    }
    if (n < 2)
        return std::nullopt;
    AcGePoint3d p(c[0], c[1], c[2]);
    if (relative)
        p = AcGePoint3d(last.x + p.x, last.y + p.y, last.z + p.z);
    return p;
}

std::string upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            const auto d = static_cast<unsigned char>(text[i + 1]);
            out += static_cast<char>(c);
            // ä ö ü (and other Latin-1 lower-case letters) to upper case.
            out += static_cast<char>(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d);
            ++i;
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c);
    }
    return out;
}

std::string commandKey(std::string_view name) {
    std::string_view s = trim(name);
    while (!s.empty() && (s.front() == '_' || s.front() == '.'))
        s.remove_prefix(1);
    return upper(s);
}

bool isGlobalName(std::string_view name) {
    name = trim(name);
    while (!name.empty() && name.front() == '.')
        name.remove_prefix(1);
    return !name.empty() && name.front() == '_';
}

AcDbObjectId entityByHandleText(AcDbDatabase& db, std::string_view text) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '#')
        return {};
    const AcDbHandle h = AcDbHandle::fromText(text.substr(1));
    if (h.isNull())
        return {};
    const AcDbObject* obj = db.objectAt(h);
    if (!obj || obj->isErased() || !AcDbEntity::cast(obj))
        return {};
    return obj->objectId();
}

}  // namespace cad::editor
