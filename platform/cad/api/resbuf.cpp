#include "resbuf.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/cad/core/value.h"
#include "rbkind.h"

namespace cad::api {

RbKind rbKindOf(int type) {
    switch (type) {
        case RTNONE:
        case RTVOID:
        case RTLB:
        case RTLE:
        case RTDOTE:
        case RTNIL:
        case RTT:
            return RbKind::None;
        case RTREAL:
        case RTANG:
        case RTORINT:
            return RbKind::Real;
        case RT2DPOINT:
        case RT3DPOINT:
            return RbKind::Point;
        case RTSHORT:
            return RbKind::Short;
        case RTLONG:
            return RbKind::Long;
        case RTINT64:
            return RbKind::Int64;
        case RTSTR:
        case RTDXF0:
            return RbKind::Text;
        case RTENAME:
        case RTPICKS:
            return RbKind::Name;
        default:
            break;
    }
    if (type == -1 || type == -2 || type == -5)
        return RbKind::Name;
    if (type == -3)
        return RbKind::None;
    if (type == -4)
        return RbKind::Text;
    switch (cad::valueKindOf(type)) {
        case cad::ValueKind::String:
            return RbKind::Text;
        case cad::ValueKind::Handle:
            // Handles of references are entity names in lists; 5 and 105 and 1005 stay text.
            return (type == 5 || type == 105 || type == 1005) ? RbKind::Text : RbKind::Name;
        case cad::ValueKind::Real:
            return RbKind::Real;
        case cad::ValueKind::Point:
            return RbKind::Point;
        case cad::ValueKind::Int16:
        case cad::ValueKind::Bool:
            return RbKind::Short;
        case cad::ValueKind::Int32:
            return RbKind::Long;
        case cad::ValueKind::Int64:
            return RbKind::Int64;
        case cad::ValueKind::Binary:
            return RbKind::Binary;
    }
    return RbKind::Text;
}

}  // namespace cad::api

using cad::api::RbKind;

ACHAR* acutNewString(const ACHAR* text) {
    if (!text)
        text = "";
    const std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<ACHAR*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

resbuf* acutNewRb(int type) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb)
        rb->restype = static_cast<short>(type);
    return rb;
}

int acutRelRb(resbuf* chain) {
    while (chain) {
        resbuf* next = chain->rbnext;
        const RbKind kind = cad::api::rbKindOf(chain->restype);
        if (kind == RbKind::Text)
            std::free(chain->resval.rstring);
        else if (kind == RbKind::Binary)
            std::free(chain->resval.rbinary.buf);
        std::free(chain);
        chain = next;
    }
    return RTNORM;
}

resbuf* acutBuildList(int type, ...) {
    va_list args;
    va_start(args, type);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    bool ok = true;
    while (type != 0 && type != RTNONE) {
        resbuf* rb = acutNewRb(type);
        if (!rb) {
            ok = false;
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
        switch (cad::api::rbKindOf(type)) {
            case RbKind::None:
                break;
            case RbKind::Text:
                rb->resval.rstring = acutNewString(va_arg(args, const char*));
                break;
            case RbKind::Point: {
                const double* p = va_arg(args, const double*);
                if (p) {
                    rb->resval.rpoint[0] = p[0];
                    rb->resval.rpoint[1] = p[1];
                    rb->resval.rpoint[2] = type == RT2DPOINT ? 0.0 : p[2];
                }
                break;
            }
            case RbKind::Real:
                rb->resval.rreal = va_arg(args, double);
                break;
            case RbKind::Short:
                rb->resval.rint = static_cast<short>(va_arg(args, int));
                break;
            case RbKind::Long:
                rb->resval.rlong = va_arg(args, std::int32_t);
                break;
            case RbKind::Int64:
                rb->resval.mnInt64 = va_arg(args, std::int64_t);
                break;
            case RbKind::Name: {
                const std::int64_t* n = va_arg(args, const std::int64_t*);
                if (n) {
                    rb->resval.rlname[0] = n[0];
                    rb->resval.rlname[1] = n[1];
                }
                break;
            }
            case RbKind::Binary: {
                const ads_binary* b = va_arg(args, const ads_binary*);
                if (b && b->clen > 0) {
                    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(b->clen));
                    if (rb->resval.rbinary.buf) {
                        std::memcpy(rb->resval.rbinary.buf, b->buf, b->clen);
                        rb->resval.rbinary.clen = b->clen;
                    }
                }
                break;
            }
        }
        type = va_arg(args, int);
    }
    va_end(args);
    if (!ok) {
        acutRelRb(head);
        return nullptr;
    }
    return head;
}

void acdbPointSet(const ads_point from, ads_point to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

void acdbNameSet(const ads_name from, ads_name to) {
    to[0] = from[0];
    to[1] = from[1];
}

void acdbNameClear(ads_name name) {
    name[0] = name[1] = 0;
}

bool acdbNameNil(const ads_name name) {
    return name[0] == 0 && name[1] == 0;
}

bool acdbNameEqual(const ads_name a, const ads_name b) {
    return a[0] == b[0] && a[1] == b[1];
}
