#pragma once
// Lazy outfit pieces. Every piece of the girl's model is a placeholder with this component: the first time the
// piece becomes active it takes its mesh and materials from "Prefabs/PlayerModeRes/" + its name, through a
// cache of source instances shared by every model of the loaded level.
#include <map>
#include <string>

#include "engine/core/Core.h"

class AutoLoadCharaModeRes : public engine::Behaviour {
    RW_COMPONENT(AutoLoadCharaModeRes, engine::Behaviour)
    AutoLoadCharaModeRes() = default;
    // A copy of a loaded piece (the kept won look) already carries the mesh and materials: it does not load again.
    AutoLoadCharaModeRes(const AutoLoadCharaModeRes& other) = default;

    // True once this piece has taken its resource.
    bool loaded() const { return loaded_; }
    // The resource key of a piece: its name, except "downClothing_11" under the long skirt ("downClothing_11_2").
    static std::string ResKey(engine::GameObject* piece);

protected:
    void Awake() override;

private:
    void Load();
    bool loaded_ = false;
};

// The piece-resource cache of one loaded level: resource key to an inactive instance of the piece resource.
// It sits on the level object, so it and its instances (children of the level object) die with the level.
class CharaModeResCache : public engine::Component {
    RW_COMPONENT(CharaModeResCache, engine::Component)
    std::map<std::string, engine::Ref<engine::GameObject>> charaModeResDict;

    // The cache of a level object, made on first use.
    static CharaModeResCache* Of(engine::GameObject* levelObj);
};
