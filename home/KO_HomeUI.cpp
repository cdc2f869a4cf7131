/*
 * Opens the home and fills it from the saved state. OnEnable drives the set-up: it prepares sky,
 * lights, arrows and hint, builds the girl and the house if they are not there yet, runs InitScene
 * once a house exists, then calls SetUI, SetScene and ShowAds. SetScene reaches flags, fields and
 * ownership through tables of member pointers, so the animals and mounts share their loading code,
 * and hands new wins to PlayReveal, whose delayed steps go into allTweens. Update keeps the two
 * arrows turned, and Btn_Back ends the visit by reloading the scene.
 */
#include "home/KO_HomeUI.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "home/HomeAssets.h"
#include "home/HomeCommon.h"
#include "home/KO_House.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"

using namespace engine;
using namespace homecommon;

namespace {

constexpr const char* kStep = "the home";

// What a home thing's reveal saves when its model shows again: nothing (turtle, bird) or its ownership.
using OwnSetter = void (KO_SavaManager::*)(int32_t) const;
using OwnGetter = int32_t (KO_SavaManager::*)() const;

// The animals and mounts of the home, in placement order after the garage: the snowman, then the six mounts.
struct HomeThing {
    const char* child;  // the asset under "House/houseChongWuPrefabs/" and the house child under "checkPoints"
    const char* model;  // its model child
    Ref<GameObject> KO_HomeUI::*field;
    bool KO_HomeUI::*flag;
    // The getter and the setter are overloads of one name, so the table rows repeat it; the types
    // of these two members select which overload each pointer takes.
    OwnGetter owned;
    OwnSetter own;
};

constexpr HomeThing kTurtle{"wuGui", "wuGui", &KO_HomeUI::wuGui, &KO_HomeUI::isAutoShow_wuGui,
                            &KO_SavaManager::hasGet_wuGui, &KO_SavaManager::hasGet_wuGui};
constexpr HomeThing kBird{"xiaoNiao", "Bird", &KO_HomeUI::xiaoNiao, &KO_HomeUI::isAutoShow_xiaoNiao,
                          &KO_SavaManager::hasGet_xiaoNiao, &KO_SavaManager::hasGet_xiaoNiao};
constexpr HomeThing kSnowman{"xueRen", "Snowman", &KO_HomeUI::xueRen, &KO_HomeUI::isAutoShow_XunRen,
                             &KO_SavaManager::hasGet_xueRen, &KO_SavaManager::hasGet_xueRen};
constexpr HomeThing kMounts[] = {
    {"huiLu", "chongWuZuoQi_1_huiLu", &KO_HomeUI::huiLu, &KO_HomeUI::isAutoShow_HuiLu,
     &KO_SavaManager::hasGet_chongWuZuoQi_1_huiLu, &KO_SavaManager::hasGet_chongWuZuoQi_1_huiLu},
    {"konLong", "chongWuZuoQi_2_konLong", &KO_HomeUI::konLong, &KO_HomeUI::isAutoShow_kongLong,
     &KO_SavaManager::hasGet_chongWuZuoQi_2_konLong, &KO_SavaManager::hasGet_chongWuZuoQi_2_konLong},
    {"lang", "chongWuZuoQi_3_lang", &KO_HomeUI::lang, &KO_HomeUI::isAutoShow_lang,
     &KO_SavaManager::hasGet_chongWuZuoQi_3_lang, &KO_SavaManager::hasGet_chongWuZuoQi_3_lang},
    {"niu", "chongWuZuoQi_4_niu", &KO_HomeUI::niu, &KO_HomeUI::isAutoShow_niu,
     &KO_SavaManager::hasGet_chongWuZuoQi_4_niu, &KO_SavaManager::hasGet_chongWuZuoQi_4_niu},
    {"ma", "chongWuZuoQi_5_ma", &KO_HomeUI::ma, &KO_HomeUI::isAutoShow_ma, &KO_SavaManager::hasGet_chongWuZuoQi_5_ma,
     &KO_SavaManager::hasGet_chongWuZuoQi_5_ma},
    {"luoTuo", "chongWuZuoQi_6_luoTuo", &KO_HomeUI::luoTuo, &KO_HomeUI::isAutoShow_luoTuo,
     &KO_SavaManager::hasGet_chongWuZuoQi_6_luoTuo, &KO_SavaManager::hasGet_chongWuZuoQi_6_luoTuo},
};

// The collection pets shown at each collection stage.
const char* const kCollectionPets[] = {"chongWu_1", "chongWu_2"};

// An instance of "House/houseChongWuPrefabs/" + name under parent, named as the asset.
GameObject* InstanceHouseAsset(const std::string& name, GameObject* parent) {
    GameObject* asset =
        MyTool::LoadRes<GameObject>(homeassets::kHouseAnimalFolder + name, AssestBundleManager::house_bundle.get());
    // A missing asset or parent yields null, and nothing is created.
    if (!asset || !parent) return nullptr;
    GameObject* go = Instantiate(asset, parent->transform(), false);
    // The name matters: SetScene finds its things again by asset name, both to bind them and to
    // avoid loading them twice.
    go->name = asset->name;
    return go;
}

}  // namespace

