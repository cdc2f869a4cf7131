// The level loader half of the start screen: the counter's layout, its template (built-in resource, test scene
// or level bundle), the copy under the level scene and its dressing.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace {

// A null root and a missing path both come back as null, so callers can nest these lookups and
// test only the final result.
GameObject* Child(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string LevelBundleName(int32_t layout) { return "levels_bundle_" + std::to_string(leveltables::LevelBundleOf(layout)); }

// Does nothing once the shared resources are set, which is why both loadRes and InitLevel can call
// it. A failed load leaves them unset, and the next call tries again.
void FillResOther() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || root->resOther) return;
    GameObject* res = MyTool::LoadRes<GameObject>("Prefabs/OtherRes", AssestBundleManager::prefab_bundle.get());
    if (res) root->resOther = res->GetComponent<KO_Res_Other>();
}

// Multiplies the local scale on all three axes.
void ChangeObjLocalScale(GameObject* obj, float factor) {
    obj->transform()->localScale(obj->transform()->localScale() * factor);
}

}  // namespace

// The root object is used here without a test because loadRes has already gone through
// ProjectStart for the save manager. The action can run before this method returns or long after
// it, and it must accept null.
void KO_MainUI::DownloadLevel(std::function<void(GameObject*)> action) {
    ProjectStart* root = ProjectStart::Instance.get();
    // The setter stores 1 for anything lower; an edited store reads the same way.
    int32_t n = leveltables::LayoutForCounter(root->saveManager->CuurrLevel(), MyGameManager::maxLevel);
    // Stored before the fetch, so lastLayoutNum() names the chosen layout even when its template
    // turns out to be missing.
    lastLayoutNum_ = n;
    const std::string resName = "Level_" + std::to_string(n);
    if (MyGameManager::loadAssestMode == LoadAssestMode::AssestBundle_Remote) {
        const std::string bundleName = LevelBundleName(n);
        // With the bundle already held, the action runs inside this call and the loading screen is
        // not opened.
        if (AssetBundle* slot = AssestBundleManager::GetTargetBundle(bundleName)) {
            action(AssestBundleManager::LoadAbRes<GameObject>(slot, resName));
            return;
        }
        AssestBundleManager* bundles = ProjectStart::Get(&ProjectStart::abManager, "the level's load");
        if (!bundles) {
            action(nullptr);
            return;
        }
        LoadingUI_game* loading = root->loadingUI_game.get();
        // Opens the loading screen when it is inactive or still has isPlayingAni set; a screen
        // that is already up without that flag is left alone.
        if (loading && (!loading->gameObject()->activeInHierarchy() || loading->isPlayingAni))
            ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, {});
        // Both names are captured by value because the callback may run after this method has
        // returned. The bundle is looked up again by name, since the slot was still empty above.
        bundles->LoadOtherBundle(bundleName, [bundleName, resName, action = std::move(action)] {
            action(AssestBundleManager::LoadAbRes<GameObject>(AssestBundleManager::GetTargetBundle(bundleName), resName));
        });
        return;
    }
    GameObject* levelRes = nullptr;
    // One layout number can be diverted to an object in the test scene. With the setting at 7,
    // layout 7 is looked up as "makeLevels/Level_7" while layout 8 still loads "Levels/Level_8".
    if (n == MyGameManager::test_directLoadUseSceneLevel)
        levelRes = Child(root->testScene.get(), "makeLevels/" + resName);
    else
        levelRes = MyTool::LoadRes<GameObject>("Levels/" + resName, nullptr);
    action(levelRes);
}

