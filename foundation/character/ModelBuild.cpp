// Building the girl's model for a role, and the lazy outfit pieces with their level-wide resource cache.
#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/BonePhysics.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharaModeRunner.h"
#include "foundation/character/CharacterModelService.h"
#include "foundation/character/KO_Res_Other.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace charamode {

// Walks from the global root to the main UI to the level and answers null as soon as one link is
// missing. AutoLoadCharaModeRes::Load reads that null as "no level", so this decides where a
// piece's resource comes from.
GameObject* LevelObj() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* mainUI = root ? root->mainUI.get() : nullptr;
    return mainUI ? mainUI->levelObj.get() : nullptr;
}

CharaModeRunner* LevelPlayer() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* mainUI = root ? root->mainUI.get() : nullptr;
    // The stored player is an engine object and CharaModeRunner is a separate interface, so a
    // runtime cast is needed to reach it. A player that does not implement the interface gives
    // null.
    return mainUI ? dynamic_cast<CharaModeRunner*>(mainUI->levelPlayer.getObject()) : nullptr;
}

// The result is never empty: "downClothing_11" gives "downClothing" and "11", a text without '_'
// comes back as its one part, and a trailing '_' adds an empty last part.
std::vector<std::string> SplitUnderscore(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find('_', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

int32_t IntPart(const std::string& text, size_t index) {
    std::vector<std::string> parts = SplitUnderscore(text);
    int32_t value = 1;
    // Guards the indexing below: a text without '_' has one part, so index 1 answers 0.
    if (index >= parts.size()) return 0;
    StringConversion::TryParseInt(parts[index], value);
    return value;
}

}  // namespace charamode

using namespace charamode;

namespace {

constexpr int kFullModelLayer = 12;

// The values are relative to the parent, so the object must already hang under its bone. Scale is
// left alone, which is why callers set it themselves.
void SetLocalPose(GameObject* go, Vector3 position, Vector3 angles) {
    go->transform()->localPosition(position);
    go->transform()->localEulerAngles(angles);
}

// Instantiates a rig template under a bone of the model; null (logged by the loader) when either is missing.
GameObject* AttachRig(const char* templatePath, GameObject* bone) {
    GameObject* tpl = LoadOther<GameObject>(templatePath);
    if (!tpl || !bone) return nullptr;
    // SetCharacterModeView finds the rigs again through CharaModeAttachmentPath, so the template's
    // name and the bone passed in must keep matching those paths, such as
    // "nodes/downBody/longSkirt(Clone)".
    return Instantiate(tpl, bone->transform());
}

// The mud every muddy piece shares; the level loader normally holds the template's component already.
Material* SharedMud() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_Res_Other* res = root ? root->resOther.get() : nullptr;
    if (!res) res = LoadOther<KO_Res_Other>("Prefabs/OtherRes");
    return res ? res->GetMaterial_NiBa() : nullptr;
}

// Fills a placeholder renderer from its source: the source's mesh, and either mud on every slot, or this
// renderer's own copies of the source's materials (element 0 then replaced by the body skin when given).
void FillRenderer(SkinnedMeshRenderer* piece, const SkinnedMeshRenderer* source, bool muddy, Material* skin) {
    piece->sharedMesh(source->sharedMesh());
    const std::vector<Ref<Material>>& from = source->sharedMaterials();
    if (muddy) {
        Material* mud = SharedMud();
        // One entry per source slot, all referring to the same material: a source with three
        // materials gives three references to the one mud.
        piece->sharedMaterials(std::vector<Ref<Material>>(from.size(), Ref<Material>(mud)));
    } else {
        piece->sharedMaterials(from);
        // Reading materials() is what gives the renderer its own copies, so the call matters even
        // when no skin follows.
        std::vector<Ref<Material>> copies = piece->materials();
        if (skin && !copies.empty()) {
            copies[0] = Ref<Material>(skin);
            piece->sharedMaterials(copies);
        }
    }
    piece->shadowCastingMode(ShadowCastingMode::On);
}

}  // namespace

// ---- the piece cache ----

