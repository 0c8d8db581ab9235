#pragma once

// The host's runtime: message codes a module's acrxEntryPoint receives and the dynamic linker.
namespace AcRx {

enum AppMsgCode {
    kNullMsg = -1,
    kInitAppMsg = 0,
    kUnloadAppMsg = 1,
    kLoadDwgMsg = 2,
    kUnloadDwgMsg = 3,
    kInvkSubrMsg = 4,
    kCfgMsg = 5,
    kEndMsg = 6,
    kQuitMsg = 7,
    kSaveMsg = 8,
    kDependencyMsg = 9,
    kNoDependencyMsg = 10,
    kOleUnloadAppMsg = 11,
    kPreQuitMsg = 12,
    kInitDialogMsg = 13,
    kEndDialogMsg = 14,
    kSuspendMsg = 15,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

// The function every module exports: the host sends it its messages with the module's
// application id.
extern "C" using AcRxEntryPointFunction = AcRx::AppRetCode(*)(AcRx::AppMsgCode msg, void* appId);

// The host's dynamic linker as modules see it.
class AcRxDynamicLinker {
  public:
    // Lets the module be unloaded on request; true for a loaded module.
    bool unlockApplication(void* appId) const;
    bool lockApplication(void* appId) const;
    bool isAppLocked(void* appId) const;
    // Declares that the module handles several open drawings.
    bool registerAppMDIAware(void* appId) const;
    bool isAppMDIAware(void* appId) const;
    // Loads a module by path and sends it its start messages; false when it cannot be loaded.
    bool loadModule(const char* path, bool printIt) const;
};

AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker acrxDynamicLinkerPtr()

// The system registry of runtime classes (modules only pass it on).
class AcRxDictionary;
AcRxDictionary* acrxSysRegistry();
// The version of the host interface the module was built against and the host offers.
int acrxGetApiVersion();
