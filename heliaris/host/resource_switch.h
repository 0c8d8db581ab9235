#pragma once

#include "platform/ui/afx.h"

namespace heliaris::host {

// The module's own dialog resources and the resource handle that was current when a command was
// invoked. Before a handler shows a dialog it switches to the module's resources and afterwards
// back to the saved handle.
class ResourceSwitch {
  public:
    explicit ResourceSwitch(HINSTANCE moduleInstance) : module_(moduleInstance) {}

    // Remembers the handle current at the invocation of a command.
    void recordInvocation() { saved_ = AfxGetResourceHandle(); }
    void toModule() const { AfxSetResourceHandle(module_); }
    void toSaved() const { AfxSetResourceHandle(saved_); }

    HINSTANCE moduleInstance() const { return module_; }
    HINSTANCE savedHandle() const { return saved_; }

  private:
    HINSTANCE module_;
    HINSTANCE saved_ = nullptr;
};

// The module's resources for the lifetime of the object.
class ModuleResources {
  public:
    explicit ModuleResources(const ResourceSwitch& resources) : resources_(resources) {
        resources_.toModule();
    }
    ~ModuleResources() { resources_.toSaved(); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

  private:
    const ResourceSwitch& resources_;
};

}  // namespace heliaris::host