CharaModeResCache* CharaModeResCache::Of(GameObject* levelObj) {
    // The cache is a component of the level object and its instances are children of that object,
    // so both go away with the level. It is added the first time a piece asks for it.
    if (!levelObj) return nullptr;
    if (auto* cache = levelObj->GetComponent<CharaModeResCache>()) return cache;
    return levelObj->AddComponent<CharaModeResCache>();
}

// ---- lazy pieces ----

std::string AutoLoadCharaModeRes::ResKey(GameObject* piece) {
    std::string key = piece->name;
    Transform* parent = piece->transform()->parent();
    // The long skirt rig has a piece with the same name as one in the normal lower-body group, but
    // with a different resource. Under a parent such as "longSkirt(Clone)" the key becomes
    // "downClothing_11_2"; elsewhere it stays "downClothing_11".
    if (key == "downClothing_11" && parent && parent->gameObject()->name.find("longSkirt") != std::string::npos)
        key = "downClothing_11_2";
    return key;
}

void AutoLoadCharaModeRes::Awake() {
    if (loaded_) return;
    // Set before loading, so a piece gets one attempt. When its resource is missing, Load returns
    // early and the placeholder stays as it was.
    loaded_ = true;
    Load();
}

void AutoLoadCharaModeRes::Load() {
    GameObject* piece = gameObject();
    std::string key = ResKey(piece);
    std::string path = "Prefabs/PlayerModeRes/" + key;

    // With a level loaded, one inactive instance per key under the level object serves every model of the
    // level. Without one (the home scene), the loaded template itself is the source.
    GameObject* source = nullptr;
    if (GameObject* levelObj = LevelObj()) {
        CharaModeResCache* cache = CharaModeResCache::Of(levelObj);
        auto it = cache->charaModeResDict.find(key);
        // The reference is tested as well as the key, because the cached instance may have been
        // destroyed. A new instance then replaces the entry.
        if (it != cache->charaModeResDict.end() && it->second) {
            source = it->second.get();
        } else {
            GameObject* tpl = LoadOther<GameObject>(path);
            if (!tpl) return;
            source = Instantiate(tpl, levelObj->transform());
            cache->charaModeResDict[key] = Ref<GameObject>(source);
            // The instance only lends its meshes and materials, so it must not be drawn itself.
            source->SetActive(false);
        }
    } else {
        source = LoadOther<GameObject>(path);
        if (!source) return;
    }

    CharaModeRunner* runner = piece->GetComponentInParent<CharaModeRunner>();
    // A piece with no runner above it gets skin 0 and unmuddied clothes.
    int32_t skinId = runner ? runner->CharaModeSkinId() : 0;
    bool muddy = runner ? runner->CharaModeClothesMuddy() : false;

    if (auto* own = piece->GetComponent<SkinnedMeshRenderer>())
        if (auto* from = source->GetComponent<SkinnedMeshRenderer>()) FillRenderer(own, from, muddy, nullptr);

    // Children pair by index: the resource has the placeholder's child order.
    Transform* pt = piece->transform();
    Transform* st = source->transform();
    // The index is the only link between the two sides, so reordering children in one prefab alone
    // would pair the wrong meshes. Children without a skinned renderer are passed over but still
    // count.
    for (int i = 0; i < pt->childCount(); ++i) {
        GameObject* child = pt->GetChild(i)->gameObject();
        auto* own = child->GetComponent<SkinnedMeshRenderer>();
        Transform* sourceChild = st->GetChild(i);
        if (!own || !sourceChild) continue;
        auto* from = sourceChild->gameObject()->GetComponent<SkinnedMeshRenderer>();
        if (!from) continue;
        Material* skin = nullptr;
        // Mud fills every slot, so no skin is loaded for a muddy runner. Otherwise skin id 3 loads
        // "Prefabs/OtherRes/skin_3", which replaces element 0 of this child's materials.
        if (!muddy && child->name.find("bodySkin") != std::string::npos)
            skin = LoadOther<Material>("Prefabs/OtherRes/skin_" + std::to_string(skinId));
        FillRenderer(own, from, muddy, skin);
    }
}

