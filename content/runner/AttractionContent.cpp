// The set pieces of the track and what they load by resource path.
#include "content/runner/AttractionContent.h"

#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/levels/LevelPlacements.h"
#include "content/screens/UiKit.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/MyTool.h"
#include "runner/props/AnimalProps.h"
#include "runner/props/ChangPianJi.h"
#include "runner/props/VedioGetTargetChara.h"

using namespace engine;

namespace content::setpieces {

namespace {

using treekit::Node;
using treekit::ChildOrNew;

// A trigger across the lane (or of the size given).
GameObject* Trigger(GameObject* go, Vector3 size = {1.2f, 2, 0.4f}) {
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center(Vector3(0, 1, 0));
    box->size(size);
    return go;
}

// An effect: a particle system whose first child plays too.
GameObject* Effect(GameObject* parent, const std::string& name, bool active) {
    GameObject* fx = Node(parent, name, {}, active);
    fx->AddComponent<ParticleSystem>();
    Node(fx, "glow")->AddComponent<ParticleSystem>();
    return fx;
}

constexpr const char* kAnimalController = "Prefabs/OtherRes/setPieceAniControl";

// The states the set pieces' animals and the helper sprite play.
AnimatorController* AnimalController() {
    static Ref<AnimatorController> made;
    if (!made) {
        AnimatorController* c = AnimatorController::Create("setPieceAniControl");
        c->AddLayer("Base Layer").defaultState = "idle";
        for (const char* loop : {"idle", "Lie", "tang", "run", "haiMaSwiming", "Fly"}) c->AddState(0, loop, 1, true);
        c->AddState(0, "Stand up", 2.23f, false);
        c->AddState(0, "jump_1", 0.2665f, false);
        c->AddState(0, "Attack", 1.44f, false);
        c->AddParameter("toTang2", AnimatorControllerParameterType::Bool);
        made = Ref<AnimatorController>(c);
        // Written the moment it is made, so that layouts built before the resources refer to it by path.
        if (!OutputRoot().empty()) WriteAsset(kAnimalController, c);
    }
    return made.get();
}

Animator* Animated(GameObject* go) {
    auto* a = go->AddComponent<Animator>();
    a->runtimeAnimatorController(AnimalController());
    return a;
}

// A source of the set pieces that plays only when told to.
AudioSource* Source(GameObject* go, const std::string& clip, bool loop) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->loop(loop);
    s->clip(uikit::ClipOf("Prefabs/OtherRes/" + clip, 2));
    return s;
}

// The hurt animal's cry on its "Audio Source" child (the source first: the cry plays it when it comes up).
void Cry(GameObject* parent) {
    GameObject* go = Node(parent, "Audio Source");
    AudioSource* source = Source(go, "dongWuShouShangClip", false);
    go->AddComponent<DongWuShouShangAudio>()->audioSource = source;
}

// The shield model: its first child flashes when it is hit.
GameObject* Shield(GameObject* parent, const std::string& name) {
    GameObject* shield = Node(parent, name, {0, 1, 0});
    Node(shield, "shine", {}, false);
    Node(shield, "mode");
    return shield;
}

// The helper sprite with its pools of shots and blasts.
GameObject* Sprite(GameObject* parent) {
    GameObject* sprite = Node(parent, "Spirit", {0, 1.5f, 0});
    Animated(sprite)->Play("Fly");
    GameObject* shots = Node(Node(sprite, "tx"), "penHuos");
    GameObject* blasts = Node(sprite->transform()->Find("tx")->gameObject(), "baoZhas");
    for (int i = 1; i <= 3; ++i) {
        Effect(shots, "penHuo_" + std::to_string(i), false);
        Effect(blasts, "baoZha_" + std::to_string(i), false);
    }
    return sprite;
}

// The girl in the level's target outfit at a video point; she hears the player through her own trigger.
GameObject* TargetGirl(GameObject* group) {
    static Ref<AnimatorController> girlController;
    if (!girlController) {
        girlController = Ref<AnimatorController>(character::BuildGirlController());
        NameResource(girlController.get(), "Prefabs/OtherRes/myCharacterAniControl");
    }
    GameObject* girl = character::BuildPlayerMode(girlController.get());
    girl->name = "playerMode_vedioGetTarget";
    girl->transform()->SetParent(group->transform(), false);
    girl->transform()->localPosition(Vector3(0, 0, 1));
    girl->transform()->localEulerAngles(Vector3(0, 180, 0));
    Trigger(girl, {3, 2, 6});
    Node(girl, "playerMode_vedioGetTargetTouchPlayerTri", {0, 2.2f, 0});
    girl->AddComponent<VedioGetTargetChara>();
    return girl;
}

}  // namespace