void KO_MainUI::loadRes(Action onFinish) {
    if (!ProjectStart::Get(&ProjectStart::saveManager, "the level's load")) return;
    // The template can arrive after this screen is gone, so the callback holds a Ref and tests it
    // before touching a field.
    Ref<KO_MainUI> self(this);
    // Must be set before DownloadLevel, which may call back at once; set afterwards, it would stay
    // true although the load had ended.
    loading_ = true;
    DownloadLevel([self, onFinish = std::move(onFinish)](GameObject* levelRes) {
        if (!self) return;
        self->loading_ = false;
        if (!levelRes) {
            // Nothing can be played: the curtain opens on the start screen, whose Play tries again.
            Debug::LogError("levelRes == null");
            ProjectCommonFun::HideLoadingUI();
            return;
        }
        // The level is dressed as the HUD's kind (a bundle can arrive after the screens went).
        if (!ProjectStart::Has("the level's load", &ProjectStart::gameUI)) return;
        FillResOther();
        self->curLevelSongId = MyTool::GetRandomIntNum(0, 4);
        // Emptied before the new copy is made, so tracks of the previous level are dropped while
        // those added from here on are kept.
        self->otherLevelAudioSource.clear();
        ProjectStart* root = ProjectStart::Instance.get();
        // Without a level scene the copy is made with no parent. The field has to be filled before
        // InitLevel, which reads the level from it and returns when it is none.
        self->levelObj = Instantiate(levelRes, root->levelScene ? root->levelScene->transform() : nullptr, false);
        self->InitLevel();
        if (onFinish) onFinish();
    });
}

// The steps depend on each other: the number read first selects the kind, and the kind decides the
// lights, the door scaling, the road lists and the view. The HUD is used without a test because
// loadRes has checked it.
void KO_MainUI::InitLevel() {
    ProjectStart* root = ProjectStart::Instance.get();
    GameObject* level = levelObj.get();
    if (!level) return;

    // 1. The layout's own number.
    currLocalLevelNum = 0;
    // The number was reset to 0 just above, so a level without this node, or with an empty one,
    // does not inherit the previous level's number.
    GameObject* numNode = Child(level, "localLevelNum");
    if (numNode && numNode->transform()->childCount() > 0)
        StringConversion::TryParseInt(numNode->transform()->GetChild(0)->gameObject()->name, currLocalLevelNum);

    // 2-4. Lights off, music down, the level heard from the player's runner.
    ProjectStart::CloseCarLight();
    KO_AudioManager* audio = root->audioManager.get();
    if (audio && audio->gameBgmAudioSource) audio->gameBgmAudioSource->volume(0.1f);
    // The manager's listener goes off before the runner's goes on, so this code does not leave the
    // two enabled together.
    if (audio)
        if (auto* listener = audio->GetComponent<AudioListener>()) listener->enabled(false);
    GameObject* player = Child(level, "playerSum/player");
    if (player)
        if (auto* listener = player->GetComponent<AudioListener>()) listener->enabled(true);

    // 5. The kind; an unlisted number keeps the previous one.
    KO_GameUI* hud = root->gameUI.get();
    if (auto type = leveltables::LevelTypeOf(currLocalLevelNum)) hud->levelType = *type;
    const bool carLevel = hud->levelType == LevelType::carLevel;

    // 6-8. Shared resources, the main light, shadows, the car level's second light.
    FillResOther();
    if (root->mainLight) {
        // Both cases write the angles, otherwise the car level's light direction would carry over
        // into the next level of another kind.
        root->mainLight->transform()->eulerAngles(carLevel ? Vector3(132.6f, -18.7f, -6) : Vector3(42.8f, -35.7f, -6));
        root->mainLight->intensity(0.35f);
    }
    MyTool::SetShadowDistance(10);
    // The second light is switched in both directions, so leaving a car level for another kind
    // turns it off again.
    if (root->lights)
        if (Transform* light2 = root->lights->transform()->Find("carLevelLight2")) light2->gameObject()->SetActive(carLevel);

    // 9.
    ChangeCarLevelDoorScale();

    // 10. The runners: enabling each is its activation.
    levelPlayer = nullptr;
    // Cleared before the lookup, so a level without "aiSum" ends with no rival instead of a
    // reference to the previous level's.
    levelAI = nullptr;
    if (player) levelPlayer = player->GetComponent<LevelCharacter>();
    if (levelPlayer) levelPlayer->enabled(true);
    if (GameObject* aiSum = Child(level, "aiSum")) {
        if (GameObject* ai = Child(aiSum, "ai")) levelAI = ai->GetComponent<LevelCharacter>();
        if (levelAI) levelAI->enabled(true);
    }

    // 11. The finish platforms.
    endLeiTai_1 = nullptr;
    // Both references start empty because the table may give no path for either platform, and a
    // path may not exist in the level.
    endLeiTai_2 = nullptr;
    leveltables::FinishPlatforms platforms = leveltables::FinishPlatformsOf(currLocalLevelNum);
    if (platforms.before) endLeiTai_1 = Child(level, platforms.before);
    if (platforms.after) endLeiTai_2 = Child(level, platforms.after);

    // 12.
    GetAllRoads();
    // Has to follow GetAllRoads, because the road materials go onto the pieces in the lists that
    // call has just filled.
    SetLevelView();
}

