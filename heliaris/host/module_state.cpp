#include "module_state.h"

#include "platform/cad/api/arx.h"

namespace heliaris::host {

ModuleState& moduleState() {
    static ModuleState state;  // one per loaded module, gone when the module is unloaded
    return state;
}

AcRx::AppRetCode handleMessage(CommandDispatch& dispatch, AcRx::AppMsgCode msg, void* appId) {
    ModuleState& state = moduleState();
    switch (msg) {
        case AcRx::kInitAppMsg:
            acrxDynamicLinker->unlockApplication(appId);
            acrxDynamicLinker->registerAppMDIAware(appId);
            acutPrintf("\n*** Heliaris geladen! ***\n");
            break;
        case AcRx::kUnloadAppMsg:
            // Nothing defined may point into the module once it is gone.
            dispatch.undefineAll();
            break;
        case AcRx::kLoadDwgMsg:
            dispatch.defineAll();
            break;
        case AcRx::kUnloadDwgMsg:
            dispatch.undefineAll();
            break;
        case AcRx::kInvkSubrMsg:
            state.resourceSwitch.recordInvocation();
            dispatch.invoke(acedGetFunCode());
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}

}  // namespace heliaris::host
