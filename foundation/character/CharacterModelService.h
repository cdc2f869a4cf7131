#pragma once
// The character model service: builds the girl's model for a role, dresses it from named outfit states, plays
// her animations while re-posing the skirt and cloak rigs, carries the last won look into the next level, puts
// effects on her, and resets cars, animals and pet mounts to their views. Every operation is static and works
// on the model and vehicle templates by the node names documented in docs/character.md.
//
// The game calls these as ProjectCommonFun::X: ProjectCommonFun derives from this class.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Material;
}

// The role a girl's model is built for. Only the default-clothes role differs: the three others build the full
// model with animator, rigs, tears anchor and layer 12.
enum class LoadCharacterType {
    OnlyHasDefaultClother = 0,
    LevelPlayerMode = 1,
    LevelAiMode = 2,
    LevelTargetMode = 3,
};

// The outfit slots: one group per slot below the model's "Render" node, in the model's order.
enum class CharaModeSlot { downClothing, Hair, Face, Shoe, upClothing, hat, wings, EyeShadow, glasses, mask, HeadCover };
// The slot's group below the model root ("Render/Eye shadow").
constexpr const char* CharaModeSlotPath(CharaModeSlot slot) {
    switch (slot) {
        case CharaModeSlot::downClothing: return "Render/downClothing";
        case CharaModeSlot::Hair: return "Render/Hair";
        case CharaModeSlot::Face: return "Render/Face";
        case CharaModeSlot::Shoe: return "Render/Shoe";
        case CharaModeSlot::upClothing: return "Render/upClothing";
        case CharaModeSlot::hat: return "Render/hat";
        case CharaModeSlot::wings: return "Render/wings";
        case CharaModeSlot::EyeShadow: return "Render/Eye shadow";
        case CharaModeSlot::glasses: return "Render/glasses";
        case CharaModeSlot::mask: return "Render/mask";
        case CharaModeSlot::HeadCover: return "Render/Head cover";
    }
    return "";
}

// The rigs the full model carries on bone nodes: the long skirt, the tails and the cloak.
enum class CharaModeAttachment { longSkirt, OtherDownBodys, cloak };
// The rig's instance below the model root.
constexpr const char* CharaModeAttachmentPath(CharaModeAttachment rig) {
    switch (rig) {
        case CharaModeAttachment::longSkirt: return "nodes/downBody/longSkirt(Clone)";
        case CharaModeAttachment::OtherDownBodys: return "nodes/downBody/OtherDownBodys(Clone)";
        case CharaModeAttachment::cloak: return "nodes/downBody/upBody1/upBody2/cloak(Clone)";
    }
    return "";
}

class CharacterModelService {
public:
    using GameObject = engine::GameObject;

    // ---- model build and outfit slots ----

    // Builds a model under charaModePar. The default-clothes role answers [model]; the others answer exactly
    // [model, tears anchor, long-skirt rig, tails rig, cloak rig].
    static std::vector<GameObject*> LoadCharaModeAndInit(GameObject* charaModePar, LoadCharacterType loadCharacterType);

    // ---- outfit presets ----

    // Dresses a full model in the named look. Every state first empties mask, head cover, eye shadow, glasses
    // and cloak, switches the long skirt and tails off, shows the face and (unless isStayBodyState) resets the
    // upper body to scale 1; a state outside the preset table does only that.
    static void SetCharacterModeView(GameObject* charaMode, const std::string& state, bool isStayBodyState);

    // ---- animation and rig poses ----

    // Plays aniName on the animator layer; unless isOnlyHasDefaultClothesPlayer, re-poses the long-skirt and
    // cloak rigs for the body proportions and the kind of animation and sets the model's height.
    static void CharacterPlayeAni(GameObject* characterMode, const std::string& aniName, int layer,
                                  bool isOnlyHasDefaultClothesPlayer);
    // True when the model shows a shoe that is not one of the flat shoes.
    static bool CanPlayGaoGenXieSound(GameObject* charactorMode);
    // Stops the footsteps of the runner the model belongs to when its shoes no longer click.
    static void CheckIsStopGaoGenJiaoBuSheng(GameObject* charactorMode);

    // ---- carried-over look and outfit effects ----

    // Copies the kept won look onto a full model and records on the level's player runner whether she starts
    // in the long skirt or the tails; without a kept look nothing happens.
    static void SetCharacterPlayerStarLevelView(GameObject* charaMode);
    // "xianHuaTx" (flowers) or "chouYouTx" (bad smell) on the model; each removes the other kind.
    static void ShowCharacterTx(GameObject* charactorMode, const std::string& txType);
    // The effect of that kind last shown on this model (null when none or destroyed).
    static GameObject* GetCharacterTx(GameObject* charactorMode, const std::string& txType);

    // ---- cars ----

    // The car id of a car object or template name: the second "_" part as an integer, 0 when it does not parse.
    static int32_t GetCarId(const std::string& carName);
    // Keeps one inactive copy of the garage version of each car id under the level object.
    static void AddOriginCarMode(const std::string& carName, std::map<int32_t, engine::Ref<GameObject>>& originCarModeDict);
    static bool CarModeIsMoto(GameObject* carMode);
    // The anchor on the strut targetGang that fits a wheel of the given world scale on a body of the given scale.
    static GameObject* FoundTargetLunZiPoint(GameObject* carMode, GameObject* lunZi, GameObject* targetGang,
                                             float targetLunZiWorldScale, float carScale);
    // str "default" with useScene "level" or "house".
    static void SetCarView(GameObject* carMode, const std::string& str, const std::string& useScene);
    // Tints newMaterial in place by the colour table and answers it.
    static engine::Material* setCarMaterlColor(GameObject* carMode, engine::Material* newMaterial, int32_t currCarColor);
    // Paints body and door with tinted copies of their materials.
    static void SetCarColor(GameObject* carMode, int32_t colorId);
    // The colour table: false for ids that leave a material as it is.
    static bool TryGetCarColor(int32_t colorId, engine::Color32& color);

    // ---- animals and pet mounts ----

    static void SetWuGuiView(GameObject* wuGui, const std::string& str);
    static void SetBirdView(GameObject* bird, const std::string& str);
    static void SetXueRenView(GameObject* xueRen, const std::string& str, bool isLevelUse);
    // "default_level_use" or "default_house_use".
    static void SetChongWuZuoQiView(GameObject* chongWuZuoQi, const std::string& type);

    // ---- panels ----

    static void Adjust_UI_UpPanel(GameObject* upUIPanel);
    static void Adjust_UI_DownPanel(GameObject* downUIPanel);
    static void Adjust_UIPanel_LocalPosY(GameObject* uiPanel, float localPosY_1920, float localPosY_2400);
    // The panel's local y on the line through (1.777, localPosY_1920) and (2.222, localPosY_2400) at the
    // global root's screen ratio.
    static float GetUIPanelTargetLocalPosY(float localPosY_1920, float localPosY_2400);
};
