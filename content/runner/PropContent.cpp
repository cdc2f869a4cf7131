// The track props' templates: the clothes levels' hammers and gear, the movers, the mud tool and the ad point.
#include "content/runner/PropContent.h"

#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/levels/LayoutBuilders.h"
#include "content/levels/LevelPlacements.h"
#include "content/runner/AttractionContent.h"
#include "content/runner/TrackContent.h"
#include "content/screens/UiKit.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/GameTools.h"
#include "runner/props/SmallProps.h"

using namespace engine;

namespace content::props {

namespace {

using treekit::Node;

constexpr const char* kSwingClip = "Prefabs/OtherRes/chuiZiClip";

GameObject* Trigger(GameObject* go, Vector3 size, Vector3 center = Vector3::zero()) {
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center(center);
    box->size(size);
    return go;
}

// A hammer's root at lane x, turned so that its local -x points away from the road's middle: a head that keeps to
// local -x stays on the hammer's own side.
GameObject* HammerRoot(GameObject* row, const char* name, float x) {
    GameObject* root = Node(row, name, {x, 0, 0});
    if (x > 0) root->transform()->localEulerAngles({0, 180, 0});
    return root;
}

}  // namespace

GameObject* AddSpinningHammer(GameObject* row, float x) {
    GameObject* root = HammerRoot(row, "chuiZi_1", x);
    // The arm turns about the forward axis; its head circles 0.8 around a pivot 0.1 outside the lane's middle.
    GameObject* arm = Node(root, "chuiZi", {-0.1f, 1.3f, 0});
    arm->AddComponent<MeshRenderer>();
    GameObject* head = Node(arm, "tou", {0, -0.8f, 0});
    Trigger(Node(head, "zhangAiWus_chuiZi_1_notCloseCollider"), {0.6f, 0.6f, 0.6f});
    auto* tool = root->AddComponent<GameTools>();
    tool->toolType = "chuiZi_1";
    tool->targetObj = arm;
    return root;
}

GameObject* AddSwingingHammer(GameObject* row, float x) {
    GameObject* root = HammerRoot(row, "chuiZi_2", x);
    // From 350 down to 230 degrees and back, a head hanging 1.2 below the pivot swings out to local -x only.
    GameObject* arm = Node(root, "chuiZi (1)", {0.6f, 2.4f, 0});
    arm->transform()->localEulerAngles({0, 0, GameTools::kSwingTop});
    GameObject* head = Node(arm, "chuiZi", {0, -1.2f, 0});
    head->AddComponent<MeshRenderer>();
    Trigger(Node(head, "zhangAiWus_chuiZi_2_notCloseCollider"), {0.6f, 0.6f, 0.6f});
    auto* sound = root->AddComponent<AudioSource>();
    sound->playOnAwake(false);
    sound->clip(uikit::ClipOf(kSwingClip, 0.4f));
    auto* tool = root->AddComponent<GameTools>();
    tool->toolType = "chuiZi_2";
    tool->targetObj = arm;
    tool->chuiZi_2_audioSource = sound;
    return root;
}

GameObject* AddGear(GameObject* row, float x) {
    GameObject* root = Node(row, "chiLun_1_audioSourceObj", {x, 0, 0});
    auto* hum = root->AddComponent<AudioSource>();
    hum->playOnAwake(false);
    GameObject* wheel = Node(root, "chiLun", {0, 0.5f, 0});
    wheel->AddComponent<MeshRenderer>();
    // Narrow: wherever the gear comes up, a runner passing beside it (0.9 from the middle) is clear of it.
    Trigger(Node(root, "zhangAiWus_chiLun_1_notCloseCollider"), {0.6f, 1, 0.4f}, {0, 0.5f, 0});
    auto* tool = root->AddComponent<GameTools>();
    tool->toolType = "chiLun_1";
    tool->targetObj = wheel;
    return root;
}

GameTool_Left_Right_Move* AddMover(GameObject* go, GameObject* target, float minX, float maxX, float speed) {
    auto* mover = go->AddComponent<GameTool_Left_Right_Move>();
    mover->canMove = true;
    mover->target = target;
    mover->min_LocalPos_x = minX;
    mover->max_LocalPos_x = maxX;
    mover->moveSpeed = speed;
    return mover;
}

GameObject* AddMudTool(GameObject* row, float x, bool carLevel, bool moving) {
    GameObject* tool = Node(row, "niBaTool_1_error", {x, 0, 0});
    // 2.5 times as big in a car level: 1.5 wide there, still clear of a car in the other lane.
    Trigger(tool, {0.6f, 1.2f, 0.4f}, {0, 0.6f, 0});
    Node(tool, "mode")->AddComponent<MeshRenderer>();
    tool->AddComponent<niBaTool_1>()->isCarLevelUse = carLevel;
    if (moving) {
        const float side = x < 0 ? -1.0f : 1.0f;
        const float inner = carLevel ? 0.9f : 0.4f;
        AddMover(tool, tool, side < 0 ? -1.3f : inner, side < 0 ? -inner : 1.3f, 0.6f);
    }
    return tool;
}

GameObject* AddAdPoint(GameObject* row) {
    GameObject* point = Node(row, "adPoint_Level_5");
    GameObject* ad = Node(point, "adPoint");
    ad->AddComponent<AdPointLevel_5>();
    setpieces::AddOffer(ad, "huDun_vedio_1");
    track::AddCoin(Node(point, "noAdPoint"));
    return point;
}

void RegisterPropBuilders() {
    static bool done = false;
    if (done) return;
    done = true;
    using levels::Piece;
    levels::AddPieceBuilder("zhangAiWus_chuiZi_1_notCloseCollider",
                            [](GameObject* row, const Piece& p) { return AddSpinningHammer(row, p.x); });
    levels::AddPieceBuilder("zhangAiWus_chuiZi_2_notCloseCollider",
                            [](GameObject* row, const Piece& p) { return AddSwingingHammer(row, p.x); });
    levels::AddPieceBuilder("zhangAiWus_chiLun_1_notCloseCollider",
                            [](GameObject* row, const Piece& p) { return AddGear(row, p.x); });
    // Variant "moving": the tool slides in its half of the road.
    levels::AddPieceBuilder("niBaTool_1_error", [](GameObject* row, const Piece& p) {
        const bool car = levels::KindOfLayout(row) == LevelType::carLevel;
        return AddMudTool(row, p.x, car, p.variant == "moving");
    });
    levels::AddPieceBuilder("adPoint_Level_5", [](GameObject* row, const Piece&) { return AddAdPoint(row); });
}

void WritePropContent() { uikit::ClipOf(kSwingClip, 0.4f); }

}  // namespace content::props

RW_CONTENT_BUILDER(prop_content) { content::props::WritePropContent(); }
