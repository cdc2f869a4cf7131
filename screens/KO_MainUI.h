#pragma once
// The start screen and level loader, on "GameCanvas/mainUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Material;
}
class LevelCharacter;

class KO_MainUI : public engine::Behaviour {
    RW_COMPONENT(KO_MainUI, engine::Behaviour)
    // The loaded level's root; effects, cached pieces and car copies are created under it and die with it.
    engine::Ref<engine::GameObject> levelObj;
    // The player's and the rival's runner of the loaded level (set by the level loader; none before).
    engine::Ref<LevelCharacter> levelPlayer;
    engine::Ref<LevelCharacter> levelAI;
    // The number of the loaded layout (1 to 126, or 501); every per-level table keys on it.
    int32_t currLocalLevelNum = 0;
    // The level number the player sees; set from the saved level counter at each activation.
    int32_t showLevelNum = 1;
    // The loaded level's finish platforms (the second only in levels that change scene).
    engine::Ref<engine::GameObject> endLeiTai_1;
    engine::Ref<engine::GameObject> endLeiTai_2;
    // Song index of the level: its dance music is "Prefabs/OtherRes/danceMusic_" + (value + 1).
    int32_t curLevelSongId = 0;
    int32_t curSkyBoxId = 0;
    // The level's ambient sound objects, collected by the loader.
    std::vector<engine::Ref<engine::GameObject>> otherLevelAudioSource;
    // The stands of the show-model scene; a screen showing a model there shows only its own stand.
    engine::Ref<engine::GameObject> showModelPars;
    // The remote switch "isDirectEndLevel": a won level skips the dance party.
    bool isDirectEndLevel = false;
    // The remote switch "isUseNiBaRen": the mud men stand on the track, else their alternatives do.
    bool isUseNiBaRen = true;
    // The remote switch "rightDoorColor": "green" colours the correct gates green, anything else blue; the gate
    // materials of both colours.
    std::string rightDoorColor = "green";
    engine::Ref<engine::Material> door_1_material_blue;
    engine::Ref<engine::Material> door_1_material_green;
    engine::Ref<engine::Material> door_2_material_blue;
    engine::Ref<engine::Material> door_2_material_green;
    // The remote switch "isOpenAdPoint_Level_5": which of the two ad-point variants stays.
    bool isOpenAdPoint_Level_5 = false;

    // The finish platform in use: the first when it is set and active, else the second, else none.
    engine::GameObject* CurLeiTai() const {
        if (endLeiTai_1 && endLeiTai_1->activeInHierarchy()) return endLeiTai_1.get();
        if (endLeiTai_2 && endLeiTai_2->activeInHierarchy()) return endLeiTai_2.get();
        return nullptr;
    }

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("levelObj", levelObj);
        v("currLocalLevelNum", currLocalLevelNum);
        v("showLevelNum", showLevelNum);
        v("endLeiTai_1", endLeiTai_1);
        v("endLeiTai_2", endLeiTai_2);
        v("curLevelSongId", curLevelSongId);
        v("curSkyBoxId", curSkyBoxId);
        v("otherLevelAudioSource", otherLevelAudioSource);
        v("showModelPars", showModelPars);
        // levelPlayer and levelAI are set at run time by the level loader; their type belongs to the runner.
    }
};
