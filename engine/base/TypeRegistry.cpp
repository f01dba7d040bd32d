/*
 * Answers look-ups in the catalogue of component types by name or by C++ type, and guards what
 * goes into it. TypeRegistry::add builds a TypeInfo and hands it to insert, which takes ownership
 * and indexes it in both maps; a repeated type goes to again instead.
 */
#include "engine/base/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vellorin {

nlohmann::json FieldInfo::encoded(const Component& component) const {
    nlohmann::json out;
    encode(component, out);
    return out;
}

// The pointer refers into the vector, so it holds only until another field is appended. If a name
// was described twice, the first entry wins.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

const OpInfo* TypeInfo::op(std::string_view opName) const {
    auto it = std::find_if(ops.begin(), ops.end(), [&](const OpInfo& o) { return o.name == opName; });
    return it == ops.end() ? nullptr : &*it;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

std::string TypeRegistry::plainName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : type.name();
    const auto lastScope = name.rfind("::");
    // "vellorin::Door" becomes "Door"; the 2 skips the colons.
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::again(const TypeInfo& existing, std::string_view name) const {
    if (existing.name != name)
        throw std::logic_error("component type \"" + existing.name + "\" registered again as \"" + std::string(name) +
                               "\"");
    return existing;
}

const TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Checked before anything is stored, so a throw leaves the registry unchanged.
    if (byName_.count(info->name))
        throw std::logic_error("component type name \"" + info->name + "\" is taken by another type");
    // The maps hold raw pointers; these survive growth of types_ because each TypeInfo has its own
    // heap allocation.
    const TypeInfo* stored = info.get();
    byName_.emplace(stored->name, stored);
    byType_.emplace(stored->type, stored);
    types_.push_back(std::move(info));
    return *stored;
}

} // namespace vellorin