const std::vector<std::pair<std::string, float>>& SetPieceClips() {
    // The record player's songs are the dance party's too; the shared pick-up, jump and blast sounds are the track
    // and car content's.
    static const std::vector<std::pair<std::string, float>> clips = {
        {"danceMusic_1", 30}, {"danceMusic_2", 30}, {"danceMusic_3", 30}, {"danceMusic_4", 30},
        {"danceMusic_5", 30}, {"huaChanClip", 0.9f}, {"dongWuShouShangClip", 2}, {"haiDiWaterClip", 2},
    };
    return clips;
}

void WriteSetPieceResources() {
    for (const auto& [name, length] : SetPieceClips()) uikit::ClipOf("Prefabs/OtherRes/" + name, length);
    AnimalController();
    WriteAsset("Prefabs/OtherRes/carJiangLiSkyBox", Material::New("carJiangLiSkyBox", "Skybox"));
}

GameObject* AddOffer(GameObject* row, const std::string& name, float x) {
    if (name == "touHaiMaTrigger_1") {
        GameObject* group = Node(row, "haiMaGroup", {x, 0, 0});
        GameObject* trigger = Trigger(Node(group, name));
        Node(group, "touchPoint", {0, 0, 1.5f});
        Effect(group, "tx_yanLei", true);
        Cry(group);
        Effect(group, "tx_smoke", false);
        Node(group, "hideScene");
        Animated(Node(group, "haiMa", {0, 0, 2}))->Play("idle");
        return trigger;
    }
    if (name == "playerMode_vedioGetTargetTri") {
        GameObject* group = Node(row, "vedioGetTarget", {x, 0, 0});
        GameObject* trigger = Trigger(Node(group, name));
        TargetGirl(group);
        return trigger;
    }
    if (name == "tx_chuangSongMen_in_trigger") {
        GameObject* portal = Node(row, "tx_chuangSongMen_in", {x, 0, 0});
        Node(Node(portal, "Points"), "inCenter", {0, 1, 0.5f});
        return Trigger(Node(portal, name), {3.2f, 2, 0.4f});
    }
    GameObject* offer = Trigger(Node(row, name, {x, 0, 0}));
    if (name == "huDun_vedio_1") {
        Shield(offer, "huDun");
        Effect(offer, "tx", false);
    } else if (name == "carHuDun_vedio_1") {
        Shield(offer, "carHuDun");
        Effect(offer, "tx", false);
    } else if (name == "fuZhuJingLing_1_vedio") {
        Sprite(Node(offer, "mode"));
        Effect(offer, "tx", false);
    } else if (name == "vedio_qiLu_1") {
        GameObject* deer = Node(offer, "lu", {0, 0, 2});
        auto* loop = offer->AddComponent<Vedio_Lu>();
        loop->luAnimator = Animated(deer);
        GameObject* bone = deer;
        for (const char* b : {"Bip01", "Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1"}) bone = Node(bone, b);
        bone->transform()->localPosition(Vector3(0, 1.1f, 0));
        Cry(offer);
        Effect(Node(offer, "tx"), "tx_smoke", false);
        Node(offer, "ui", {0, 2.5f, 0});
    }
    return offer;
}

GameObject* AddMarker(GameObject* row, const std::string& name, float x) {
    GameObject* marker = Trigger(Node(row, name, {x, 0, 0}), {3.2f, 2, 0.4f});
    Node(marker, "mode", {0, 2.5f, 0});
    return marker;
}

