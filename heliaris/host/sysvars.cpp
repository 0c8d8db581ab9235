#include "sysvars.h"

#include <cstdlib>
#include <cstring>

#include "platform/cad/api/arx.h"

namespace heliaris::host {

namespace {

// Reads a variable; a text the host allocated is freed here whatever the caller wanted.
struct VarValue {
    int status = RTERROR;
    resbuf rb{};
    explicit VarValue(const char* name) {
        rb.restype = RTNONE;
        status = acedGetVar(name, &rb);
    }
    ~VarValue() {
        if (status == RTNORM && rb.restype == RTSTR)
            std::free(rb.resval.rstring);
    }
    VarValue(const VarValue&) = delete;
    VarValue& operator=(const VarValue&) = delete;
    bool is(short type) const { return status == RTNORM && rb.restype == type; }
};

}  // namespace

std::optional<int> readIntVar(const char* name) {
    const VarValue v(name);
    if (!v.is(RTSHORT))
        return std::nullopt;
    return v.rb.resval.rint;
}

std::optional<double> readRealVar(const char* name) {
    const VarValue v(name);
    if (!v.is(RTREAL))
        return std::nullopt;
    return v.rb.resval.rreal;
}

bool writeIntVar(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return acedSetVar(name, &rb) == RTNORM;
}

bool writeRealVar(const char* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return acedSetVar(name, &rb) == RTNORM;
}

void setIntVar(const char* name, int value) {
    if (!writeIntVar(name, value))
        acutPrintf("\nWARNUNG!  Konnte Variable %s nicht auf %d setzen!", name, value);
}

int getIntVar(const char* name) {
    if (const std::optional<int> v = readIntVar(name))
        return *v;
    acutPrintf("\nWARNUNG!  Konnte Wert von %s nicht erhalten!", name);
    return -1;
}

std::string getTextVar(const char* name) {
    const VarValue v(name);
    if (v.is(RTSTR) && v.rb.resval.rstring && std::strlen(v.rb.resval.rstring) < 255)
        return v.rb.resval.rstring;
    acutPrintf("\nWARNING, in GSV, could not get %s.", name);
    return {};
}

}  // namespace heliaris::host