void KO_HomeUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("playerModePar", playerModePar);
    v("houseModePar", houseModePar);
    v("house", house);
    v("kO_House", kO_House);
    v("hasLoadRes", hasLoadRes);
    v("canCheckFreeMoney", canCheckFreeMoney);
    v("canCheckUpdateShaYu", canCheckUpdateShaYu);
    v("charaMode", charaMode);
    v("hasInit", hasInit);
    v("quanAudio", quanAudio);
    v("furnitures", furnitures);
    v("buTouMing_oldWall_material_1", buTouMing_oldWall_material_1);
    v("buTouMing_newWall_material_1", buTouMing_newWall_material_1);
    v("touMing_oldWall_material_1", touMing_oldWall_material_1);
    v("touMing_newWall_material_1", touMing_newWall_material_1);
    v("isAutoShowGetNewCar", isAutoShowGetNewCar);
    v("isAutoShowGetNewCar_level_8_10", isAutoShowGetNewCar_level_8_10);
    v("newCarId", newCarId);
    v("isAutoShow_xiaoNiao", isAutoShow_xiaoNiao);
    v("isAutoShow_wuGui", isAutoShow_wuGui);
    v("isAutoShow_XunRen", isAutoShow_XunRen);
    v("isAutoShow_HuiLu", isAutoShow_HuiLu);
    v("isAutoShow_kongLong", isAutoShow_kongLong);
    v("isAutoShow_lang", isAutoShow_lang);
    v("isAutoShow_niu", isAutoShow_niu);
    v("isAutoShow_ma", isAutoShow_ma);
    v("isAutoShow_luoTuo", isAutoShow_luoTuo);
    v("yaoGaoPanel", yaoGaoPanel);
    v("yaoGaoPanel_node", yaoGaoPanel_node);
    v("canControlPlayer", canControlPlayer);
    v("tipPanel", tipPanel);
    v("wuGui", wuGui);
    v("xiaoNiao", xiaoNiao);
    v("xueRen", xueRen);
    v("huiLu", huiLu);
    v("konLong", konLong);
    v("lang", lang);
    v("niu", niu);
    v("ma", ma);
    v("luoTuo", luoTuo);
    v("canClickBtnBack", canClickBtnBack);
    v("houseDir_scene", houseDir_scene);
    v("cheKuDir_scene", cheKuDir_scene);
    v("houseDir_ui", houseDir_ui);
    v("houseDir_ui_icon", houseDir_ui_icon);
    v("cheKuDir_ui", cheKuDir_ui);
    v("cheKuDir_ui_icon", cheKuDir_ui_icon);
    v("otherfurniture_shaYu_birth_9_5000", otherfurniture_shaYu_birth_9_5000);
}

