#include "doc_command_map.h"

namespace heliaris::host {

std::string_view commandNameOf(std::string_view functionName) {
    const std::size_t colon = functionName.find(':');
    return colon == std::string_view::npos ? functionName : functionName.substr(colon + 1);
}

DocCommandMap::DocCommandMap() {
    acDocManagerPtr()->addReactor(this);
}

DocCommandMap::~DocCommandMap() {
    acDocManagerPtr()->removeReactor(this);
}

DocCommandRecord* DocCommandMap::current() {
    const AcApDocument* doc = acDocManagerPtr()->curDocument();
    if (!doc)
        return nullptr;
    std::unique_ptr<DocCommandRecord>& record = records_[doc];
    if (!record)
        record = std::make_unique<DocCommandRecord>();
    return record.get();
}

const DocCommandRecord* DocCommandMap::find(const AcApDocument* doc) const {
    const auto it = records_.find(doc);
    return it == records_.end() ? nullptr : it->second.get();
}

void DocCommandMap::setCurrentCommand(std::string_view functionName) {
    if (DocCommandRecord* record = current())
        record->commandName = std::string(commandNameOf(functionName));
}

std::string DocCommandMap::currentCommand() const {
    const DocCommandRecord* record = find(acDocManagerPtr()->curDocument());
    return record ? record->commandName : std::string();
}

void DocCommandMap::documentToBeDestroyed(AcApDocument* doc) {
    records_.erase(doc);
}

}  // namespace heliaris::host