// The factor multiplies the current scale: a door at 1 ends at 1.4, and a second pass over the
// same copy would make it 1.96. InitLevel therefore calls this once for each freshly made level.
void KO_MainUI::ChangeCarLevelDoorScale() {
    KO_GameUI* hud = ProjectStart::Instance->gameUI.get();
    if (hud->levelType != LevelType::carLevel) return;
    GameObject* line = Child(levelObj.get(), "GameTools/GameTools_1/playerLine");
    if (!line) return;
    for (Transform* group : line->transform()->children()) {
        for (Transform* item : group->children()) {
            GameObject* go = item->gameObject();
            if (go->name == "lunPan") {
                const auto& racks = item->children();
                // Starts at 1 because the first child keeps its size; with three children, only
                // those at index 1 and 2 grow.
                for (size_t i = 1; i < racks.size(); ++i) ChangeObjLocalScale(racks[i]->gameObject(), 1.4f);
            } else if (go->name.find("door_") != std::string::npos) {
                ChangeObjLocalScale(go, 1.4f);
            }
        }
    }
}

void KO_MainUI::GetAllRoads() {
    // All the lists are emptied whatever the kind, and only those of the current kind are
    // refilled, so no piece of an earlier level remains in them.
    for (ObjList* list : {&aiRandomClothes_roads_play, &aiRandomClothes_roads_ai, &carLevel_roads,
                          &eggAndZuoQiLevel_roads, &normalClothesRoads})
        list->clear();
    GameObject* level = levelObj.get();
    auto contains = [](const GameObject* go, const char* part) { return go->name.find(part) != std::string::npos; };
    auto firstChild = [](GameObject* go) -> GameObject* {
        return go->transform()->childCount() > 0 ? go->transform()->GetChild(0)->gameObject() : nullptr;
    };
    // The direct children of each road parent, in child order; a missing parent is skipped.
    auto collect = [&](std::initializer_list<const char*> parents, auto&& contribute) {
        for (const char* path : parents)
            if (GameObject* par = Child(level, path))
                for (Transform* child : par->transform()->children()) contribute(child->gameObject());
    };
    // Drops null, so the lookups below may pass on a missing child without testing it.
    auto add = [](ObjList& list, GameObject* go) {
        if (go) list.emplace_back(go);
    };
    switch (ProjectStart::Instance->gameUI->levelType) {
        case LevelType::carLevel:
            collect({"scenes/roads", "SpecialChangeScene/after/roads", "SpecialChangeScene/before/roads"},
                    [&](GameObject* road) {
                        // The material belongs on the inner track piece, not on the road object;
                        // roads with another name contribute nothing.
                        if (contains(road, "carRoad")) add(carLevel_roads, Child(road, "Racing_Track_0"));
                    });
            break;
        case LevelType::matchClother_normal:
            // Names are matched by substring and the first test that fits wins. A piece called
            // "road_12" contains "road_1" and so gives its "changjing_1" child, while a "halfRoad"
            // piece is taken itself.
            collect({"scenes/roads", "SpecialChangeScene/after/roads", "GuideScene/scenes/roads"}, [&](GameObject* road) {
                if (contains(road, "road_1"))
                    add(normalClothesRoads, Child(road, "changjing_1"));
                else if (contains(road, "halfRoad"))
                    add(normalClothesRoads, road);
                else if (contains(road, "Track_"))
                    add(normalClothesRoads, firstChild(road));
            });
            break;
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode:
        case LevelType::danRenZuoQiMode:
            collect({"scenes/roads"}, [&](GameObject* road) {
                add(eggAndZuoQiLevel_roads, contains(road, "Track_") ? firstChild(road) : road);
            });
            break;
        case LevelType::randomSelectClother_playerAi:
            collect({"scenes/roads/player"}, [&](GameObject* road) { add(aiRandomClothes_roads_play, road); });
            collect({"scenes/roads/ai"}, [&](GameObject* road) { add(aiRandomClothes_roads_ai, road); });
            break;
        case LevelType::randomSelectClother_alone: break;
    }
}

