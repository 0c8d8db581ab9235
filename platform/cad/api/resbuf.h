#pragma once

#include <cstdint>
#include <memory>

#include "adscodes.h"

// The host's typed value record and its chains. A chain is built with acutBuildList or
// acutNewRb, and released as a whole with acutRelRb by whoever received it. Strings inside a
// record are allocated with malloc and freed with it.

struct ads_binary {
    short clen;
    char* buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring;
    std::int64_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnInt64;
    ads_binary rbinary;
};

struct resbuf {
    resbuf* rbnext;
    short restype;  // an RT* type code or a group code
    ads_u_val resval;
};

// A new record of a type, zeroed, not linked; null when out of memory.
resbuf* acutNewRb(int type);
// Releases a chain and the strings and binary chunks inside it.
int acutRelRb(resbuf* chain);
// Builds a chain from (type, value) pairs ending with 0 or RTNONE (so group 0 is given as RTDXF0).
// Types are RT* codes or group codes; the value kind of a group code follows its range (text,
// point, real, integer, entity name). RTLB, RTLE, RTDOTE, RTNIL, RTT take no value. Returns null on
// a bad type.
resbuf* acutBuildList(int type, ...);
// A copy of a text, allocated like the host's strings.
ACHAR* acutNewString(const ACHAR* text);

// Owns a chain and releases it with acutRelRb.
struct ResbufDeleter {
    void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using AcResBufPtr = std::unique_ptr<resbuf, ResbufDeleter>;

// Point and name helpers of the host's C interface.
void acdbPointSet(const ads_point from, ads_point to);
void acdbNameSet(const ads_name from, ads_name to);
void acdbNameClear(ads_name name);
bool acdbNameNil(const ads_name name);
bool acdbNameEqual(const ads_name a, const ads_name b);
