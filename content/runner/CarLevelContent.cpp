// The car levels' content: the sounds the car steps load by path, the car track pieces the level layouts place
// (obstacles with hit points, pests, the water tap, the car-wash station, the hop and the rainbow jump, the trigger
// that gives the car back, the first level's car stretch, the ride gates), and the car finish platform's parts.
#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/levels/LevelPlacements.h"
#include "content/runner/TrackParts.h"
#include "content/screens/UiKit.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "runner/props/GameTools.h"

using namespace engine;
using content::treekit::Node;

namespace content::trackpieces {

namespace {

// A trigger, as wide as the road unless given.
GameObject* Trigger(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero(),
                    Vector3 size = Vector3(3.2f, 2, 0.5f)) {
    GameObject* go = Node(parent, name, at);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size(size);
    return go;
}

const Vector3 kNarrow(1.2f, 2, 0.6f);
// A hammer's head turns about its middle: small enough that, turned across, it stays in its own half of the road.
const Vector3 kHammerHead(0.8f, 1.2f, 0.6f);

// A hazard whose trigger sits levels below its root, as the weapon strike looks for it; the hammers' heads carry
// the explosion point.
GameObject* Hazard(const std::string& root, const std::vector<std::string>& between, const std::string& trigger,
                   bool head) {
    GameObject* hazard = Node(nullptr, root);
    GameObject* at = hazard;
    for (const std::string& part : between) at = Node(at, part, Vector3(0, 1, 0));
    if (head) Node(at, "centerPoint");
    Trigger(at, trigger, Vector3(0, -static_cast<float>(between.size()), 0) + Vector3(0, 1, 0), head ? kHammerHead : kNarrow);
    return hazard;
}

// The hammers move: the first spins its head about the forward axis, the second swings its arm from the top of its
// swing (with the swing's sound).
GameObject* SpinningHammer() {
    GameObject* hammer = Hazard("carLevelChuiZi_1", {"chuiZi"}, "zhangAiWus_carLevelChuiZi_1_notCloseCollider", true);
    auto* tool = hammer->AddComponent<GameTools>();
    tool->toolType = "chuiZi_1";
    tool->targetObj = hammer->transform()->Find("chuiZi")->gameObject();
    return hammer;
}

GameObject* SwingingHammer() {
    GameObject* hammer =
        Hazard("carLevelChuiZi_2", {"chuiZi (1)", "chuiZi"}, "zhangAiWus_carLevelChuiZi_2_notCloseCollider", true);
    GameObject* arm = hammer->transform()->Find("chuiZi (1)")->gameObject();
    arm->transform()->localEulerAngles(Vector3(0, 0, GameTools::kSwingTop));
    auto* sound = hammer->AddComponent<AudioSource>();
    sound->playOnAwake(false);
    sound->clip(uikit::ClipOf("Prefabs/OtherRes/chuiZiClip", 0.4f));
    auto* tool = hammer->AddComponent<GameTools>();
    tool->toolType = "chuiZi_2";
    tool->targetObj = arm;
    tool->chuiZi_2_audioSource = sound;
    return hammer;
}

GameObject* Pest(bool mouse) {
    const std::string pest = mouse ? "laoShu" : "zhangLang";
    GameObject* root = Node(nullptr, pest);
    GameObject* tx = Node(Node(root, "modePar"), pest + "Tx");
    Node(tx, "befor");
    Node(tx, "after", Vector3::zero(), false);
    Trigger(root, pest + "Trigger", Vector3(0, 1, 0), kNarrow);
    return root;
}

GameObject* CarWashStation() {
    GameObject* root = Node(nullptr, "QiCheCaCu");
    GameObject* house = Node(root, "House", Vector3(0, 0, 2));
    Node(Node(house, "House_clean"), "door");
    Trigger(root, "QiCheCaCuTrigger", Vector3(0, 1, 0));
    return root;
}

// The car stretch's triggers: getting in moves on to "carMovePoint", getting out to "carFiestMovePoint" and then
// "targetPoint", all a little ahead of the trigger.
GameObject* StretchTrigger(const std::string& name, bool in) {
    GameObject* trigger = Trigger(nullptr, name, Vector3(0, 1, 0));
    if (in) {
        Node(trigger, "carMovePoint", Vector3(0, -1, 10));
    } else {
        Node(trigger, "carFiestMovePoint", Vector3(0, -1, 4));
        Node(trigger, "targetPoint", Vector3(0, -1, 8));
    }
    return trigger;
}

// A ride gate the runner cannot miss: as wide as the road.
GameObject* RideGate(const std::string& name) {
    GameObject* gate = Trigger(nullptr, name, Vector3::zero(), Vector3(3.2f, 2.4f, 0.3f));
    gate->tag = "door";
    return gate;
}

// The rainbow road the jump lands on, and the scene switch it shows, under the level root when it lacks them.
void AddRainbowRoad(GameObject* level, float landingZ) {
    Transform* roads = level->transform()->Find("scenes/specialRoad");
    if (!roads) {
        Transform* scenes = level->transform()->Find("scenes");
        GameObject* road = Node(Node(scenes ? scenes->gameObject() : Node(level, "scenes"), "specialRoad"), "caiHongQiao_1");
        Node(Node(road, "Points"), "startPoint", Vector3(0, 0, landingZ));
    }
    if (!level->transform()->Find("SpecialChangeScene")) {
        GameObject* scene = Node(level, "SpecialChangeScene");
        Node(scene, "before");
        Node(scene, "after", Vector3::zero(), false);
    }
}

struct CarPiece {
    const char* name;
    std::function<GameObject*()> build;
};

const std::vector<CarPiece>& CarPieces() {
    static const std::vector<CarPiece> pieces = {
        {"zhangAiWus_carLevelChuiZi_1_notCloseCollider", [] { return SpinningHammer(); }},
        {"zhangAiWus_carLevelChuiZi_2_notCloseCollider", [] { return SwingingHammer(); }},
        {"zhangAiWus_carLevelChiLun_1_notCloseCollider",
         [] { return Hazard("carLevelChiLun_1_audioSourceObj", {}, "zhangAiWus_carLevelChiLun_1_notCloseCollider", false); }},
        // The stone is its own trigger.
        {"shiTou_notCloseCollider", [] { return Trigger(nullptr, "shiTou_notCloseCollider", Vector3::zero(), kNarrow); }},
        {"laoShuTrigger", [] { return Pest(true); }},
        {"zhangLangTrigger", [] { return Pest(false); }},
        {"QiCheCaCuTrigger", [] { return CarWashStation(); }},
        {"Trigger_JumpInCar_Level_1", [] { return StretchTrigger("Trigger_JumpInCar_Level_1", true); }},
        {"Trigger_AiJumpInCar_Level_1", [] { return StretchTrigger("Trigger_AiJumpInCar_Level_1", true); }},
        {"Trigger_OutCar_Level_1", [] { return StretchTrigger("Trigger_OutCar_Level_1", false); }},
        {"Trigger_AiOutCar_Level_1", [] { return StretchTrigger("Trigger_AiOutCar_Level_1", false); }},
        {"clearCar_shuiLongTou_Tri", [] { return Trigger(nullptr, "clearCar_shuiLongTou_Tri", Vector3(0, 1, 0)); }},
        {"CarLevel_RusumeLastZaiJuTrigger", [] { return Trigger(nullptr, "CarLevel_RusumeLastZaiJuTrigger", Vector3(0, 1, 0)); }},
        {"carLevel_xiangQianXiaoTiao_Left", [] { return Trigger(nullptr, "carLevel_xiangQianXiaoTiao_Left", Vector3(0, 1, 0)); }},
        {"carLevel_jumpToCaiHong_1", [] { return Trigger(nullptr, "carLevel_jumpToCaiHong_1", Vector3(0, 1, 0)); }},
    };
    return pieces;
}

}  // namespace

GameObject* BuildCarPiece(const std::string& name) {
    for (const CarPiece& piece : CarPieces())
        if (name == piece.name) return piece.build();
    if (name.find("_changeTo") != std::string::npos) return RideGate(name);
    return nullptr;
}

void RegisterCarPieceBuilders() {
    static bool done = false;
    if (done) return;
    done = true;
    using content::levels::Piece;
    auto onRow = [](GameObject* row, const Piece& p, float z) {
        GameObject* piece = BuildCarPiece(p.name);
        piece->transform()->SetParent(row->transform(), false);
        Vector3 at = piece->transform()->localPosition();
        piece->transform()->localPosition(Vector3(p.x, at.y, at.z + z));
        return piece;
    };
    for (const CarPiece& piece : CarPieces()) {
        const std::string name = piece.name;
        if (name == "carLevel_jumpToCaiHong_1") continue;
        content::levels::AddPieceBuilder(name, [onRow](GameObject* row, const Piece& p) { return onRow(row, p, 0); });
    }
    // The first level's car stretch of a line ("carStretch_player" or "carStretch_ai") goes into its row: the place
    // of the parked car ("<line>/7/carPar"), the get-in trigger just before it and the get-out trigger further on.
    content::levels::AddPieceBuilder("carStretch_", [](GameObject* row, const Piece& p) {
        const bool player = p.name == "carStretch_player";
        Node(row, "carPar", Vector3(0, 0, 6));
        for (auto [name, z] : {std::pair{player ? "Trigger_JumpInCar_Level_1" : "Trigger_AiJumpInCar_Level_1", 4.0f},
                               std::pair{player ? "Trigger_OutCar_Level_1" : "Trigger_AiOutCar_Level_1", 60.0f}}) {
            GameObject* trigger = BuildCarPiece(name);
            trigger->transform()->SetParent(row->transform(), false);
            trigger->transform()->localPosition(Vector3(0, 1, z));
        }
        return row;
    });
    content::levels::AddPieceBuilder("carLevel_jumpToCaiHong_1", [onRow](GameObject* row, const Piece& p) {
        GameObject* jump = onRow(row, p, 0);
        AddRainbowRoad(row->transform()->root()->gameObject(), row->transform()->localPosition().z + 30);
        return jump;
    });
    // A ride gate alone spans the road; offered beside another gate it keeps to its lane, as wide as that gate.
    content::levels::AddPieceBuilder("_changeTo", [onRow](GameObject* row, const Piece& p) {
        GameObject* gate = onRow(row, p, 0);
        if (p.width > 0) {
            auto* box = gate->GetComponent<BoxCollider>();
            box->size(Vector3(p.width, box->size().y, box->size().z));
        }
        return gate;
    });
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
}

}  // namespace content::trackpieces

RW_CONTENT_BUILDER(car_level_content) { content::trackpieces::WriteCarLevelContent(); }
