// Commands and system variables of the host's C interface.
#include <cstdarg>
#include <vector>

#include "aced.h"
#include "convert.h"

using namespace cad::api;
using cad::editor::Token;

namespace {

bool selectionIds(const ads_name ss, std::vector<AcDbObjectId>& out) {
    cad::editor::Session* s = session();
    const auto* ids = s ? s->selections().find(ss[0]) : nullptr;
    if (!ids)
        return false;
    out = *ids;
    return true;
}

int run(const std::vector<Token>& tokens) {
    cad::editor::Session* s = session();
    return s ? s->commands().runList(tokens) : RTERROR;
}

}  // namespace

int acedCommand(int rtype, ...) {
    va_list args;
    va_start(args, rtype);
    std::vector<Token> tokens;
    bool ok = true;
    for (int type = rtype; type != 0 && type != RTNONE && ok; type = va_arg(args, int)) {
        switch (type) {
            case RTSTR: {
                const char* s = va_arg(args, const char*);
                tokens.emplace_back(std::string(s ? s : ""));
                break;
            }
            case RT2DPOINT:
            case RT3DPOINT: {
                const double* p = va_arg(args, const double*);
                if (!p) {
                    ok = false;
                    break;
                }
                tokens.emplace_back(AcGePoint3d(p[0], p[1], type == RT2DPOINT ? 0.0 : p[2]));
                break;
            }
            case RTREAL:
            case RTANG:
                tokens.emplace_back(va_arg(args, double));
                break;
            case RTSHORT:
                tokens.emplace_back(static_cast<long>(va_arg(args, int)));
                break;
            case RTLONG:
                tokens.emplace_back(static_cast<long>(va_arg(args, std::int32_t)));
                break;
            case RTENAME: {
                const std::int64_t* n = va_arg(args, const std::int64_t*);
                const AcDbObjectId id = n ? idOf(n) : AcDbObjectId();
                ok = !id.isNull();
                tokens.emplace_back(id);
                break;
            }
            case RTPICKS: {
                const std::int64_t* n = va_arg(args, const std::int64_t*);
                std::vector<AcDbObjectId> ids;
                ok = n && selectionIds(n, ids);
                tokens.emplace_back(std::move(ids));
                break;
            }
            default:
                ok = false;
                break;
        }
    }
    va_end(args);
    if (!ok)
        return RTERROR;
    return run(tokens);
}

int acedCmd(const resbuf* values) {
    std::vector<Token> tokens;
    for (const resbuf* rb = values; rb; rb = rb->rbnext) {
        switch (rb->restype) {
            case RTSTR:
                tokens.emplace_back(std::string(rb->resval.rstring ? rb->resval.rstring : ""));
                break;
            case RT2DPOINT:
            case RT3DPOINT:
                tokens.emplace_back(
                    AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1],
                                rb->restype == RT2DPOINT ? 0.0 : rb->resval.rpoint[2]));
                break;
            case RTREAL:
            case RTANG:
                tokens.emplace_back(rb->resval.rreal);
                break;
            case RTSHORT:
                tokens.emplace_back(static_cast<long>(rb->resval.rint));
                break;
            case RTLONG:
                tokens.emplace_back(static_cast<long>(rb->resval.rlong));
                break;
            case RTENAME: {
                const AcDbObjectId id = idOf(rb->resval.rlname);
                if (id.isNull())
                    return RTERROR;
                tokens.emplace_back(id);
                break;
            }
            case RTPICKS: {
                std::vector<AcDbObjectId> ids;
                if (!selectionIds(rb->resval.rlname, ids))
                    return RTERROR;
                tokens.emplace_back(std::move(ids));
                break;
            }
            case RTNONE:
                break;
            default:
                return RTERROR;
        }
    }
    return run(tokens);
}

int acedGetVar(const ACHAR* name, resbuf* result) {
    cad::editor::Document* doc = currentDocument();
    if (!doc || !name || !result)
        return RTERROR;
    const auto value = doc->getVar(name);
    if (!value)
        return RTERROR;
    if (auto* i = std::get_if<int>(&*value)) {
        result->restype = RTSHORT;
        result->resval.rint = static_cast<short>(*i);
    } else if (auto* d = std::get_if<double>(&*value)) {
        result->restype = RTREAL;
        result->resval.rreal = *d;
    } else if (auto* s = std::get_if<std::string>(&*value)) {
        result->restype = RTSTR;
        result->resval.rstring = acutNewString(s->c_str());
    } else {
        const auto& p = std::get<AcGePoint3d>(*value);
        result->restype = RT3DPOINT;
        result->resval.rpoint[0] = p.x;
        result->resval.rpoint[1] = p.y;
        result->resval.rpoint[2] = p.z;
    }
    return RTNORM;
}

int acedSetVar(const ACHAR* name, const resbuf* value) {
    cad::editor::Document* doc = currentDocument();
    if (!doc || !name || !value)
        return RTERROR;
    cad::editor::VarValue v;
    switch (value->restype) {
        case RTSHORT:
            v = static_cast<int>(value->resval.rint);
            break;
        case RTLONG:
            v = static_cast<int>(value->resval.rlong);
            break;
        case RTREAL:
        case RTANG:
            v = value->resval.rreal;
            break;
        case RTSTR:
            if (!value->resval.rstring)
                return RTERROR;
            v = std::string(value->resval.rstring);
            break;
        case RT2DPOINT:
        case RT3DPOINT:
            v = AcGePoint3d(value->resval.rpoint[0], value->resval.rpoint[1],
                            value->restype == RT2DPOINT ? 0.0 : value->resval.rpoint[2]);
            break;
        default:
            return RTERROR;
    }
    return doc->setVar(name, v) == cad::editor::VarStatus::Ok ? RTNORM : RTERROR;
}