GameObject* AddCannon(GameObject* row) {
    GameObject* cannon = Node(row, "daPao");
    Trigger(Node(cannon, "daPaoTrigger_1"), {3.2f, 2, 0.4f});
    GameObject* models = Node(cannon, "models");
    GameObject* barrel = Node(models, "paoTong", {0, 0.5f, 3});
    GameObject* inside = Node(barrel, "paoTongMode");
    Node(inside, "playerPoint_jumpIn_1", {0, 1.2f, 0});
    Node(inside, "playerPoint_jumpIn_2", {0, 0.8f, 0.4f});
    // The shot: out of the barrel, over the track, down onto it 40 further on. The points ride on the barrel,
    // which is raised to its shooting pose before they are read: they are placed so that, raised, they stand
    // where the flight goes (left level, the landing would sit 17 above the track and the girl run over her
    // finish).
    constexpr float kShootPose = -25;
    const Quaternion lowered = Quaternion::Inverse(Quaternion::Euler(kShootPose, 0, 0));
    Node(inside, "playerPoint_shoot_1", lowered * Vector3(0, 1.5f, 1));
    Node(inside, "playerPoint_shoot_2", lowered * Vector3(0, 8, 14));
    Node(inside, "playerPoint_shoot_3", lowered * Vector3(0, -0.5f, 40));
    GameObject* poses = Node(models, "paoTongPoint", {0, 0.5f, 3});
    Node(poses, "paoTong_zhuangTian")->transform()->localEulerAngles(Vector3(-60, 0, 0));
    Node(poses, "paoTong_shoot")->transform()->localEulerAngles(Vector3(kShootPose, 0, 0));
    GameObject* wheelPar = Node(models, "lunPanPar", {0, 3, 3});
    wheelPar->transform()->localScale(Vector3::zero());
    GameObject* cells = Node(Node(wheelPar, "lunPan"), "kuans");
    constexpr int kPrizes[] = {100, 200, 300, 500, 800, 1000};
    for (int i = 0; i < 6; ++i) {
        GameObject* cell = Node(cells, "kuan_" + std::to_string(i + 1));
        cell->transform()->localEulerAngles(Vector3(0, 0, 60.0f * i));
        GameObject* marker = Node(cell, "prize", {0, 1, 0});
        Node(Node(Node(marker, "icons"), "num"), std::to_string(kPrizes[i]));
    }
    Effect(Node(models, "tx"), "tx_baoZha", false);
    return cannon;
}

GameObject* AddExitPortal(GameObject* row) {
    GameObject* portal = Node(row, "tx_chuangSongMen_out");
    Node(Node(portal, "Points"), "inCenter", {0, 1, 0.5f});
    return Trigger(Node(portal, "tx_chuangSongMen_out_trigger"), {3.2f, 2, 0.4f});
}

GameObject* AddRivalPortal(GameObject* row, Vector3 outPoint) {
    GameObject* portal = Node(row, "tx_aiChungSong_Level_1_in");
    GameObject* points = Node(portal, "Points");
    Node(points, "inCenter", {0, 1, 0.5f});
    Node(points, "outPoint", outPoint);
    return Trigger(Node(portal, "tx_aiChungSong_Level_1_in_trigger"), {3.2f, 2, 0.4f});
}

GameObject* AddRecordPlayer(GameObject* row, float x, float length) {
    GameObject* go = Node(row, "changPianJi", {x, 0, 0});
    // The source first: the prop takes it as its music.
    AudioSource* music = go->AddComponent<AudioSource>();
    music->playOnAwake(false);
    music->loop(true);
    auto* recordPlayer = go->AddComponent<ChangPianJi>();
    recordPlayer->audioSource = music;
    recordPlayer->skeletonAnimation_note = Node(go, "notes", {0, 2, 0});
    recordPlayer->onTrigger_in_chuangPianJi = Trigger(Node(go, "onTrigger_in_chuangPianJi", {-x, 0, -2}), {4, 2, 0.4f});
    recordPlayer->onTrigger_out_chuangPianJi =
        Trigger(Node(go, "onTrigger_out_chuangPianJi", {-x, 0, length}), {4, 2, 0.4f});
    return go;
}

