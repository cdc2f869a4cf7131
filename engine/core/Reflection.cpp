/*
 * Keeps the name-keyed tables from which components are created and their methods called. Each
 * table is a function-local static, so it is built on first use and can be filled from other
 * files' static initialisers. Method lookup climbs from a type through its recorded bases.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"

namespace engine {

std::map<std::string, TypeRegistry::Factory>& TypeRegistry::factories() {
    static std::map<std::string, Factory> f;
    return f;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& typeName) {
    auto it = factories().find(typeName);
    return it == factories().end() ? nullptr : it->second();
}

namespace {
std::map<std::string, std::map<std::string, MethodRegistry::Method>>& methods() {
    static std::map<std::string, std::map<std::string, MethodRegistry::Method>> m;
    return m;
}
std::map<std::string, std::string>& bases() {
    static std::map<std::string, std::string> b;
    return b;
}
}  // namespace

void MethodRegistry::Add(const std::string& typeName, const std::string& method, Method fn) {
    methods()[typeName][method] = std::move(fn);
}
void MethodRegistry::AddBase(const std::string& typeName, const std::string& baseName) { bases()[typeName] = baseName; }

const MethodRegistry::Method* MethodRegistry::Find(const std::string& typeName, const std::string& method) {
    std::string t = typeName;
    // The nearest type wins: if B's base is A and both register Hit, B's is found. The cap of 16
    // types ends a walk round a cyclic base chain.
    for (int guard = 0; guard < 16 && !t.empty(); ++guard) {
        auto it = methods().find(t);
        if (it != methods().end()) {
            auto m = it->second.find(method);
            if (m != it->second.end()) return &m->second;
        }
        auto b = bases().find(t);
        if (b == bases().end()) break;
        t = b->second;
    }
    return nullptr;
}

}  // namespace engine
