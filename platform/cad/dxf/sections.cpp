#include "platform/cad/dxf/sections.h"

#include <algorithm>

#include "platform/cad/dxf/encoding.h"
#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/tag_value.h"

namespace cad::dxf {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

}  // namespace

std::string_view TagGroup::type() const {
    if (tags_.empty() || tags_.front().code() != code::kStructure) {
        return {};
    }
    return trimBlanks(tags_.front().str());
}

const Tag* TagGroup::find(int code) const {
    for (const Tag& t : tags_) {
        if (t.code() == code) {
            return &t;
        }
    }
    return nullptr;
}

std::uint64_t TagGroup::handle() const {
    const int handleCode = type() == "DIMSTYLE" ? code::kDimStyleHandle : code::kHandle;
    const Tag* t = find(handleCode);
    return t == nullptr ? 0 : t->handle();
}

std::uint64_t TagGroup::owner() const {
    int depth = 0;
    for (const Tag& t : ownData()) {
        // The owner comes before the object's own subclasses.
        if (t.code() == code::kSubclass && trimBlanks(t.str()) != "AcDbEntity") {
            return 0;
        }
        if (t.code() == code::kControlString) {
            const std::string_view s = trimBlanks(t.str());
            if (!s.empty() && s.front() == '{') {
                ++depth;
            } else if (s == "}" && depth > 0) {
                --depth;
            }
        } else if (t.code() == code::kOwner && depth == 0) {
            return t.handle();
        }
    }
    return 0;
}

std::optional<std::array<double, 3>> TagGroup::point(int xCode) const {
    const Tag* x = find(xCode);
    const Tag* y = find(xCode + 10);
    if (x == nullptr || y == nullptr) {
        return std::nullopt;
    }
    const Tag* z = find(xCode + 20);
    return std::array<double, 3>{x->real(), y->real(), z == nullptr ? 0.0 : z->real()};
}

std::span<const Tag> TagGroup::ownData() const {
    const auto it = std::find_if(tags_.begin(), tags_.end(),
                                 [](const Tag& t) { return t.code() == code::kXdataApp; });
    return tags_.first(static_cast<std::size_t>(it - tags_.begin()));
}

std::span<const Tag> TagGroup::xdata() const {
    return tags_.subspan(ownData().size());
}

std::vector<TagGroup> Section::groups() const {
    std::vector<TagGroup> result;
    const std::span<const Tag> all(tags);
    std::size_t start = 0;
    for (std::size_t i = 1; i <= all.size(); ++i) {
        if (i == all.size() || all[i].code() == code::kStructure) {
            result.emplace_back(all.subspan(start, i - start));
            start = i;
        }
    }
    return result;
}

const HeaderVariable* Header::find(std::string_view name) const {
    for (const HeaderVariable& v : variables_) {
        if (sameName(v.name, name)) {
            return &v;
        }
    }
    return nullptr;
}

void Header::set(std::string_view name, std::vector<Tag> values, std::uint32_t line) {
    for (HeaderVariable& v : variables_) {
        if (sameName(v.name, name)) {
            v.values = std::move(values);
            return;
        }
    }
    variables_.push_back({std::string(name), std::move(values), line});
}

bool Header::remove(std::string_view name) {
    const auto it = std::find_if(variables_.begin(), variables_.end(),
                                 [&](const HeaderVariable& v) { return sameName(v.name, name); });
    if (it == variables_.end()) {
        return false;
    }
    variables_.erase(it);
    return true;
}

std::optional<std::string> Header::text(std::string_view name) const {
    const HeaderVariable* v = find(name);
    if (v == nullptr || v->values.empty() || v->values.front().type() != ValueType::String) {
        return std::nullopt;
    }
    return std::string(trimBlanks(v->values.front().str()));
}

std::optional<std::int64_t> Header::integer(std::string_view name) const {
    const HeaderVariable* v = find(name);
    if (v == nullptr || v->values.empty()) {
        return std::nullopt;
    }
    const ValueType type = v->values.front().type();
    if (type != ValueType::Int16 && type != ValueType::Int32 && type != ValueType::Int64 &&
        type != ValueType::Bool) {
        return std::nullopt;
    }
    return v->values.front().integer();
}

std::optional<std::uint64_t> Header::handSeed() const {
    const HeaderVariable* v = find("$HANDSEED");
    if (v == nullptr || v->values.empty()) {
        return std::nullopt;
    }
    const std::uint64_t seed = v->values.front().handle();
    if (seed == 0 && trimBlanks(v->values.front().str()) != "0") {
        return std::nullopt;
    }
    return seed;
}

std::optional<int> Header::insUnits() const {
    const auto value = integer("$INSUNITS");
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

void Header::setAcadVer(std::string_view acadver) {
    set("$ACADVER", {Tag::text(1, std::string(acadver))});
}

void Header::setDwgCodePage(std::string_view codepage) {
    set("$DWGCODEPAGE", {Tag::text(3, std::string(codepage))});
}

void Header::setHandSeed(std::uint64_t seed) {
    set("$HANDSEED", {Tag::handle(code::kHandle, seed)});
}

void Header::setInsUnits(int units) {
    set("$INSUNITS", {Tag::integer(70, units)});
}

std::vector<Tag> Header::toTags() const {
    std::vector<Tag> tags;
    for (const HeaderVariable& v : variables_) {
        tags.push_back(Tag::text(code::kVariableName, v.name));
        tags.back().setLine(v.line);
        tags.insert(tags.end(), v.values.begin(), v.values.end());
    }
    return tags;
}

Section* DxfFile::find(std::string_view name) {
    for (Section& s : sections) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const Section* DxfFile::find(std::string_view name) const {
    return const_cast<DxfFile*>(this)->find(name);
}

std::string DxfFile::acadVer() const {
    if (header) {
        if (auto v = header->acadVer(); v && !v->empty()) {
            return *v;
        }
    }
    return std::string(version::kR12);
}

}  // namespace cad::dxf