// ---- the model build ----

std::vector<GameObject*> CharacterModelService::LoadCharaModeAndInit(GameObject* charaModePar,
                                                                     LoadCharacterType loadCharacterType) {
    auto* controller = LoadOther<AnimatorController>("Prefabs/OtherRes/myCharacterAniControl");
    Transform* parent = charaModePar ? charaModePar->transform() : nullptr;

    if (loadCharacterType == LoadCharacterType::OnlyHasDefaultClother) {
        GameObject* tpl = LoadOther<GameObject>("Prefabs/playerMode_default");
        return {tpl ? Instantiate(tpl, parent) : nullptr};
    }

    // The size is fixed so callers can index by position. A part whose template or bone is missing
    // leaves its place null instead of shifting the later ones.
    std::vector<GameObject*> result(5, nullptr);
    GameObject* tpl = LoadOther<GameObject>("Prefabs/playerMode");
    if (!tpl) return result;
    GameObject* model = Instantiate(tpl, parent);
    result[0] = model;
    Animator* animator = model->GetComponent<Animator>();
    // The controller goes in before Play below, because "Idle" has to be looked up among its
    // states.
    if (animator) animator->runtimeAnimatorController(controller);
    SetLocalPose(model, Vector3::zero(), Vector3::zero());
    model->transform()->localScale(Vector3::one());
    model->SetActive(true);
    if (animator) animator->Play("Idle", 0);

    // One bone-physics component per parent: copies left by earlier builds would fight over the same bones.
    if (charaModePar) {
        std::vector<BonePhysics*> physics = charaModePar->GetComponents<BonePhysics>();
        // The loop starts at 1 to keep the first component. These sit on the parent, not on the
        // model, so they outlive a replaced model.
        for (size_t i = 1; i < physics.size(); ++i) Destroy(physics[i]);
    }

    if (GameObject* head = Find(model, "nodes/downBody/upBody1/upBody2/neck/head")) {
        GameObject* anchor = GameObject::Create("tx_yanLei_parNode");
        // With false the anchor does not keep its world position, and the pose set next is
        // relative to the head.
        anchor->transform()->SetParent(head->transform(), false);
        SetLocalPose(anchor, Vector3(-0.076f, 0.103f, -0.018f), Vector3::zero());
        anchor->transform()->localScale(Vector3::one());
        result[1] = anchor;
    }

    GameObject* downBody = Find(model, "nodes/downBody");
    if (GameObject* skirt = AttachRig("Prefabs/OtherRes/longSkirt", downBody)) {
        SetLocalPose(skirt, Vector3(1.032f, 0.032f, -0.179f), Vector3(3, 278.7f, 176.9f));
        skirt->transform()->localScale(Vector3::one());
        // The skirt starts with this one child shown, while the tails and the cloak below start
        // with none, until a look picks an item.
        MyTool::ShowObjTargetChildObj(skirt, "Bone_downClothing_7");
        result[2] = skirt;
    }
    if (GameObject* tails = AttachRig("Prefabs/OtherRes/OtherDownBodys", downBody)) {
        SetLocalPose(tails, Vector3(1.006f, 0.026f, -0.173f), Vector3(85.668f, 144.207f, -134.547f));
        MyTool::ShowObjTargetChildObj(tails, "");
        result[3] = tails;
    }
    // The cloak hangs below upBody1, unlike the other two rigs, so it also follows that node's
    // scale when a look shrinks the upper body.
    if (GameObject* cloak = AttachRig("Prefabs/OtherRes/cloak", Find(model, "nodes/downBody/upBody1/upBody2"))) {
        SetLocalPose(cloak, Vector3(1.241f, -0.136f, -0.005f), Vector3(-83.292f, 60.512f, 29.869f));
        cloak->transform()->localScale(Vector3::one());
        MyTool::ShowObjTargetChildObj(cloak, "");
        result[4] = cloak;
    }

    // Done last so that the anchor and the three rigs, attached above, get the layer too.
    MyTool::SetLayerRecursively(model, kFullModelLayer);
    return result;
}