namespace {

// The material is loaded once and given to the whole list. Entries that are gone or have no
// renderer are skipped.
void SetRoadMaterial(const KO_MainUI::ObjList& roads, const std::string& path) {
    Material* material = ProjectCommonFun::LoadOtherRes<Material>(path);
    for (const auto& road : roads)
        if (road)
            if (auto* renderer = road->GetComponent<Renderer>()) renderer->material(material);
}

}  // namespace

// The random look depends on the counter the player sees, the fixed look on the layout's own
// number. With a last level of 100, counter 100 still uses the table and counter 101 draws at
// random.
void KO_MainUI::SetLevelView() {
    const LevelType type = ProjectStart::Instance->gameUI->levelType;
    int32_t sky = 1, road = 1;
    if (showLevelNum > MyGameManager::maxLevel) {
        // Past the last level every replay gets a random look; the sky is drawn first.
        sky = MyTool::GetRandomIntNum(1, 11);
        // For a kind without road looks the number stays 1, and the range test further down then
        // rejects it, because 1 is greater than 0.
        if (int32_t roads = leveltables::RoadIdCount(type); roads > 0) road = MyTool::GetRandomIntNum(1, roads);
    } else {
        leveltables::LevelViewRow row = leveltables::LevelViewOf(currLocalLevelNum);
        sky = row.sky;
        road = row.road;
    }
    // A number outside 1 to 11 keeps the present sky and its stored id. Sky 3 loads
    // "s3/skyBox_mainScene_3" from the sky folder.
    if (sky >= 1 && sky <= 11) {
        const std::string k = std::to_string(sky);
        RenderSettings::skybox = ProjectCommonFun::LoadOtherRes<Material>("Prefabs/SkyBoxs/MainSceneSkyBoxs/s" + k +
                                                                          "/skyBox_mainScene_" + k);
        curSkyBoxId = sky;
    }
    if (road < 1 || road > leveltables::RoadIdCount(type)) return;
    const std::string r = std::to_string(road);
    switch (type) {
        case LevelType::randomSelectClother_playerAi:
            // Both lines use the same number, so their looks stay paired: road 2 gives "ar_p_2" to
            // the player and "ar_a_2" to the rival.
            SetRoadMaterial(aiRandomClothes_roads_play, "Prefabs/RoadMaterials/aiRomdomClothes/ar_p_" + r);
            SetRoadMaterial(aiRandomClothes_roads_ai, "Prefabs/RoadMaterials/aiRomdomClothes/ar_a_" + r);
            break;
        case LevelType::carLevel: SetRoadMaterial(carLevel_roads, "Prefabs/RoadMaterials/carLevel/cl_" + r); break;
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode:
        case LevelType::danRenZuoQiMode:
            SetRoadMaterial(eggAndZuoQiLevel_roads, "Prefabs/RoadMaterials/eggAndZuoQi/ez_" + r);
            break;
        case LevelType::matchClother_normal:
            SetRoadMaterial(normalClothesRoads, "Prefabs/RoadMaterials/normalClothes/nc_" + r);
            break;
        case LevelType::randomSelectClother_alone: break;
    }
}

// The active state is read on each call, so the answer follows a scene change within the level.
// Callers must expect null while neither platform is active.
GameObject* KO_MainUI::CurLeiTai() const {
    if (endLeiTai_1 && endLeiTai_1->activeInHierarchy()) return endLeiTai_1.get();
    if (endLeiTai_2 && endLeiTai_2->activeInHierarchy()) return endLeiTai_2.get();
    return nullptr;
}
