/*
 * Looks up a registered type name to build a component or fill its fields; an unknown name makes
 * Create return nullptr and Read do nothing.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = entries_.find(typeName);
    if (it == entries_.end()) return nullptr;
    return it->second.factory();
}

void ComponentRegistry::Read(const std::string& typeName, Component& c, FieldReader& fields) const {
    auto it = entries_.find(typeName);
    if (it != entries_.end()) it->second.reader(c, fields);
}

// Names come out sorted, because entries_ is a std::map.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (auto& [k, v] : entries_) names.push_back(k);
    return names;
}

}  // namespace engine
