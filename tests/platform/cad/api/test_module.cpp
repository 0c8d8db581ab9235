// A small module loaded by the tests as a shared library, the way the host loads a real one: it
// answers the host's messages, defines functions per drawing and drives the host API.
#include <string>

#include "platform/cad/api/arx.h"

namespace {

int gLoads = 0;      // kLoadDwgMsg received
int gUnloads = 0;    // kUnloadDwgMsg received
int gDestroyed = 0;  // documentToBeDestroyed heard

struct Reactor : AcApDocManagerReactor {
    Reactor() { acDocManagerPtr()->addReactor(this); }
    ~Reactor() override { acDocManagerPtr()->removeReactor(this); }
    void documentToBeDestroyed(AcApDocument*) override { ++gDestroyed; }
} gReactor;  // registered at load time, as a module's static objects are

const char* const kNames[] = {"C:HXPLINE", "hxecho", "hxcounts", "hxfail"};

void defineAll() {
    for (int i = 0; i < 4; ++i)
        if (acedDefun(kNames[i], i) != RTNORM)
            return;
}

void undefineAll() {
    for (int i = 0; i < 4; ++i)
        acedUndef(kNames[i], i);
}

AcRx::AppRetCode invoke() {
    switch (acedGetFunCode()) {
        case 0: {  // a closed polyline through the host command, on the current layer
            ads_point a = {0, 0, 0}, b = {4, 0, 0}, c = {4, 3, 0};
            const int rc = acedCommand(RTSTR, "_pline", RTPOINT, a, RTPOINT, b, RTPOINT, c, RTSTR,
                                       "_c", RTNONE);
            acutPrintf("\nHXPLINE: %d", rc);
            return AcRx::kRetOK;
        }
        case 1: {  // echoes its first text argument in upper case
            const resbuf* args = acedGetArgs();
            if (!args || args->restype != RTSTR)
                return AcRx::kRetError;
            std::string s = args->resval.rstring;
            for (char& ch : s)
                ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            acedRetStr(s.c_str());
            return AcRx::kRetOK;
        }
        case 2: {  // "loads unloads destroyed"
            const std::string s = std::to_string(gLoads) + " " + std::to_string(gUnloads) + " " +
                                  std::to_string(gDestroyed);
            acedRetStr(s.c_str());
            return AcRx::kRetOK;
        }
        default:
            return AcRx::kRetError;
    }
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
    switch (msg) {
        case AcRx::kInitAppMsg:
            acrxDynamicLinker->unlockApplication(appId);
            acrxDynamicLinker->registerAppMDIAware(appId);
            acutPrintf("\n*** Testmodul geladen ***\n");
            break;
        case AcRx::kLoadDwgMsg:
            ++gLoads;
            defineAll();
            break;
        case AcRx::kUnloadDwgMsg:
            ++gUnloads;
            undefineAll();
            break;
        case AcRx::kInvkSubrMsg:
            return invoke();
        default:
            break;
    }
    return AcRx::kRetOK;
}
