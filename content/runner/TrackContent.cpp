// The track pieces of the layouts and the resources of the runner's track steps.
#include "content/runner/TrackContent.h"

#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/levels/LevelPlacements.h"
#include "content/screens/MiniGameContent.h"
#include "content/screens/UiKit.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "content/levels/LayoutBuilders.h"
#include "content/runner/PropContent.h"
#include "foundation/character/BonePhysics.h"
#include "runner/props/DoorProps.h"
#include "foundation/UiEffects.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/NiBaRen.h"
#include "runner/props/SmallProps.h"
#include "runner/props/ZhaDan.h"

using namespace engine;

namespace content::track {

namespace {

using treekit::Node;
using treekit::ChildOrNew;

void Trigger(GameObject* go, Vector3 size, Vector3 center = {0, 1, 0}) {
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center(center);
    box->size(size);
}

// An effect: a particle system whose first child plays too.
GameObject* Effect(GameObject* parent, const std::string& name, bool active) {
    GameObject* fx = Node(parent, name, {}, active);
    fx->AddComponent<ParticleSystem>();
    Node(fx, "glow")->AddComponent<ParticleSystem>();
    return fx;
}

// A number as a name part: "1.5", "2", "-0.5".
std::string NamePart(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// A hazard that goes off: its box trigger at the road, under the row at x.
GameObject* Hazard(GameObject* row, const char* name, float x) {
    GameObject* hazard = Node(row, name, {x, 0, 0});
    auto* box = hazard->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center({0, 0.5f, 0});
    return hazard;
}

constexpr const char* kPropController = "Prefabs/OtherRes/trackPropAniControl";

// The states the track props play.
AnimatorController* PropController() {
    static Ref<AnimatorController> made;
    if (!made) {
        AnimatorController* c = AnimatorController::Create("trackPropAniControl");
        c->AddLayer("Base Layer").defaultState = "idle";
        for (const char* loop : {"idle", "Idle", "run", "Fly", "Little girl_1"}) c->AddState(0, loop, 1.0f, true);
        // The passer-by's dances.
        for (int d = 1; d <= 6; ++d) c->AddState(0, "Dance_" + std::to_string(d), 2.0f, true);
        c->AddState(0, "Attack", 1.44f, false);
        c->AddState(0, "Little girl_2", 1.0f, false);
        c->AddState(0, "Little girl_3", 1.0f, true);
        made = Ref<AnimatorController>(c);
        // Layouts refer to it by path whichever builder runs first.
        if (!content::OutputRoot().empty()) content::NameResource(c, kPropController);
    }
    return made.get();
}

Animator* Animated(GameObject* go) {
    auto* a = go->AddComponent<Animator>();
    a->runtimeAnimatorController(PropController());
    return a;
}

// The sounds of the track steps under "Prefabs/OtherRes/", with their lengths.
struct ClipRow {
    const char* name;
    float length;
};
constexpr ClipRow kClips[] = {
    {"shiqu", 0.5f},        {"cuowu", 0.6f},        {"jinbi", 0.6f},         {"lieKaiClip", 1.2f},
    {"baoZhaClip", 1.5f},   {"touchMenClip", 0.8f}, {"touchJianQianKaiGuanClip", 0.5f},
    {"renBeiZhuangClip", 0.8f}, {"nibaBaoZha", 1.2f}, {"waterJump", 1.0f},   {"bianShengClip", 1.5f},
    {"MaoluPaoPapClip", 1.0f},
};

}  // namespace

void WriteTrackContent() {
    for (const ClipRow& clip : kClips) uikit::ClipOf(std::string("Prefabs/OtherRes/") + clip.name, clip.length);
    for (int n = 1; n <= 7; ++n) uikit::ClipOf("Prefabs/OtherRes/selectRight_" + std::to_string(n), 1.0f);
    WritePrefab("Prefabs/OtherRes/tx_smoke", Effect(nullptr, "tx_smoke", true));
    WritePrefab("Prefabs/OtherRes/tx_jingLingBaoZha", Effect(nullptr, "tx_jingLingBaoZha", true));
    WritePrefab("Prefabs/niBaBaoZhaTx", Effect(nullptr, "niBaBaoZhaTx", true));
    WriteAsset(kPropController, PropController());
}

GameObject* AddPiece(GameObject* row, const std::string& name, float x) {
    GameObject* piece = Node(row, name, {x, 0, 0});
    Trigger(piece, {0.8f, 2, 0.4f});
    Node(piece, "mode");
    return piece;
}

GameObject* AddHelperSprite(GameObject* hideRes) {
    GameObject* sprite = Node(hideRes, "Spirit", {0, 3, 0}, false);
    Animated(sprite)->Play("Fly");
    GameObject* tx = Node(sprite, "tx");
    GameObject* shots = Node(tx, "penHuos");
    GameObject* blasts = Node(tx, "baoZhas");
    for (int i = 1; i <= 2; ++i) {
        Effect(shots, "penHuo_" + std::to_string(i), false);
        Effect(blasts, "baoZha_" + std::to_string(i), false);
    }
    return sprite;
}

GameObject* AddSpriteTrigger(GameObject* level, int32_t firstRow, float z) {
    GameObject* tools = ChildOrNew(ChildOrNew(level, "GameTools"), "GameTools_1");
    GameObject* group = Node(tools, "jingLingTrigger_" + std::to_string(static_cast<int>(z)), {0, 0, z});
    GameObject* trigger = Node(group, "jingLingDestoryTriger_" + std::to_string(firstRow));
    Trigger(trigger, {4, 2, 0.2f});
    return trigger;
}

GameObject* AddMakeUpTable(GameObject* row) {
    GameObject* table = minigamecontent::BuildMakeupTable(row);
    // Last, so that a table built into a running level decides once it is whole.
    table->AddComponent<HuaZhuanTai>();
    return table;
}

GameObject* AddMudManSlot(GameObject* row, float x) {
    GameObject* slot = Node(row, "niBaRenSlot", {x, 0, 0});
    GameObject* group = Node(slot, "niBaRen");
    GameObject* mode = Node(group, "mode", {0, 0, 4});
    auto* mudMan = mode->AddComponent<NiBaRen>();
    mudMan->animator = Animated(mode);
    GameObject* sign = Node(mode, "warnImg", {0, 2.4f, 0});
    sign->AddComponent<SpriteRenderer>();
    mudMan->warnImgObj = sign;
    Trigger(Node(mode, "niBaTool_2_error"), {0.8f, 2, 0.8f});
    Node(mode, "txPos", {0, 1, 0});
    Trigger(Node(group, "niBaRen_checkPlayer", {0, 0, -6}), {4, 2, 0.2f});
    AddPiece(slot, "zhangAiWus_shiTou_1_notCloseCollider");
    return slot;
}

GameObject* AddFinishTrigger(GameObject* platform, const std::string& name) {
    GameObject* trigger = Node(platform, name, {0, 0, -3});
    Trigger(trigger, {6, 3, 0.4f});
    if (name == "zhongDianQiTri") Node(platform, "titles", {0, 3, 0});
    return trigger;
}

GameObject* AddSlope(GameObject* row, const std::string& slope) {
    GameObject* slopeObj = Node(row, "upDownPo_" + slope);
    Trigger(slopeObj, {4, 2, 0.2f});
    return slopeObj;
}

GameObject* AddCameraPreset(GameObject* row, int32_t preset) {
    GameObject* trigger = Node(row, "changeCameOffset_" + std::to_string(preset));
    Trigger(trigger, {4, 2, 0.2f});
    return trigger;
}

GameObject* AddTurn(GameObject* row, const std::string& direction, const std::string& angleOrAxis,
                    const std::string& side) {
    GameObject* holder = Node(row, "turn_" + direction);
    GameObject* trigger = Node(holder, "roadDirPoint_" + direction + "_" + angleOrAxis + "_xiaoWan1_" + side);
    Trigger(trigger, {4, 2, 0.2f});
    return trigger;
}

GameObject* AddWaterJump(GameObject* row, bool intoWater, Vector3 endLocal) {
    GameObject* holder = Node(row, intoWater ? "waterJump_in" : "waterJump_out");
    GameObject* trigger = Node(holder, intoWater ? "jumpToOnePoint_1_1" : "jumpToOnePoint_1_2");
    Trigger(trigger, {4, 2, 0.2f});
    Node(holder, "endPoint", endLocal);
    Effect(Node(holder, "txs"), "tx_jumpToWater", false);
    return trigger;
}

GameObject* AddLandingPath(GameObject* row, float seconds, const std::vector<Vector3>& pointsLocal) {
    GameObject* trigger = Node(row, "goToLandPoint_1_" + NamePart(seconds));
    Trigger(trigger, {4, 2, 0.2f});
    GameObject* paths = Node(trigger, "paths");
    for (size_t i = 0; i < pointsLocal.size(); ++i) Node(paths, "point_" + std::to_string(i + 1), pointsLocal[i]);
    return trigger;
}

GameObject* AddCoin(GameObject* row, float x, bool moving) {
    GameObject* coin = AddPiece(row, "money_levelMode_1", x);
    GameObject* tx = Node(coin, "tx", {}, false);
    Effect(Node(tx, "sparkle"), "glow", true);
    if (moving) {
        // Across the road and back, the coin rolling over as it goes.
        GameTool_Left_Right_Move* mover = props::AddMover(coin, coin, -1.2f, 1.2f, 1.2f);
        mover->canRotaSelf2 = true;
        mover->rotaObj = coin->transform()->Find("mode")->gameObject();
        mover->rotaSpeed = 180;
    }
    return coin;
}

GameObject* AddCoinSwitch(GameObject* row, float dropY) {
    GameObject* sw = Node(row, "moneySwitch_fall_" + NamePart(dropY));
    Trigger(sw, {1.2f, 2, 0.4f});
    Node(Node(sw, "switch"), "btn", {0, 0.1f, 0});
    GameObject* coins = Node(sw, "moneys", {0, 4, 3});
    for (int i = 0; i < 3; ++i) AddCoin(coins, -1.0f + static_cast<float>(i));
    return sw;
}

GameObject* AddBomb(GameObject* row, float x, bool clothesLevel, bool moving) {
    GameObject* bomb = Hazard(row, "boom_1__error", x);
    GameObject* model = Node(bomb, "modePar");
    if (clothesLevel) model->AddComponent<ClothesLevel_Boom>();
    // The blast stays where the bomb went off while a rolling bomb rolls on.
    Effect(Node(bomb, "boomTxPar"), "boomTx", false)->AddComponent<LockPosAndRota>();
    if (moving) {
        // It rolls in its own half of the road, trailing dust while it moves.
        const float inner = 0.3f, outer = 1.5f;
        props::AddMover(bomb, bomb, x < 0 ? -outer : inner, x < 0 ? -inner : outer, 0.8f);
        auto* trail = bomb->AddComponent<AcitveObjWhenMove>();
        trail->moveObj = bomb;
        trail->activeObj = Effect(bomb, "yan", false);
        // It rumbles as it rolls and its fuse hisses, until it goes off: the runner starts them with the level's
        // ambient sounds, with the sound on.
        for (const char* clip : {"Prefabs/OtherRes/zhaDanGunDongClip", "Prefabs/OtherRes/zhaDanYinXianClip"}) {
            auto* sound = bomb->AddComponent<AudioSource>();
            sound->clip(uikit::ClipOf(clip, 2));
            sound->loop(true);
            sound->playOnAwake(false);
        }
        bomb->AddComponent<ZhaDan>();
    }
    return bomb;
}

GameObject* AddDynamite(GameObject* row, float x) {
    GameObject* dynamite = Hazard(row, "zhaYao_1_error", x);
    Node(dynamite, "zhaYao");
    Effect(dynamite, "boomTxPar", false);
    auto* fuse = dynamite->AddComponent<AudioSource>();
    fuse->clip(uikit::ClipOf("Prefabs/OtherRes/zhaDanYinXianClip", 2));
    fuse->loop(true);
    fuse->playOnAwake(false);
    dynamite->AddComponent<ZhaDan>();
    return dynamite;
}

GameObject* AddBystander(GameObject* row, int32_t id, float x, Vector3 stepAsideLocal) {
    GameObject* bystander = AddPiece(row, "carLevel_luRen_" + std::to_string(id), x);
    Animated(bystander);
    // Each passer-by dances one of the six dances, by its number.
    bystander->AddComponent<CarLevel_LuRen>()->id = 1 + (id - 1) % 6;
    // Her hair swings, except in a browser player.
    GameObject* hair = Node(bystander->transform()->Find("mode")->gameObject(), "hair", {0, 1.6f, 0});
    auto* bones = hair->AddComponent<BonePhysics>();
    bones->root = Ref<Transform>(hair->transform());
    bystander->AddComponent<ActiveDynamianBone>()->bonePhysics = bones;
    Node(Node(bystander, "points"), "point_1", stepAsideLocal);
    return bystander;
}

GameObject* AddRoadChange(GameObject* level, GameObject* row) {
    GameObject* trigger = Node(row, "changeRoad_1");
    Trigger(trigger, {4, 2, 0.2f});
    Node(trigger, "adIcon", {0, 1.5f, 2});
    GameObject* girl = Node(Node(trigger, "Scene"), "Littlegirl", {1.2f, 0, 4});
    Animated(girl)->Play("Little girl_1");
    auto* cry = girl->AddComponent<AudioSource>();
    cry->loop(true);
    Node(girl, "title", {0, 2, 0});
    GameObject* txs = Node(girl, "txs");
    Effect(txs, "hitTeiLian", false);
    Effect(txs, "tx_yanLei", true);
    Node(girl, "Iron lock");
    Node(Node(trigger, "Points"), "targetPoint", {0.8f, 0, 3.4f});
    // The special road runs on at the track's own height: the finish platforms stand on the track, and a road
    // above it would carry her over her finish.
    GameObject* road = Node(Node(ChildOrNew(level, "scenes"), "specialRoad"), "specialRoad_1");
    road->transform()->position(trigger->transform()->position() + Vector3(0, 0, 10));
    Node(Node(road, "Points"), "startPoint");
    GameObject* scene = ChildOrNew(level, "SpecialChangeScene");
    Node(scene, "before");
    Node(scene, "after", {}, false);
    return trigger;
}

namespace {

// The parts of a piece's name; "" past the end.
std::string NamePartOf(const std::string& name, size_t i, char separator = '_') {
    size_t start = 0;
    for (size_t k = 0; k < i; ++k) {
        start = name.find(separator, start);
        if (start == std::string::npos) return "";
        ++start;
    }
    return name.substr(start, name.find(separator, start) - start);
}

float NameNumber(const std::string& name, size_t i) {
    const std::string text = NamePartOf(name, i);
    return text.empty() ? 0 : std::stof(text);
}

// The level root above a row of a track line ("GameTools/GameTools_1/<line>/<row>").
GameObject* LevelAbove(GameObject* row) {
    GameObject* go = row;
    for (int i = 0; i < 4 && go; ++i) {
        Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return go;
}

template <class F>
void Register(const char* key, F build) {
    content::levels::AddPieceBuilder(key, [build](GameObject* row, const content::levels::Piece& p) {
        GameObject* piece = build(row, p);
        Vector3 at = piece->transform()->localPosition();
        at.x = p.x;
        piece->transform()->localPosition(at);
        return piece;
    });
}

}  // namespace

void RegisterTrackPieceBuilders() {
    using content::levels::Piece;
    Register("upDownPo_", [](GameObject* row, const Piece& p) { return AddSlope(row, NamePartOf(p.name, 1)); });
    Register("changeCameOffset_", [](GameObject* row, const Piece& p) {
        return AddCameraPreset(row, static_cast<int32_t>(NameNumber(p.name, 1)));
    });
    // A 90-degree turn on a straight track comes with its straight 4 ahead: the runner has turned a little by
    // then, so the straight snaps her back and pulls her onto the line.
    Register("roadDirPoint_", [](GameObject* row, const Piece& p) {
        const std::string direction = NamePartOf(p.name, 1);
        GameObject* turn = AddTurn(row, direction, NamePartOf(p.name, 2), NamePartOf(p.name, 4));
        if (direction == "right" || direction == "left") {
            GameObject* holder = turn->transform()->parent()->gameObject();
            GameObject* straight = Node(holder, "roadDirPoint_guiLing1_x_xiaoWan1_neiCe", {0, 0, 4});
            Trigger(straight, {6, 2, 0.2f});
        }
        return turn;
    });
    // The jumps land 8 ahead, a little lower into the water and back up onto the road.
    Register("jumpToOnePoint_1_1", [](GameObject* row, const Piece&) { return AddWaterJump(row, true, {0, -0.3f, 8}); });
    Register("jumpToOnePoint_1_2", [](GameObject* row, const Piece&) { return AddWaterJump(row, false, {0, 0, 8}); });
    Register("goToLandPoint_", [](GameObject* row, const Piece& p) {
        return AddLandingPath(row, NameNumber(p.name, 2), {Vector3(0, 0.5f, 4), Vector3(0, 0, 8)});
    });
    // Variant "moving": the coin rolls across the road.
    Register("money_levelMode", [](GameObject* row, const Piece& p) { return AddCoin(row, 0, p.variant == "moving"); });
    Register("moneySwitch_fall_", [](GameObject* row, const Piece& p) { return AddCoinSwitch(row, NameNumber(p.name, 2)); });
    // Variant "moving": the bomb rolls in its half of the road (the mover starts from the lane it is placed in).
    Register("boom_1__error", [](GameObject* row, const Piece& p) {
        const bool clothes = content::levels::KindOfLayout(row) != LevelType::carLevel;
        return AddBomb(row, p.x, clothes, p.variant == "moving");
    });
    Register("zhaYao_1_error", [](GameObject* row, const Piece&) { return AddDynamite(row); });
    Register("carLevel_luRen_", [](GameObject* row, const Piece& p) {
        return AddBystander(row, static_cast<int32_t>(NameNumber(p.name, 2)), 0, {3, 0, 1});
    });
    Register("niBaRenSlot", [](GameObject* row, const Piece&) { return AddMudManSlot(row); });
    Register("HuazhuangtaiTool", [](GameObject* row, const Piece&) { return AddMakeUpTable(row); });
    Register("changeRoad_1", [](GameObject* row, const Piece&) { return AddRoadChange(LevelAbove(row), row); });
    // The sprite's trigger stands beside the track lines, at its row's distance.
    content::levels::AddPieceBuilder("Spirit", [](GameObject* hideRes, const Piece&) { return AddHelperSprite(hideRes); });
    Register("jingLingDestoryTriger_", [](GameObject* row, const Piece& p) {
        return AddSpriteTrigger(LevelAbove(row), static_cast<int32_t>(NameNumber(p.name, 1)),
                                row->transform()->localPosition().z);
    });
}

}  // namespace content::track

RW_CONTENT_BUILDER(track_resources) { content::track::WriteTrackContent(); }
