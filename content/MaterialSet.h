#pragma once
// Materials that many templates of one kind of content name: made once per name, with a base colour, and kept
// as handles so that a world reset between builds (tests) makes them anew.
#include <map>
#include <string>

#include "content/Writer.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"

namespace content {

class MaterialSet {
public:
    // With a folder, each material is written there when it is made, so that any later template can name it.
    explicit MaterialSet(std::string folder = "") : folder_(std::move(folder)) {}

    engine::Material* Get(const std::string& name, engine::Color baseColor) {
        engine::Ref<engine::Material>& m = made_[name];
        if (!m) {
            m = engine::Ref<engine::Material>(engine::Material::New(name, "Lit"));
            m->SetColor("_BaseColor", baseColor);
            if (!folder_.empty() && !OutputRoot().empty()) WriteAsset(folder_ + "/" + name, m.get());
        }
        return m.get();
    }

    // Name to material, for writing them all at once.
    auto begin() { return made_.begin(); }
    auto end() { return made_.end(); }

private:
    std::string folder_;
    std::map<std::string, engine::Ref<engine::Material>> made_;
};

}  // namespace content
