#pragma once
// Component types by name, each with a factory and a field reader, so that templates and the level
// can create components with their editor values as data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"

namespace engine {

class FieldReader;

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Reader = std::function<void(Component&, FieldReader&)>;

    /// Registers T under `typeName`; `read` fills its fields from template data.
    template <typename T>
    void Register(const std::string& typeName, std::function<void(T&, FieldReader&)> read = nullptr) {
        entries_[typeName] = Entry{[] { return std::make_unique<T>(); },
                                   [read](Component& c, FieldReader& f) {
                                       if (read) read(static_cast<T&>(c), f);
                                   }};
    }
    bool Has(const std::string& typeName) const { return entries_.count(typeName) > 0; }
    /// A new component of that type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    /// Reads the fields of a component made by Create.
    void Read(const std::string& typeName, Component& c, FieldReader& fields) const;
    std::vector<std::string> TypeNames() const;

  private:
    struct Entry {
        Factory factory;
        Reader reader;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
