// The car levels' content: the sounds the car steps load by path, and the track pieces the level
// layouts place ("Prefabs/TrackTools/carLevel/..."): obstacles with hit points, pests, the water tap, the car-wash
// station, the hop and the rainbow jump, the trigger that gives the car back, and the first level's car stretch.
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/runner/TrackPieces.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace content::trackpieces {

namespace {

GameObject* Node(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero(), bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(at);
    go->SetActive(active);
    return go;
}

// A trigger as wide as the road.
GameObject* Trigger(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero(), Vector3 size = Vector3(3.2f, 2, 0.5f)) {
    GameObject* go = Node(parent, name, at);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
}

}  // namespace

GameObject* BuildCarObstacle(const std::string& kind) {
    if (kind == "carLevelChuiZi_1") {
        // The hammer's assembly is two levels above its trigger; its head carries the explosion point.
        GameObject* hazard = Node(nullptr, kind);
        GameObject* head = Node(hazard, "chuiZi", Vector3(0, 1, 0));
        Node(head, "centerPoint");
        Trigger(head, "zhangAiWus_carLevelChuiZi_1_notCloseCollider", Vector3(0, -1, 0), Vector3(1.2f, 2, 0.6f));
        return hazard;
    }
    if (kind == "carLevelChuiZi_2") {
        GameObject* hazard = Node(nullptr, kind);
        GameObject* arm = Node(hazard, "chuiZi (1)", Vector3(0, 2, 0));
        GameObject* head = Node(arm, "chuiZi", Vector3(0, -1, 0));
        Node(head, "centerPoint");
        Trigger(head, "zhangAiWus_carLevelChuiZi_2_notCloseCollider", Vector3(0, -1, 0), Vector3(1.2f, 2, 0.6f));
        return hazard;
    }
    if (kind == "carLevelChiLun_1_audioSourceObj") {
        GameObject* hazard = Node(nullptr, kind);
        Trigger(hazard, "zhangAiWus_carLevelChiLun_1_notCloseCollider", Vector3(0, 1, 0), Vector3(1.2f, 2, 0.6f));
        return hazard;
    }
    // The stone is its own trigger.
    return Trigger(nullptr, "shiTou_notCloseCollider", Vector3::zero(), Vector3(1.2f, 1, 1));
}

GameObject* BuildCarPest(bool mouse) {
    const std::string pest = mouse ? "laoShu" : "zhangLang";
    GameObject* root = Node(nullptr, pest);
    GameObject* tx = Node(Node(root, "modePar"), pest + "Tx");
    Node(tx, "befor");
    Node(tx, "after", Vector3::zero(), false);
    Trigger(root, pest + "Trigger", Vector3(0, 1, 0), Vector3(1.2f, 2, 0.6f));
    return root;
}

GameObject* BuildCarWashStation() {
    GameObject* root = Node(nullptr, "QiCheCaCu");
    GameObject* house = Node(root, "House", Vector3(0, 0, 2));
    Node(Node(house, "House_clean"), "door");
    Trigger(root, "QiCheCaCuTrigger", Vector3(0, 1, 0));
    return root;
}

GameObject* BuildCarTrigger(const std::string& name) { return Trigger(nullptr, name, Vector3(0, 1, 0)); }

GameObject* BuildCarStretchLevel1(bool player) {
    // The parked car sits under "carPar"; the level's set-up puts the starter car there.
    GameObject* root = Node(nullptr, "carStretch");
    Node(root, "carPar", Vector3(0, 0, 6));
    GameObject* in = Trigger(root, player ? "Trigger_JumpInCar_Level_1" : "Trigger_AiJumpInCar_Level_1", Vector3(0, 1, 4));
    Node(in, "carMovePoint", Vector3(0, -1, 6));
    GameObject* out = Trigger(root, player ? "Trigger_OutCar_Level_1" : "Trigger_AiOutCar_Level_1", Vector3(0, 1, 60));
    Node(out, "carFiestMovePoint", Vector3(0, -1, 4));
    Node(out, "targetPoint", Vector3(0, -1, 8));
    return root;
}

void AddCarPlatformParts(GameObject* platform) {
    // The camera looks at the stage from behind and to the right of the parked car.
    Node(platform, "cameraLastPoint", Vector3(3.5f, 2.6f, 21.5f))->transform()->localEulerAngles(Vector3(20, 0, 0));
    // From the door (right of the car) onto the stage; the motorbike and the tricycle stop nearer the edge.
    const Vector3 fourWheels[] = {{1.8f, 0, 24.6f}, {2.8f, 0.3f, 25.6f}, {3.5f, 0.5f, 27}};
    const Vector3 twoWheels[] = {{1.4f, 0, 24.4f}, {2.6f, 0.3f, 25.4f}, {3.5f, 0.5f, 27}};
    for (auto [name, points] : {std::pair{"playerPaths_fourLun", fourWheels}, std::pair{"playerPaths_motuo", twoWheels}}) {
        GameObject* walkway = Node(platform, name);
        for (int i = 0; i < 3; ++i) Node(walkway, "point_" + std::to_string(i + 1), points[i]);
    }
    GameObject* plane = Node(platform, "feiXingQiPoints");
    Node(plane, "point_1", Vector3(0, 1, 20));
    Node(plane, "point_2", Vector3(3.5f, 0.5f, 27));
    GameObject* ufo = Node(platform, "ufoPoints");
    Node(ufo, "point_1", Vector3(0, 2, 22));
    Node(ufo, "point_2", Vector3(3.5f, 0.5f, 27));
}

void WriteCarLevelContent() {
    for (const auto& [clip, length] : std::initializer_list<std::pair<const char*, float>>{
             {"caCheClip", 2}, {"pengClip", 0.4f}, {"penHuoClip", 0.8f}, {"shiRenHuaYaoClip", 0.6f},
             {"zhuangJiClip", 0.5f}, {"zhuangNianYeClip", 0.8f}, {"tanTiaoClip", 0.5f}})
        uikit::ClipOf(std::string("Prefabs/OtherRes/") + clip, length);

    for (const char* obstacle : {"carLevelChuiZi_1", "carLevelChuiZi_2", "carLevelChiLun_1_audioSourceObj", "shiTou_notCloseCollider"})
        WritePrefab(std::string(kTrackTools) + obstacle, BuildCarObstacle(obstacle));
    WritePrefab(std::string(kTrackTools) + "laoShu", BuildCarPest(true));
    WritePrefab(std::string(kTrackTools) + "zhangLang", BuildCarPest(false));
    WritePrefab(std::string(kTrackTools) + "QiCheCaCu", BuildCarWashStation());
    for (const char* trigger : {"clearCar_shuiLongTou_Tri", "CarLevel_RusumeLastZaiJuTrigger", "carLevel_xiangQianXiaoTiao_Left",
                                "carLevel_jumpToCaiHong_1"})
        WritePrefab(std::string(kTrackTools) + trigger, BuildCarTrigger(trigger));
    WritePrefab(std::string(kTrackTools) + "carStretch_player", BuildCarStretchLevel1(true));
    WritePrefab(std::string(kTrackTools) + "carStretch_ai", BuildCarStretchLevel1(false));
}

}  // namespace content::trackpieces

RW_CONTENT_BUILDER(car_level_content) { content::trackpieces::WriteCarLevelContent(); }
