#pragma once
// The home screen, on "GameCanvas/homeUI": the house the girl walks around in, with furniture paid off coin by coin
// in payment rings, an aquarium, the animals and pet mounts won in levels and a garage of won cars. The start screen
// opens it; the only way out is Back, which reloads "Main". Its reveal flags are written by the result screen after
// a win and read by the start screen for its Home badge.
//
// The activation, the placement of animals and mounts and the arrows are in KO_HomeUI.cpp, the furniture, the
// rings and the sharks in KO_HomeUI_Rings.cpp, the garage in KO_HomeUI_Garage.cpp.
#include <cstdint>

#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

namespace engine {
class AudioSource;
class Collider;
class Material;
class Text;
}  // namespace engine
class HomeCharacter;
class KO_House;
class KO_SavaManager;

class KO_HomeUI : public engine::Behaviour {
    RW_COMPONENT(KO_HomeUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    // Top panel (placed by the screen ratio on creation), the coin panel (target of coin bursts) and its counter.
    Ref<GameObject> upUIPanel;
    Ref<GameObject> coinPanel;
    Ref<engine::Text> coinText;
    // The home character's "ModePar": the girl's model is built there.
    Ref<GameObject> playerModePar;
    Ref<GameObject> houseModePar;
    // The house model instance and its component.
    Ref<GameObject> house;
    Ref<KO_House> kO_House;
    bool hasLoadRes = false;
    // The free-coin ring may fill; the shark ring may charge.
    bool canCheckFreeMoney = true;
    bool canCheckUpdateShaYu = true;
    // The girl's model, built once.
    Ref<GameObject> charaMode;
    // Every delay and tween of the home, its rings and its sharks. The home never kills it: leaving the home reloads
    // "Main", and every pending action holds handles that read empty after that.
    OwnTweenList allTweens;
    bool hasInit = false;
    // The ring sound: the house child "quanAudios".
    Ref<engine::AudioSource> quanAudio;
    // The furniture group "checkPoints/furnitures".
    Ref<GameObject> furnitures;
    // The garage's side wall: opaque and see-through, old and new.
    Ref<engine::Material> buTouMing_oldWall_material_1;
    Ref<engine::Material> buTouMing_newWall_material_1;
    Ref<engine::Material> touMing_oldWall_material_1;
    Ref<engine::Material> touMing_newWall_material_1;

    // ---- reveal flags: won for the first time and not revealed yet ----
    bool isAutoShowGetNewCar = false;
    // A car garaged on shown level 8 or 10: the Home badge only, no reveal.
    bool isAutoShowGetNewCar_level_8_10 = false;
    // The car to reveal; -1 none.
    int32_t newCarId = -1;
    bool isAutoShow_xiaoNiao = false;
    bool isAutoShow_wuGui = false;
    bool isAutoShow_XunRen = false;
    bool isAutoShow_HuiLu = false;
    bool isAutoShow_kongLong = false;
    bool isAutoShow_lang = false;
    bool isAutoShow_niu = false;
    bool isAutoShow_ma = false;
    bool isAutoShow_luoTuo = false;

    // The joystick base and knob; the joystick is held.
    Ref<GameObject> yaoGaoPanel;
    Ref<GameObject> yaoGaoPanel_node;
    bool canControlPlayer = false;
    // The walking hint, shown until the joystick is first touched.
    Ref<GameObject> tipPanel;
    // The loaded animals and mounts under the house's "checkPoints".
    Ref<GameObject> wuGui;
    Ref<GameObject> xiaoNiao;
    Ref<GameObject> xueRen;
    Ref<GameObject> huiLu;
    Ref<GameObject> konLong;
    Ref<GameObject> lang;
    Ref<GameObject> niu;
    Ref<GameObject> ma;
    Ref<GameObject> luoTuo;
    bool canClickBtnBack = true;
    // The house's points "Dirs/housePoint" and "Dirs/cheKuPoint", and the arrows (and icons) toward them.
    Ref<GameObject> houseDir_scene;
    Ref<GameObject> cheKuDir_scene;
    Ref<GameObject> houseDir_ui;
    Ref<GameObject> houseDir_ui_icon;
    Ref<GameObject> cheKuDir_ui;
    Ref<GameObject> cheKuDir_ui_icon;
    // The shark ring.
    Ref<GameObject> otherfurniture_shaYu_birth_9_5000;

    void VisitFields(engine::FieldVisitor& v) override;

    // ---- the screen (KO_HomeUI.cpp) ----
    void Btn_Back();
    // The coin counter shows the saved coins.
    void SetUI();
    // Places the collection pets, the animals, the garage, the snowman and the mounts, with the reveal of anything
    // newly won.
    void SetScene();

    // ---- furniture, rings and sharks (KO_HomeUI_Rings.cpp) ----
    void InitScene();
    // The windows piece (the fourth child of the furniture group) is paid.
    bool HasBuyWindows();
    // Puts a shark into aquarium slot index: at once (isJustBirth), or with smoke and sound.
    void BitrhShaYu(int32_t index, bool isJustBirth);
    // The home character's contacts with a ring's "checkCollider" (its grandparent is the ring's root).
    void OnQuanEnter(HomeCharacter& character, engine::Collider* checkCollider);
    void OnQuanStay(HomeCharacter& character, engine::Collider* checkCollider);
    void OnQuanExit(HomeCharacter& character, engine::Collider* checkCollider);

    // ---- the garage (KO_HomeUI_Garage.cpp) ----
    // Fills the eleven parking places from the saved garage and reveals a newly won car.
    void SetCheKu();
    void LoadCarShi(GameObject* carMode);
    void SetCarCoor(GameObject* carMode);
    // The garage's side wall turns see-through while the girl is behind it.
    void OnSideWall(engine::Collider* trigger, bool entered);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The smoke reveal of an animal or mount: part hides for 1 s while the smoke plays; then it shows again and the
    // ownership setter (when given) saves ownership once more.
    void PlayReveal(GameObject* thing, GameObject* part, void (KO_SavaManager::*own)(int32_t) const);
    void ShowAds();
};
