// Playing the girl's animations: the long-skirt and cloak rigs follow the legs' length, the upper body's size
// and the kind of animation; and the shoes that click.
#include <algorithm>
#include <array>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "foundation/MyTool.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharaModeRunner.h"
#include "foundation/character/CharacterModelService.h"

using namespace engine;
using namespace charamode;

namespace {

struct Pose {
    Vector3 position;
    Vector3 angles;
    Vector3 scale;
};

Vector3 All(float s) { return Vector3(s, s, s); }

const Vector3 kCloakAngles(-83.292f, 60.512f, 29.869f);

// The rig poses for one thigh scale.
struct LegPoses {
    float thigh;
    Pose skirtDance;
    Pose skirtStageBigUpperBody;
    Pose skirtOther;
    Vector3 cloakPosU1, cloakScaleU1;
    Vector3 cloakPosU2, cloakScaleU2;
};

const std::array<LegPoses, 3> kLegPoses{{
    {1.0f,
     {Vector3(1.03f, 0.107f, -0.023f), Vector3(6.1f, 271.6f, 176.9f), All(1)},
     {Vector3(1.029f, 0.031f, -0.162f), Vector3(3, 278.7f, 176.9f), All(1)},
     {Vector3(1.028651f, 0.01627095f, -0.02409685f), Vector3(2.7f, 270.8f, 175.5f), All(1)},
     Vector3(1.2413f, -0.1360141f, -0.005243944f), All(1),
     Vector3(0.502f, -0.118f, -0.001f), Vector3(0.6f, 0.5f, 0.5f)},
    {0.5f,
     {Vector3(0.642f, 0.03f, -0.05f), Vector3(2.8f, 274.2f, 176.7f), All(0.7f)},
     {Vector3(0.469f, 0.034f, -0.079f), Vector3(3, 278.7f, 176.9f), All(0.6f)},
     {Vector3(0.4906355f, 0.03286593f, -0.01480404f), Vector3(2.7f, 270.6f, 175.5f), All(0.6f)},
     Vector3(0.63f, -0.121f, -0.003f), All(0.6f),
     Vector3(0.334f, -0.105f, -0.007f), Vector3(0.6f, 0.4f, 0.4f)},
    {1.5f,
     {Vector3(1.467f, 0.448f, -0.015f), Vector3(17.1f, -88.326f, 191.599f), All(1.4f)},
     // The stage pose takes the ordinary pose at this leg length.
     {Vector3(1.163f, -0.024f, 0), Vector3(0, -90, 180), All(1.1f)},
     {Vector3(1.163f, -0.024f, 0), Vector3(0, -90, 180), All(1.1f)},
     Vector3(1.2413f, -0.1360141f, -0.005243944f), All(1),
     Vector3(0.643f, -0.129f, -0.001f), All(0.6f)},
}};

void Apply(GameObject* go, const Pose& pose) {
    Transform* t = go->transform();
    t->localPosition(pose.position);
    t->localEulerAngles(pose.angles);
    t->localScale(pose.scale);
}

}  // namespace

void CharacterModelService::CharacterPlayeAni(GameObject* characterMode, const std::string& aniName, int layer,
                                              bool isOnlyHasDefaultClothesPlayer) {
    if (!characterMode) return;
    if (auto* animator = characterMode->GetComponent<Animator>()) animator->Play(aniName, layer);
    if (isOnlyHasDefaultClothesPlayer) return;

    // Played every frame of a run: the nodes are looked up once and kept.
    static ModelNodes<5> rig({kLeftThigh, kUpBody1, CharaModeAttachmentPath(CharaModeAttachment::longSkirt), CharaModeAttachmentPath(CharaModeAttachment::cloak), "Render/downClothing/downClothing_11"});
    const auto& nodes = rig.Of(characterMode);
    GameObject* leftThigh = nodes[0];
    GameObject* upBody1 = nodes[1];
    // A missing node reads as a proportion the table does not know, which leaves everything as it is.
    float t = leftThigh ? leftThigh->transform()->localScale().x : -1.0f;
    float u = upBody1 ? upBody1->transform()->localScale().x : -1.0f;
    bool dance = aniName.find("Dance_") != std::string::npos;
    bool stage = aniName == "LeiTaiPosDingZhu_1";
    Vector3 p = characterMode->transform()->localPosition();
    GameObject* skirt = nodes[2];
    GameObject* cloak = nodes[3];

    float y = p.y;
    for (const LegPoses& legs : kLegPoses) {
        if (t != legs.thigh) continue;
        if (skirt) Apply(skirt, dance ? legs.skirtDance : stage && u == 2.0f ? legs.skirtStageBigUpperBody : legs.skirtOther);
        if (cloak && u == 1.0f) Apply(cloak, {legs.cloakPosU1, kCloakAngles, legs.cloakScaleU1});
        if (cloak && u == 2.0f) Apply(cloak, {legs.cloakPosU2, kCloakAngles, legs.cloakScaleU2});
        y = legs.thigh == 1.0f ? 0.0f : legs.thigh == 1.5f ? 0.55f : stage ? -0.5f : -0.45f;
    }

    // Bare legs under a worn long skirt.
    if (skirt && skirt->activeInHierarchy()) {
        bool worn = false;
        for (Transform* c : skirt->transform()->children())
            if (c->gameObject()->name != "Bone_downClothing_7" && c->gameObject()->activeInHierarchy()) {
                worn = true;
                break;
            }
        if (worn)
            if (GameObject* legs = nodes[4]) {
                static constexpr const char* kSkins[] = {"bodySkin_11_1", "bodySkin_11_6", "bodySkin_11_7", "bodySkin_11_5"};
                const size_t n = t == 1.5f ? 4 : 3;
                auto shown = [&](const std::string& name) {
                    return std::any_of(kSkins, kSkins + n, [&](const char* s) { return name == s; });
                };
                // Shown as they must be already (every frame of the run): nothing to switch.
                bool settled = legs->activeSelf();
                for (Transform* c : legs->transform()->children())
                    settled = settled && c->gameObject()->activeSelf() == shown(c->gameObject()->name);
                if (!settled) {
                    legs->SetActive(true);
                    MyTool::ShowObjTargetChildObjs(legs, std::vector<std::string>(kSkins, kSkins + n));
                }
            }
    }

    characterMode->transform()->localPosition(Vector3(p.x, y, p.z));
}

bool CharacterModelService::CanPlayGaoGenXieSound(GameObject* charactorMode) {
    // Asked at every step of the run: the shoes are looked up once and kept.
    static ModelNodes<6> found({"Render/Shoe", "Render/Shoe/shoe_10", "Render/Shoe/shoe_13", "Render/Shoe/shoe_31",
                                "Render/Shoe/shoe_39", "Render/Shoe/shoe_40"});
    if (!charactorMode) return false;
    const auto& nodes = found.Of(charactorMode);
    GameObject* shoes = nodes[0];
    if (!shoes || MyTool::AreAllChildrenHidden(shoes)) return false;
    for (size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i] && nodes[i]->activeInHierarchy()) return false;
    return true;
}

void CharacterModelService::CheckIsStopGaoGenJiaoBuSheng(GameObject* charactorMode) {
    if (!charactorMode || CanPlayGaoGenXieSound(charactorMode)) return;
    // Only the runner wearing these shoes: a rival's shoe change must not silence the player.
    CharaModeRunner* runner = charactorMode->GetComponentInParent<CharaModeRunner>();
    AudioSource* steps = runner ? runner->CharaModeFootsteps() : nullptr;
    if (steps) steps->Stop();
}
