#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

// A non-scene object loaded from content (material, clip, texture, controller...). Assets declare their
// fields once, like components, so one loader builds any asset type from its data file.
class Asset : public Object {
public:
    static constexpr const char* TypeName = "Asset";
    const char* GetTypeName() const override { return TypeName; }
    virtual void VisitFields(FieldVisitor&) {}
    // Called once the fields are set by a loader.
    virtual void OnLoaded() {}
    virtual std::unique_ptr<Asset> CloneAsset() const = 0;
};

class AssetTypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Asset>()>;
    template <class T>
    static void Add() {
        factories()[T::TypeName] = [] { return std::unique_ptr<Asset>(new T()); };
    }
    static std::unique_ptr<Asset> Create(const std::string& typeName) {
        auto it = factories().find(typeName);
        return it == factories().end() ? nullptr : it->second();
    }
    static bool Has(const std::string& typeName) { return factories().count(typeName) != 0; }

private:
    static std::map<std::string, Factory>& factories() {
        static std::map<std::string, Factory> f;
        return f;
    }
};

}  // namespace engine

#define RW_ASSET(T, Base)                                                                    \
public:                                                                                      \
    using Super = Base;                                                                      \
    static constexpr const char* TypeName = #T;                                              \
    const char* GetTypeName() const override { return #T; }                                  \
    std::unique_ptr<engine::Asset> CloneAsset() const override {                             \
        return std::unique_ptr<engine::Asset>(new T(*this));                                 \
    }
