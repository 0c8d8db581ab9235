#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cad/api/acdocman.h"

namespace heliaris::host {

// What the module remembers of one open drawing: the command that runs in it.
class DocCommandRecord {
  public:
    virtual ~DocCommandRecord() = default;
    std::string commandName;  // without the "C:" prefix
};

// The records of the open drawings. The map hears from the host's document manager while it
// lives and drops the record of a drawing that is closed.
class DocCommandMap : public AcApDocManagerReactor {
  public:
    DocCommandMap();
    ~DocCommandMap() override;
    DocCommandMap(const DocCommandMap&) = delete;
    DocCommandMap& operator=(const DocCommandMap&) = delete;

    // The record of the current drawing, made empty on first access; null without a drawing.
    DocCommandRecord* current();
    const DocCommandRecord* find(const AcApDocument* doc) const;
    std::size_t size() const { return records_.size(); }

    // Stores a function name, everything up to and including its first ':' removed, as the
    // command of the current drawing.
    void setCurrentCommand(std::string_view functionName);
    // The command of the current drawing; empty without one.
    std::string currentCommand() const;

    void documentToBeDestroyed(AcApDocument* doc) override;

  private:
    std::map<const AcApDocument*, std::unique_ptr<DocCommandRecord>> records_;
};

// The name of a function without its prefix: "C:Qent_Solbil" gives "Qent_Solbil".
std::string_view commandNameOf(std::string_view functionName);

}  // namespace heliaris::host