void KO_HomeUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_HomeUI::OnEnable() {
    // The home shows what the saved state owns.
    if (!ProjectStart::Has(kStep, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    if (auto* sky = ProjectCommonFun::LoadOtherRes<Material>(homeassets::kSkyBox)) RenderSettings::skybox = sky;

    // The girl starts in the house: the arrow points to the garage.
    Show(houseDir_ui, false);
    Show(houseDir_ui_icon, false);
    Show(cheKuDir_ui, true);
    Show(cheKuDir_ui_icon, true);
    // The hint shows while the saved value is still 0; the first touch of the joystick saves 1.
    Show(tipPanel, Save()->hasTipHouseTip() == 0);
    MyTool::ShowObjTargetChildObj(GameObject::Find("Lights"), "houseLight");
    if (Camera* cam = Camera::main()) cam->fieldOfView(60);

    // The handle outlives a switch-off of the screen, so a later activation reuses the girl
    // instead of building a second one.
    if (!charaMode) {
        std::vector<GameObject*> built =
            ProjectCommonFun::LoadCharaModeAndInit(playerModePar.get(), LoadCharacterType::OnlyHasDefaultClother);
        if (!built.empty() && built[0]) {
            charaMode = built[0];
            if (auto* animator = charaMode->GetComponent<Animator>())
                animator->runtimeAnimatorController(
                    ProjectCommonFun::LoadOtherRes<AnimatorController>(homeassets::kCharacterController));
            charaMode->AddComponent<AudioListener>();
        }
    }
    // The home is heard from the girl.
    if (charaMode)
        if (auto* listener = charaMode->GetComponent<AudioListener>()) listener->enabled(true);
    // The audio manager's listener goes off as the girl's goes on, so the two do not listen at the
    // same time.
    if (root->audioManager)
        if (auto* listener = root->audioManager->GetComponent<AudioListener>()) listener->enabled(false);

    // The flag is set only after the asset was found, so a failed load is tried again at the next
    // activation. The points and the ring sound are looked up here because they are children of
    // the new instance.
    if (!hasLoadRes) {
        GameObject* asset = MyTool::LoadRes<GameObject>(homeassets::kHouse, AssestBundleManager::house_bundle.get());
        if (asset) {
            house = Instantiate(asset, houseModePar ? houseModePar->transform() : nullptr, false);
            kO_House = house->GetComponent<KO_House>();
            houseDir_scene = Child(house.get(), "Dirs/housePoint");
            cheKuDir_scene = Child(house.get(), "Dirs/cheKuPoint");
            if (GameObject* audio = Child(house.get(), "quanAudios")) quanAudio = audio->GetComponent<AudioSource>();
            hasLoadRes = true;
        }
    }
    // Waits for the house, not just for the first activation: if loading failed, hasInit stays
    // false and the set-up can still happen later.
    if (!hasInit && house) {
        hasInit = true;
        InitScene();
    }
    // The home character lives in the home scene: it starts now that the model exists.
    Show(root->homeScene, true);
    SetUI();
    // Repeated at each activation; things already loaded are recognised and not created again.
    SetScene();
    ShowAds();
    ProjectCommonFun::HideLoadingUI();
}

void KO_HomeUI::SetUI() {
    // Refreshed as coins are paid: what the home lacks was logged when it opened.
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->saveManager) return;
    if (coinText) coinText->text(std::to_string(Save()->CurrMoney()));
}

void KO_HomeUI::Update() {
    // Until the girl exists there is no position to measure a direction from.
    if (!charaMode) return;
    Vector3 from = charaMode->transform()->position();
    auto turn = [from](const Ref<GameObject>& arrow, const Ref<GameObject>& point) {
        if (!arrow || !point) return;
        // A direction in world space; the height difference is left out of the angle below, which
        // uses x and z alone.
        Vector3 d = (point->transform()->position() - from).normalized();
        // Ground x and z become the arrow's screen angle, with 57.29578 turning radians into
        // degrees. A point straight along +z gives atan2(1, 0), which is 90 degrees.
        float angle = std::atan2(d.z, d.x) * 57.29578f;
        // atan2 answers between -180 and 180; this moves the negative half up, so a point toward
        // +x and -z in equal parts gives -45 and then 315.
        if (angle < 0) angle += 360;
        arrow->transform()->localEulerAngles({0, 0, angle});
    };
    turn(houseDir_ui, houseDir_scene);
    turn(cheKuDir_ui, cheKuDir_scene);
}

// ---- scene placement ----

void KO_HomeUI::SetScene() {
    KO_SavaManager* save = Save();
    // Null without a house; the look-ups and loads below then find no parent and place nothing.
    GameObject* checkPoints = Child(house.get(), "checkPoints");

    // Collection pets by the collection stage.
    if (GameObject* pets = Child(checkPoints, "shouJiPinChongWus")) {
        int32_t stage = save->ShouJiPinJinDu();
        // At stage 0 the whole group is hidden, so its children need no handling.
        if (stage <= 0) {
            pets->SetActive(false);
        } else {
            std::vector<std::string> shown;
            // Stage 1 shows chongWu_1, stage 2 shows both, and the second bound keeps higher
            // stages inside the two-entry table.
            for (int32_t i = 0; i < stage && i < 2; ++i) {
                // A pet already under the group is kept, so calling SetScene again adds no
                // duplicate.
                if (!Child(pets, kCollectionPets[i])) InstanceHouseAsset(kCollectionPets[i], pets);
                shown.push_back(kCollectionPets[i]);
            }
            MyTool::ShowObjTargetChildObjs(pets, shown);
        }
    }

    // Loads a thing once and binds its field to the house child; answers the bound object (null when missing).
    auto load = [this, checkPoints](const HomeThing& thing) -> GameObject* {
        Ref<GameObject>& field = this->*thing.field;
        // A filled field means the thing was bound by an earlier call.
        if (!field) {
            InstanceHouseAsset(thing.child, checkPoints);
            // Bound by name under checkPoints rather than from the new instance, so a failed load
            // leaves the field empty unless the house already has a child of that name.
            field = Child(checkPoints, thing.child);
        }
        return field.get();
    };

    // Turtle and bird: only when owned.
    for (const HomeThing* pet : {&kTurtle, &kBird}) {
        // One that is not owned is skipped before its flag is read, so a pending flag stays set.
        if ((save->*pet->owned)() != 1) continue;
        GameObject* thing = load(*pet);
        GameObject* model = Child(thing, pet->model);
        if (this->*pet->flag) {
            // Cleared before the objects are checked, so the reveal is used up even when the thing
            // or its model is missing.
            this->*pet->flag = false;
            // No setter is passed: ownership was already found to be 1 above.
            if (thing && model) PlayReveal(thing, model, nullptr);
        } else if (thing) {
            thing->SetActive(true);
            if (model) model->SetActive(true);
            // Outside a reveal the smoke child must be off, or it would show beside the resting
            // animal.
            if (GameObject* smoke = Child(thing, "tx_smoke")) smoke->SetActive(false);
        }
    }

    SetCheKu();
    // Opening the home is enough to clear this flag, since no reveal depends on it.
    isAutoShowGetNewCar_level_8_10 = false;

    // The snowman, then the mounts: each when flagged or owned; the object shows exactly when owned.
    auto placeFlaggedOrOwned = [&](const HomeThing& thing, bool isMount) {
        bool flagged = this->*thing.flag;
        // A flagged thing goes on even when it is not yet owned, because its reveal is what saves
        // the ownership. With neither flag nor ownership nothing is loaded.
        if (!flagged && (save->*thing.owned)() != 1) return;
        GameObject* object = load(thing);
        GameObject* model = Child(object, thing.model);
        if (isMount && model) ProjectCommonFun::SetChongWuZuoQiView(model, "default_house_use");
        // Sets the resting state from the save. For a flagged thing that is not owned this hides
        // it, and the reveal below switches it on again.
        if (object) object->SetActive((save->*thing.owned)() == 1);
        if (!flagged) return;
        this->*thing.flag = false;
        // A mount hides just its "body" child during the smoke, so the model around it stays
        // active; the snowman hides its whole model.
        GameObject* part = isMount ? Child(model, "body") : model;
        // With a part missing there is no reveal; the flag is already cleared and the object keeps
        // the state set above.
        if (!object || !part) return;
        object->SetActive(true);
        // The part cannot appear while its model is inactive, so the model is switched on first.
        if (model) model->SetActive(true);
        PlayReveal(object, part, thing.own);
    };
    placeFlaggedOrOwned(kSnowman, false);
    for (const HomeThing& mount : kMounts) placeFlaggedOrOwned(mount, true);
}

void KO_HomeUI::PlayReveal(GameObject* thing, GameObject* part, OwnSetter own) {
    // Held as a handle because the action two seconds later may find the object destroyed. A thing
    // without a smoke child still gets its sound and its delayed return.
    Ref<GameObject> smoke = Child(thing, "tx_smoke");
    if (smoke) {
        smoke->SetActive(true);
        if (auto* particles = smoke->GetComponent<ParticleSystem>()) particles->Play();
    }
    part->SetActive(false);
    PlayOtherClip(homeassets::kLieKaiClip);
    Ref<GameObject> shown(part);
    MyTool::DelayToDo(
        [shown, own] {
            // The part may be gone after the delay; then neither the showing nor the saving takes
            // place.
            if (!shown) return;
            shown->SetActive(true);
            // A null setter skips the save look-up altogether, as for the turtle and the bird.
            if (KO_SavaManager* save = own ? ProjectStart::Get(&ProjectStart::saveManager, kStep) : nullptr)
                (save->*own)(1);
        },
        1, &allTweens);
    // One second after the part is back, so the smoke still covers its appearance before it goes.
    MyTool::DelayToDo([smoke] { Show(smoke, false); }, 2, &allTweens);
}

// ---- back and ads ----

void KO_HomeUI::Btn_Back() {
    if (!canClickBtnBack) return;
    // Blocks further presses during the delay. Nothing here sets it back, because the reload ends
    // this screen.
    canClickBtnBack = false;
    screens::Click();
    if (KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep)) save->hasTipHouseBackBtnTip(1);
    // In no list: the reload happens whatever else the home is doing, unless "Main" was left meanwhile.
    Ref<KO_HomeUI> self(this);
    MyTool::DelayToDo(
        [self] {
            if (self) ProjectCommonFun::ReloadScene();
        },
        0.2f);
}

void KO_HomeUI::ShowAds() {
    if (!VellUtils::openAd) return;
    // Builds one ad action per platform slot. Both lambdas copy the wechat flag, since they run
    // after the call that made them has returned.
    auto step = [](bool wechat) {
        return [wechat] {
            // The ads wait for the server initialisation event, so the config value is read when
            // the event's action runs and not when the home opens.
            VellUtils::registerServerInitEvent([wechat] {
                auto ads = VellUtils::adManager;
                // Tested inside the event action, when the manager is about to be used.
                if (!ads) return;
                ads->showBannerAd(3);
                if (wechat)
                    for (int32_t location : {10, 11}) {
                        VellAdParame parame;
                        parame.location = location;
                        ads->showCustomAd(parame);
                    }
                // The default is "false" and the comparison is exact, so an absent setting or a
                // text other than "true" shows no interstitial.
                if (VellUtils::getConfigStrValue("isShowIntersititial_houseUI", "false") == "true")
                    ads->showIntersititialAd(0);
            });
        };
    };
    // The third slot alone asks for the two custom ads at locations 10 and 11; the last slot has
    // no action.
    MyGameManager::RunFun_EachPlatform(step(false), step(false), step(true), step(false), nullptr);
}