GameObject* AddUnderseaScene(GameObject* level, float z) {
    GameObject* sea = Node(level, "HaiDiScene", {}, false);
    Source(sea, "haiDiWaterClip", true);
    Node(Node(Node(sea, "caiHongQiao_zhi_1"), "Points"), "startPoint", {0, 0, z});
    return sea;
}

GameObject* AddSpecialRoad(GameObject* level, float z) {
    GameObject* roads = ChildOrNew(ChildOrNew(level, "scenes"), "specialRoad");
    Node(Node(Node(roads, "caiHongQiao_1"), "Points"), "startPoint", {0, 0, z});
    GameObject* change = ChildOrNew(level, "SpecialChangeScene");
    ChildOrNew(change, "before");
    if (!change->transform()->Find("after")) Node(change, "after", {}, false);
    return roads;
}

GameObject* AddCarBonusRoad(GameObject* level, Vector3 start, float exitAfter) {
    GameObject* road = Node(level, "carLevel_jiangLiLevel");
    Node(Node(road, "points"), "playerStartPoint", start);
    AddExitPortal(Node(road, "exitRow", start + Vector3(0, 0, exitAfter)));
    return road;
}

namespace {

// The world z of the first object of that name in the layout (0 when there is none).
float ZOf(GameObject* level, const std::string& name) {
    GameObject* go = MyTool::GetChildObj(level, name);
    return go ? go->transform()->position().z : 0;
}

}  // namespace

void RegisterSetPieceBuilders() {
    static bool done = false;
    if (done) return;
    done = true;
    using levels::Piece;
    for (const char* offer : {"touHaiMaTrigger_1", "huDun_vedio_1", "carHuDun_vedio_1", "fuZhuJingLing_1_vedio",
                              "vedio_qiLu_1", "playerMode_vedioGetTargetTri", "tx_chuangSongMen_in_trigger"})
        levels::AddPieceBuilder(offer, [](GameObject* row, const Piece& p) { return AddOffer(row, p.name, p.x); });
    // Markers (before "HaiDiScene": the undersea scene's closing trigger carries that word).
    for (const char* marker : {"gunYuanTong_1_trigger", "luBiao_", "Level_5_closeHaiDiScene"})
        levels::AddPieceBuilder(marker, [](GameObject* row, const Piece& p) { return AddMarker(row, p.name, p.x); });
    levels::AddPieceBuilder("daPaoTrigger_1", [](GameObject* row, const Piece&) { return AddCannon(row); });
    levels::AddPieceBuilder("tx_aiChungSong_Level_1_in_trigger",
                            [](GameObject* row, const Piece&) { return AddRivalPortal(row, Vector3(0, 0, 25)); });
    levels::AddPieceBuilder("onTrigger_in_chuangPianJi",
                            [](GameObject* row, const Piece&) { return AddRecordPlayer(row, 2.5f, 12); });
    // Scenery under the layout root, placed ahead of the piece that goes there.
    levels::AddPieceBuilder("HaiDiScene", [](GameObject* level, const Piece&) {
        return AddUnderseaScene(level, ZOf(level, "touHaiMaTrigger_1") + 8);
    });
    levels::AddPieceBuilder("specialRoad", [](GameObject* level, const Piece&) {
        return AddSpecialRoad(level, ZOf(level, "vedio_qiLu_1") + 12);
    });
    levels::AddPieceBuilder("carLevel_jiangLiLevel", [](GameObject* level, const Piece&) {
        return AddCarBonusRoad(level, Vector3(200, 0, ZOf(level, "tx_chuangSongMen_in_trigger")));
    });
}

}  // namespace content::setpieces

RW_CONTENT_BUILDER(setpiece_resources) { content::setpieces::WriteSetPieceResources(); }
