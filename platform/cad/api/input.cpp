// User input of the host's C interface: points, texts, numbers, keywords, entity picks,
// selection sets and the user break.
#include <cstring>
#include <optional>

#include "aced.h"
#include "convert.h"
#include "host.h"
#include "platform/cad/editor/input.h"

using namespace cad::api;
using cad::editor::Reply;
using cad::editor::Token;

namespace {

std::string promptText(const ACHAR* prompt, const char* dflt) {
    std::string p = prompt ? prompt : dflt;
    return p;
}

// The keywords of acedInitGet, taken by the call that reads them.
struct Keywords {
    int flags = 0;
    std::vector<std::string> words;
    Keywords() {
        if (Host* h = Host::current()) {
            flags = h->initFlags;
            words = std::move(h->keywords);
            h->keywords.clear();
            h->initFlags = 0;
        }
    }
    // The keyword an answer stands for: the whole word or an abbreviation at least as long as its
    // leading capitals.
    std::optional<std::string> match(const std::string& answer) const {
        const std::string a = cad::editor::upper(answer);
        if (a.empty())
            return std::nullopt;
        for (const std::string& w : words) {
            std::size_t caps = 0;
            while (caps < w.size() && w[caps] >= 'A' && w[caps] <= 'Z')
                ++caps;
            const std::string W = cad::editor::upper(w);
            if (W.compare(0, a.size(), a) == 0 && a.size() >= std::max<std::size_t>(caps, 1))
                return w;
        }
        return std::nullopt;
    }
};

void setKeyword(const std::string& kw) {
    if (Host* h = Host::current())
        h->lastKeyword = kw;
}

// Reads answers until `take` accepts one (returns a status) or the input ends.
template <class Take>
int ask(const std::string& prompt, Take take,
        cad::editor::Expect kind = cad::editor::Expect::Text) {
    cad::editor::Session* s = session();
    if (!s || !s->document())
        return RTERROR;
    cad::editor::FrontEnd& fe = s->frontEnd();
    while (true) {
        fe.expect(kind);
        const Reply reply = fe.read(prompt, false);
        if (reply.kind != Reply::Kind::Text)
            return RTCAN;
        std::string why;
        const std::optional<int> status = take(reply.text, why);
        if (status)
            return *status;
        if (!fe.rejected(why))
            return RTCAN;
    }
}

void copyText(const std::string& text, ACHAR* out, std::size_t len) {
    if (!out || len == 0)
        return;
    const std::size_t n = std::min(text.size(), len - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

int acedInitGet(int flags, const ACHAR* keywords) {
    Host* h = Host::current();
    if (!h)
        return RTERROR;
    h->initFlags = flags;
    h->keywords.clear();
    std::string all = keywords ? keywords : "";
    // "Ja Nein _Yes No": the local words come before the "_".
    if (const auto us = all.find('_'); us != std::string::npos)
        all = all.substr(0, us);
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t end = all.find(' ', pos);
        const std::string word = all.substr(pos, end - pos);
        if (!word.empty())
            h->keywords.push_back(word);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return RTNORM;
}

int acedGetPoint(const ads_point, const ACHAR* prompt, ads_point result) {
    const Keywords kw;
    cad::editor::Document* doc = currentDocument();
    return ask(promptText(prompt, "\nPunkt angeben: "),
               [&](const std::string& text, std::string& why) -> std::optional<int> {
                   if (text.empty()) {
                       if (kw.flags & RSG_NONULL) {
                           why = "Ein Punkt ist erforderlich.";
                           return std::nullopt;
                       }
                       return RTNONE;
                   }
                   if (auto k = kw.match(text)) {
                       setKeyword(*k);
                       return RTKWORD;
                   }
                   const auto p = cad::editor::pointOf(Token(text), *doc);
                   if (!p) {
                       why = "Punkt oder Optionsschlüsselwort erforderlich.";
                       return std::nullopt;
                   }
                   cad::editor::rememberPoint(*doc, *p);
                   result[0] = p->x;
                   result[1] = p->y;
                   result[2] = p->z;
                   return RTNORM;
               });
}

int acedGetString(int, const ACHAR* prompt, ACHAR* result, std::size_t bufLen) {
    return ask(promptText(prompt, ""), [&](const std::string& text, std::string&) {
        copyText(text, result, bufLen);
        return std::optional<int>(text.size() < bufLen ? RTNORM : RTINPUTTRUNCATED);
    });
}

int acedGetInt(const ACHAR* prompt, int* result) {
    const Keywords kw;
    return ask(promptText(prompt, "\nGanze Zahl eingeben: "),
               [&](const std::string& text, std::string& why) -> std::optional<int> {
                   if (text.empty() && !(kw.flags & RSG_NONULL))
                       return RTNONE;
                   if (auto k = kw.match(text)) {
                       setKeyword(*k);
                       return RTKWORD;
                   }
                   const auto i = cad::editor::parseInt(text);
                   if (!i || *i < -32768 || *i > 32767 || ((kw.flags & RSG_NOZERO) && *i == 0) ||
                       ((kw.flags & RSG_NONEG) && *i < 0)) {
                       why = "Erfordert eine ganze Zahl zwischen -32768 und 32767.";
                       return std::nullopt;
                   }
                   *result = static_cast<int>(*i);
                   return RTNORM;
               });
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
    const Keywords kw;
    return ask(promptText(prompt, "\nZahl eingeben: "),
               [&](const std::string& text, std::string& why) -> std::optional<int> {
                   if (text.empty() && !(kw.flags & RSG_NONULL))
                       return RTNONE;
                   if (auto k = kw.match(text)) {
                       setKeyword(*k);
                       return RTKWORD;
                   }
                   const auto d = cad::editor::parseReal(text);
                   if (!d || ((kw.flags & RSG_NOZERO) && *d == 0.0) ||
                       ((kw.flags & RSG_NONEG) && *d < 0.0)) {
                       why = "Erfordert numerischen Wert.";
                       return std::nullopt;
                   }
                   *result = *d;
                   return RTNORM;
               });
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t bufLen) {
    const Keywords kw;
    return ask(promptText(prompt, ""),
               [&](const std::string& text, std::string& why) -> std::optional<int> {
                   if (text.empty() && !(kw.flags & RSG_NONULL)) {
                       copyText("", result, bufLen);
                       return RTNONE;
                   }
                   if (auto k = kw.match(text)) {
                       copyText(*k, result, bufLen);
                       setKeyword(*k);
                       return RTNORM;
                   }
                   why = "Ungültiges Optionsschlüsselwort.";
                   return std::nullopt;
               });
}

int acedGetInput(ACHAR* result, std::size_t bufLen) {
    Host* h = Host::current();
    if (!h)
        return RTERROR;
    copyText(h->lastKeyword, result, bufLen);
    return RTNORM;
}

int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint) {
    nameOf({}, entity);
    cad::editor::Document* doc = currentDocument();
    return ask(
        promptText(prompt, "\nObjekt wählen: "),
        [&](const std::string& text, std::string& why) -> std::optional<int> {
            if (text.empty())
                return RTERROR;
            const AcDbObjectId id = cad::editor::entityOf(Token(text), *doc);
            if (!id.isNull()) {
                nameOf(id, entity);
                if (pickPoint)
                    pickPoint[0] = pickPoint[1] = pickPoint[2] = 0.0;
                return RTNORM;
            }
            if (cad::editor::parsePoint(text, AcGePoint3d())) {
                session()->print("\nKein Objekt gefunden.");
                return RTERROR;
            }
            why = "Kein Objekt \"" + text + "\": ein Objekt wird als #Referenz oder L gewählt.";
            return std::nullopt;
        },
        cad::editor::Expect::Entity);
}

bool acedUsrBrk() {
    cad::editor::Session* s = session();
    return s && s->frontEnd().userBreak();
}

// --- selection sets ----------------------------------------------------------------------------

namespace {
constexpr std::int64_t kSelectionTag = 0x5353;  // marks the second half of a selection set name

const std::vector<AcDbObjectId>* setOf(const ads_name ss) {
    cad::editor::Session* s = session();
    return s && ss[1] == kSelectionTag ? s->selections().find(ss[0]) : nullptr;
}
}  // namespace

int acedSSGet(const ACHAR* mode, const void*, const void*, const resbuf* filter, ads_name ss) {
    ss[0] = ss[1] = 0;
    cad::editor::Session* s = session();
    cad::editor::Document* doc = currentDocument();
    if (!s || !doc)
        return RTERROR;
    cad::TypedValueList items;
    for (const resbuf* rb = filter; rb; rb = rb->rbnext) {
        auto item = fromResbuf(rb);
        if (!item)
            return RTERROR;
        items.push_back(std::move(*item));
    }
    const cad::editor::SelectionFilter f(std::move(items));
    std::string why;
    if (!f.valid(&why)) {
        s->print("\n" + why);
        return RTERROR;
    }
    AcDbDatabase& db = doc->database();
    auto keep = [&](AcDbObjectId id) {
        const auto* e = AcDbEntity::cast(db.objectAt(id));
        return e && !e->isErased() && f.matches(*e);
    };
    std::vector<AcDbObjectId> chosen;
    const std::string m = mode ? cad::editor::commandKey(mode) : "";
    if (m == "X") {
        chosen = cad::editor::selectAll(db, f);
    } else if (m == "L") {
        const AcDbObjectId last = doc->lastEntity();
        if (!last.isNull() && keep(last))
            chosen.push_back(last);
    } else if (m.empty() || m == ":S") {
        const bool single = m == ":S";
        while (true) {
            s->frontEnd().expect(cad::editor::Expect::Selection);
            const Reply reply = s->frontEnd().read("\nObjekte wählen: ", false);
            if (reply.kind != Reply::Kind::Text)
                return RTCAN;
            if (reply.text.empty())
                break;
            std::vector<AcDbObjectId> picked;
            if (!cad::editor::selectionOf(Token(reply.text), *doc, picked)) {
                if (!s->frontEnd().rejected(
                        "Kein Objekt \"" + reply.text +
                        "\": #Referenz, L, ALLE oder eine leere Zeile erwartet."))
                    return RTCAN;
                continue;
            }
            int added = 0, filtered = 0;
            for (const AcDbObjectId& id : picked) {
                if (!keep(id)) {
                    ++filtered;
                } else if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) {
                    chosen.push_back(id);
                    ++added;
                }
            }
            s->print("\n" + std::to_string(added) + " gefunden" +
                     (filtered ? ", " + std::to_string(filtered) + " herausgefiltert" : ""));
            if (single && !chosen.empty())
                break;
        }
    } else {
        s->print("\nAuswahlmodus \"" + std::string(mode) + "\" wird nicht unterstützt.");
        return RTERROR;
    }
    if (chosen.empty())
        return RTERROR;
    ss[0] = s->selections().create(std::move(chosen));
    ss[1] = kSelectionTag;
    return RTNORM;
}

int acedSSLength(const ads_name ss, std::int32_t* length) {
    const auto* ids = setOf(ss);
    if (!ids || !length)
        return RTERROR;
    *length = static_cast<std::int32_t>(ids->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, std::int32_t index, ads_name entity) {
    const auto* ids = setOf(ss);
    if (!ids || index < 0 || static_cast<std::size_t>(index) >= ids->size())
        return RTERROR;
    nameOf((*ids)[index], entity);
    return RTNORM;
}

int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result) {
    cad::editor::Session* s = session();
    if (!s)
        return RTERROR;
    std::vector<AcDbObjectId> ids;
    if (ss && !acdbNameNil(ss)) {
        const auto* existing = setOf(ss);
        if (!existing)
            return RTERROR;
        ids = *existing;
    }
    if (entity && !acdbNameNil(entity)) {
        const AcDbObjectId id = idOf(entity);
        if (id.isNull())
            return RTERROR;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    if (ss && !acdbNameNil(ss))
        s->selections().free(ss[0]);
    result[0] = s->selections().create(std::move(ids));
    result[1] = kSelectionTag;
    return RTNORM;
}

int acedSSFree(const ads_name ss) {
    cad::editor::Session* s = session();
    return s && ss[1] == kSelectionTag && s->selections().free(ss[0]) ? RTNORM : RTERROR;
}
