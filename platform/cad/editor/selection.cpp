#include "selection.h"

#include <cctype>
#include <functional>

#include "platform/cad/codec/object_codec.h"
#include "platform/cad/core/blockref.h"
#include "token.h"

namespace cad::editor {

std::int64_t SelectionSets::create(std::vector<AcDbObjectId> ids) {
    const std::int64_t n = next_++;
    sets_[n] = std::move(ids);
    return n;
}

const std::vector<AcDbObjectId>* SelectionSets::find(std::int64_t number) const {
    auto it = sets_.find(number);
    return it == sets_.end() ? nullptr : &it->second;
}

bool SelectionSets::free(std::int64_t number) {
    return sets_.erase(number) != 0;
}

namespace {

bool matchOne(std::string_view p, std::string_view t) {
    if (p.empty())
        return t.empty();
    switch (p.front()) {
        case '*':
            for (std::size_t i = 0; i <= t.size(); ++i)
                if (matchOne(p.substr(1), t.substr(i)))
                    return true;
            return false;
        case '?':
            return !t.empty() && matchOne(p.substr(1), t.substr(1));
        case '#':
            return !t.empty() && std::isdigit(static_cast<unsigned char>(t.front())) &&
                   matchOne(p.substr(1), t.substr(1));
        case '@':
            return !t.empty() && std::isalpha(static_cast<unsigned char>(t.front())) &&
                   matchOne(p.substr(1), t.substr(1));
        case '`':
            if (p.size() > 1)
                return !t.empty() && p[1] == t.front() && matchOne(p.substr(2), t.substr(1));
            [[fallthrough]];
        default:
            return !t.empty() && p.front() == t.front() && matchOne(p.substr(1), t.substr(1));
    }
}

std::string blockNameOf(const AcDbEntity& e) {
    const auto* ref = AcDbBlockReference::cast(&e);
    if (!ref)
        return {};
    AcDbDatabase* db = ref->blockTableRecord().database();
    const auto* btr =
        db ? AcDbBlockTableRecord::cast(db->objectAt(ref->blockTableRecord())) : nullptr;
    return btr ? btr->getName() : std::string();
}

bool textMatches(const TypedValue& item, const std::string& value) {
    const std::string* pattern = item.asText();
    return pattern && wildcardMatch(*pattern, value);
}

// Evaluates items [i, end) at one level; a -4 group opener recurses.
struct Evaluator {
    const TypedValueList& items;
    const AcDbEntity& e;

    bool item(std::size_t& i) const {
        const TypedValue& v = items[i];
        std::int64_t n = 0;
        switch (v.code) {
            case 0:
                ++i;
                return textMatches(v, cad::codec::dxfTypeOf(e));
            case 8:
                ++i;
                return textMatches(v, e.layer());
            case 2:
                ++i;
                return textMatches(v, blockNameOf(e));
            case 6:
                ++i;
                return textMatches(v, e.linetype());
            case 62:
                ++i;
                return v.asInteger(n) && n == e.colorIndex();
            case 60:
                ++i;
                return v.asInteger(n) && (n != 0) == (e.visibility() == AcDb::kInvisible);
            case -3: {
                ++i;
                bool all = true;
                bool any = false;
                while (i < items.size() && items[i].code == 1001) {
                    any = true;
                    const std::string* app = items[i].asText();
                    bool has = false;
                    for (const auto& g : e.xdata())
                        if (app && wildcardMatch(*app, g.app))
                            has = true;
                    all = all && has;
                    ++i;
                }
                return any ? all : !e.xdata().empty();
            }
            case 1000: {
                ++i;
                for (const auto& g : e.xdata())
                    for (const auto& x : g.items)
                        if (x.code == 1000 && x.asText() && textMatches(v, *x.asText()))
                            return true;
                return false;
            }
            case -4:
                return group(i);
            default:
                ++i;
                return true;  // items the filter does not look at
        }
    }

    // "<OR", "<AND", "<NOT" ... closing item; i points at the opener.
    bool group(std::size_t& i) const {
        const std::string op = upper(items[i].asText() ? *items[i].asText() : "");
        ++i;
        std::vector<bool> results;
        while (i < items.size() &&
               !(items[i].code == -4 && items[i].asText() && items[i].asText()->size() > 0 &&
                 items[i].asText()->back() == '>'))
            results.push_back(item(i));
        ++i;  // the closer
        if (op == "<OR") {
            for (bool r : results)
                if (r)
                    return true;
            return false;
        }
        if (op == "<NOT")
            return results.empty() || !results.front();
        for (bool r : results)
            if (!r)
                return false;
        return true;
    }
};

// The two texts equal after upper(), compared without making the upper-case copies.
bool sameUpper(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto foldLatin = [](unsigned char d) {
        return d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d;
    };
    const auto foldAscii = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca == 0xC3 || cb == 0xC3) {
            if (ca != cb)
                return false;
            if (i + 1 < a.size()) {
                if (foldLatin(static_cast<unsigned char>(a[i + 1])) !=
                    foldLatin(static_cast<unsigned char>(b[i + 1])))
                    return false;
                ++i;
            }
            continue;
        }
        if (foldAscii(ca) != foldAscii(cb))
            return false;
    }
    return true;
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view text) {
    // A plain name (the usual filter) needs no pattern matching.
    if (pattern.find_first_of("*?#@`~,") == std::string_view::npos)
        return sameUpper(pattern, text);
    const std::string p = upper(pattern);
    const std::string t = upper(text);
    std::string_view rest = p;
    bool negate = false;
    if (!rest.empty() && rest.front() == '~') {
        negate = true;
        rest.remove_prefix(1);
    }
    bool hit = false;
    while (true) {
        const std::size_t comma = rest.find(',');
        if (matchOne(rest.substr(0, comma), t)) {
            hit = true;
            break;
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return hit != negate;
}

bool SelectionFilter::valid(std::string* message) const {
    int depth = 0;
    for (const TypedValue& v : items_) {
        if (v.code != -4)
            continue;
        const std::string op = upper(v.asText() ? *v.asText() : "");
        if (op == "<OR" || op == "<AND" || op == "<NOT")
            ++depth;
        else if (op == "OR>" || op == "AND>" || op == "NOT>")
            --depth;
        else {
            if (message)
                *message = "Filteroperator \"" + op + "\" wird nicht unterstützt.";
            return false;
        }
        if (depth < 0)
            break;
    }
    if (depth != 0 && message)
        *message = "Filterliste mit unausgeglichenen Gruppen.";
    return depth == 0;
}

bool SelectionFilter::matches(const AcDbEntity& entity) const {
    Evaluator ev{items_, entity};
    std::size_t i = 0;
    while (i < items_.size())
        if (!ev.item(i))
            return false;
    return true;
}

std::vector<AcDbObjectId> selectAll(const AcDbDatabase& db, const SelectionFilter& filter) {
    std::vector<AcDbObjectId> out;
    for (const AcDbObjectId& spaceId : {db.modelSpaceId(), db.paperSpaceId()}) {
        const auto* space = AcDbBlockTableRecord::cast(db.objectAt(spaceId));
        if (!space)
            continue;
        for (const AcDbObjectId& id : space->entityIds()) {
            const auto* e = AcDbEntity::cast(db.objectAt(id));
            if (e && !e->isErased() && filter.matches(*e))
                out.push_back(id);
        }
    }
    return out;
}

}  // namespace cad::editor
