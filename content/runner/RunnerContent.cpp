// What the level runner loads by resource path: its sounds, the wind effect, the carried eggs, the money barrel
// and the snowball, and the pooled effects.
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/runner/RunnerContent.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "runner/props/GameTool_Left_Right_Move.h"

using namespace engine;

namespace content::runner {

namespace {

GameObject* Node(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// An effect: a particle system with one playing child.
GameObject* Effect(const std::string& name) {
    GameObject* fx = Node(nullptr, name);
    fx->AddComponent<ParticleSystem>();
    Node(fx, "glow")->AddComponent<ParticleSystem>();
    return fx;
}

// A carried egg: a model and a trigger collider the set-up switches off.
GameObject* Egg(const std::string& name) {
    GameObject* egg = Node(nullptr, name);
    Node(egg, "model");
    auto* c = egg->AddComponent<SphereCollider>();
    c->isTrigger = true;
    return egg;
}

// The barrel or the snowball: the rolling model "mode" and the trigger "canTouchDirTrigger".
GameObject* RollingRide(const std::string& name) {
    GameObject* ride = Node(nullptr, name);
    Node(ride, "mode");
    GameObject* trigger = Node(ride, "canTouchDirTrigger");
    auto* box = trigger->AddComponent<BoxCollider>();
    box->isTrigger = true;
    return ride;
}

}  // namespace

const std::vector<std::pair<std::string, float>>& RunnerClips() {
    static const std::vector<std::pair<std::string, float>> clips = {
        {"jiaobu", 0.5f}, {"faDongJi_moTuoChe", 2}, {"faDongJi_qiChe", 2}, {"chibang", 1},
        {"meiRenYuZouLuClip", 1}, {"maTiSheng", 1}, {"luJiaoClip", 1.2f}, {"kongLongJiaoBuShengClip", 1},
        {"kongLongJiaoShengClip", 1.5f}, {"langJiaoBuClip", 1}, {"langJiaoClip", 1.5f}, {"niuJiaoClip", 1.5f},
        {"maJiaoClip", 1.5f}, {"luoTuoJiaoClip", 1.5f}, {"niaoJiaoClip", 1}, {"feiXingQiClip", 2},
        {"ufoClip", 2}, {"xiaoChuangClip", 2}, {"kuaiTingClip", 2}, {"huDunClip", 0.5f},
    };
    return clips;
}

void WriteRunnerContent() {
    for (const auto& [name, length] : RunnerClips()) uikit::ClipOf("Prefabs/OtherRes/" + name, length);
    WritePrefab("Prefabs/OtherRes/tx_feng", Effect("tx_feng"));
    for (const char* path : {"model_right_egg_2_20", "model_right_egg_4_20", "model_right_giftEggBox_4_20",
                             "langTou/model_right_egg_3_20", "chiBang", "egg_yellow/model_right_egg_4_20"}) {
        GameObject* egg = Egg(LeafName(path));
        // The wolf-head egg is the track's moving egg too: the level that carries it and its target panel stop it.
        if (std::string(path).rfind("langTou/", 0) == 0) {
            auto* mover = egg->AddComponent<GameTool_Left_Right_Move>();
            mover->canMove = true;
            mover->target = egg;
        }
        WritePrefab(std::string("Prefabs/OtherRes/") + path, egg);
    }
    GameObject* ears = Egg("erDuoBody");
    Node(ears, "Ears_1");
    Node(ears, "Ears_2");
    WritePrefab("Prefabs/OtherRes/erDuo/erDuoBody", ears);
    WritePrefab("Prefabs/OtherRes/qianTong_1", RollingRide("qianTong_1"));
    WritePrefab("Prefabs/OtherRes/Snowball", RollingRide("Snowball"));
    for (const char* fx : {"tx_maoPao", "poSuiTx", "jianModeToolShangGuang", "caiHongQiaoXingXingTx", "tx_yanLei",
                           "tx_poNi"}) {
        WritePrefab(std::string("Prefabs/OtherRes/") + fx, Effect(fx));
    }
}

}  // namespace content::runner

RW_CONTENT_BUILDER(runner_resources) { content::runner::WriteRunnerContent(); }
