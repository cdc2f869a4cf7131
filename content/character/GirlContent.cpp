// The girl: her animator controller, the full and the default-clothes models, the long-skirt, tails and cloak
// rigs, one resource per outfit piece, the body skins, the mud and the flower and bad-smell effects.
#include <algorithm>
#include <map>
#include <set>

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/BonePhysics.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "foundation/character/KO_Res_Other.h"
#include "foundation/character/Register.h"

using namespace engine;

namespace content::character {

namespace {

// Both ends are included: ("tail_", 1, 2) gives "tail_1" and "tail_2". A last number below the
// first gives an empty list.
std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// A null parent leaves the node as a root, as for the models, rigs and piece resources.
GameObject* Node(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

// The children a piece carries, with renderers filled from the piece's resource (bare skin, inner parts).
std::vector<std::string> PieceChildren(const std::string& piece) {
    // Placeholder and PieceResource both read this table, so a placeholder and its resource get
    // children of the same names. A new inner part belongs here, not in one of the two.
    static const std::map<std::string, std::vector<std::string>> kChildren{
        {"downClothing_0", {"bodySkin_0_1"}},
        {"upClothing_0", {"bodySkin_0_2"}},
        {"downClothing_5", {"bodySkin_5_1"}},
        {"downClothing_11", Numbered("bodySkin_11_", 1, 7)},
        {"downClothing_32", {"bodySkin_32"}},
        {"hair_0", {"hair_0_1"}},
        {"hair_14", {"hair_14_1"}},
    };
    // A piece without an entry has no inner parts, which is the usual case and no error.
    auto it = kChildren.find(piece);
    return it == kChildren.end() ? std::vector<std::string>{} : it->second;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "tail_1" passes, a name with "tail_" further in does not.
bool IsTail(const std::string& piece) { return piece.rfind("tail_", 0) == 0; }

// ---- materials, meshes and skins, written once and shared by the templates that name them ----

// Handles, so that a world reset between builds (tests) makes them anew.
struct Library {
    // Keyed by piece name, or by "piece/child" for inner parts, such as "hair_0/hair_0_1". The
    // same key gives the same material wherever it is used; the meshes follow the same scheme.
    std::map<std::string, Ref<Material>> materials;
    std::map<std::string, Ref<Mesh>> meshes;
    // Indexed by skin id, 0 to 7; Skin fills all eight at once.
    std::vector<Ref<Material>> skins;
    Ref<Texture2D> clothesTexture;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Derives a color from the name, so that pieces can be told apart without a color table. Each
// channel takes one of seven steps from 0.3 to 0.9: a hash of 100 gives 2, 0 and 2, so (0.5, 0.3,
// 0.5). The standard promises equal hashes only within one run, so nothing should depend on the
// exact colors.
Color Tint(const std::string& name) {
    size_t h = std::hash<std::string>{}(name);
    return Color(0.3f + (h % 7) / 10.0f, 0.3f + (h / 7 % 7) / 10.0f, 0.3f + (h / 49 % 7) / 10.0f, 1);
}

// The garments' texture: the whole-outfit shine draws over a piece's "_MainTex".
Texture2D* ClothesTexture() {
    // A reference to the library's own handle, so that the assignment below fills the library and
    // later calls find the texture.
    Ref<Texture2D>& t = Lib().clothesTexture;
    if (!t) t = Ref<Texture2D>(Texture2D::New(2, 2, Color::white(), "clothes"));
    return t.get();
}

Material* PieceMaterial(const std::string& piece) {
    // Indexing adds an empty handle for a new piece, which the block below fills. The clothes
    // texture is one object shared by all piece materials.
    Ref<Material>& m = Lib().materials[piece];
    if (!m) {
        m = Ref<Material>(Material::New(piece, "Lit"));
        m->SetColor("_BaseColor", Tint(piece));
        m->SetTexture("_MainTex", ClothesTexture());
    }
    return m.get();
}

// One quad per key, 0.2 by 0.2, kept apart by name so that each piece can be written as its own
// mesh asset.
Mesh* PieceMesh(const std::string& piece) {
    Ref<Mesh>& m = Lib().meshes[piece];
    if (!m) m = Ref<Mesh>(Mesh::NewQuad(0.2f, 0.2f, piece));
    return m.get();
}

// The body skins "Prefabs/OtherRes/skin_" + id.
Material* Skin(int id) {
    std::vector<Ref<Material>>& skins = Lib().skins;
    // The first handle stands for the whole set: when it is empty, all eight are made again, so
    // that ids and list positions stay in step.
    if (skins.size() < 8 || !skins[0]) {
        skins.clear();
        for (int i = 0; i < 8; ++i) {
            Material* skin = Material::New("skin_" + std::to_string(i), "Lit");
            // Skins darken with the id, from (1, 0.8, 0.7) for 0 to (0.44, 0.31, 0.28) for 7.
            skin->SetColor("_BaseColor", Color(1.0f - i * 0.08f, 0.8f - i * 0.07f, 0.7f - i * 0.06f, 1));
            skins.emplace_back(skin);
        }
    }
    // An id outside 0 to 7 answers null, which Renders would take as a request for the piece's own
    // material.
    return id >= 0 && id < 8 ? skins[id].get() : nullptr;
}

// Without a given material the piece's own is looked up or made. With one, no piece material is
// created, which keeps unused entries out of the library.
void Renders(GameObject* go, const std::string& piece, Material* first = nullptr) {
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh(PieceMesh(piece));
    r->sharedMaterials({Ref<Material>(first ? first : PieceMaterial(piece))});
}

// A placeholder piece: renderers without mesh or materials, filled at its first activation.
GameObject* Placeholder(GameObject* group, const std::string& piece, bool active) {
    GameObject* go = Node(group, piece, active);
    go->AddComponent<SkinnedMeshRenderer>();
    go->AddComponent<AutoLoadCharaModeRes>();
    // Inner parts are active themselves and are hidden only through an inactive parent, so
    // activating the piece brings them along.
    for (const std::string& c : PieceChildren(piece)) Node(go, c, true)->AddComponent<SkinnedMeshRenderer>();
    // The same bone node is added in PieceResource, which keeps the two trees alike for tails.
    if (IsTail(piece)) Node(go, "Bone_" + piece);
    return go;
}

// The resource of a piece: the placeholder's shape, with mesh and materials.
GameObject* PieceResource(const std::string& key, const std::string& shape) {
    // The key names the resource and its assets, while the shape chooses the children. They differ
    // for "downClothing_11_2", which gets the seven bodySkin_11 children of "downClothing_11".
    GameObject* go = Node(nullptr, key);
    Renders(go, key);
    // Bare-skin children get body skin 0, and other inner parts, such as hair_0_1, get a material
    // of their own under "key/child".
    for (const std::string& c : PieceChildren(shape))
        Renders(Node(go, c), key + "/" + c, c.find("bodySkin") != std::string::npos ? Skin(0) : nullptr);
    if (IsTail(shape)) Node(go, "Bone_" + shape);
    return go;
}

// The bone tree shared by both models; answers "nodes".
GameObject* Bones(GameObject* model) {
    GameObject* nodes = Node(model, "nodes");
    GameObject* downBody = Node(nodes, "downBody");
    // The thighs mirror each other at 0.1 to either side, slightly below downBody.
    Node(downBody, "leftThigh")->transform()->localPosition({0.1f, -0.05f, 0});
    Node(downBody, "rightThigh")->transform()->localPosition({-0.1f, -0.05f, 0});
    GameObject* upBody1 = Node(downBody, "upBody1");
    upBody1->transform()->localPosition({0, 0.15f, 0});
    GameObject* upBody2 = Node(upBody1, "upBody2");
    upBody2->transform()->localPosition({0, 0.2f, 0});
    // The neck keeps its default position, so the head's 0.15 offset counts from upBody2.
    GameObject* head = Node(Node(upBody2, "neck"), "head");
    head->transform()->localPosition({0, 0.15f, 0});
    Node(head, "Bip001 HeadNub")->transform()->localPosition({0, 0.2f, 0});
    for (const char* side : {"left", "right"}) {
        // Each side gives one chain below upBody2, for example leftShoulder, leftBigArm,
        // leftSmallArm, leftHand.
        std::string s = side;
        GameObject* arm = Node(Node(upBody2, s + "Shoulder"), s + "BigArm");
        Node(Node(arm, s + "SmallArm"), s + "Hand");
    }
    // Lifts the whole skeleton by 0.9. With the offsets above, the head comes to 0.9 + 0.15 + 0.2
    // + 0.15 = 1.4 above the model's origin and the HeadNub to 1.6.
    nodes->transform()->localPosition({0, 0.9f, 0});
    return nodes;
}

}  // namespace

// ---- catalogue ----

const std::vector<SlotGroup>& Slots() {
    // Groups and items become children in exactly this order, so reordering changes child indices
    // in the model. Numbering starts at 0 for the clothing, hair and shoe groups, whose item 0 is
    // shown by default, and at 1 for the numbered accessories. There are 226 items in all.
    static const std::vector<SlotGroup> kSlots{
        {"downClothing", Numbered("downClothing_", 0, 55)},
        {"Hair", Numbered("hair_", 0, 20)},
        {"Face", {"face"}},
        {"Shoe", Numbered("shoe_", 0, 45)},
        {"upClothing", Numbered("upClothing_", 0, 45)},
        {"hat", Numbered("hat_", 1, 17)},
        {"wings", Numbered("wings_", 1, 3)},
        {"Eye shadow", {"Eye shadow_1", "Eye shadow_2", "Lips"}},
        {"glasses", Numbered("glasses_", 1, 3)},
        {"mask", Numbered("mask_", 1, 5)},
        {"Head cover", Numbered("Head cover_", 1, 25)},
    };
    return kSlots;
}

const std::vector<std::string>& LongSkirtItems() {
    // Every lower-body item: a gate may name any of them as a long skirt.
    static const std::vector<std::string> k = Numbered("downClothing_", 0, 55);
    return k;
}
const std::vector<std::string>& TailItems() {
    static const std::vector<std::string> k = Numbered("tail_", 1, 2);
    return k;
}
const std::vector<std::string>& CloakItems() {
    static const std::vector<std::string> k = Numbered("cloak_", 1, 2);
    return k;
}
// Used in two ways: BuildPlayerMode only asks whether an item is in the list, while
// BuildPlayerModeDefault pairs the items with its group names by position. The order therefore
// matters.
const std::vector<std::string>& DefaultShownItems() {
    static const std::vector<std::string> k{"downClothing_0", "hair_0", "face", "shoe_0", "upClothing_0"};
    return k;
}

// The layer numbers are positions in the layer list of BuildGirlController: 0 base, 1 neck, 2
// head, 3 hands, 4 legs. Changing one list means changing the other.
const std::vector<GirlState>& GirlStates() {
    // The lambda runs once, at the first call, so that the numbered states can be added by loops
    // to a list that is constant afterwards.
    static const std::vector<GirlState> kStates = [] {
        std::vector<GirlState> s{
            {0, "Idle", 2.0f, true},
            {0, "Run", 0.8f, true},
            {0, "idle_tiTai", 2.0f, true},
            {0, "Run_tiTai", 0.8f, true},
            {0, "idle_for_upClothing_38", 2.0f, true},
            {0, "shengShou", 0.8f, false},
            {0, "Fly_Start", 0.5f, false},
            {0, "Fly_Loop", 1.0f, true},
            {0, "juDan", 1.0f, false},
            {0, "carJumping", 0.35f, false},
            {0, "sitInCar_twoLuns", 1.0f, true},
            {0, "sitInCar_fourLuns_1", 1.0f, true},
            {0, "sitInCar_fourLuns_2", 1.0f, true},
            {0, "xiaChe_twoLuns", 1.4f, false},
            {0, "xiaChe_fourceLuns", 1.4f, false},
            {0, "zuoHaiGun", 1.0f, true},
            {0, "sitOnBird", 1.0f, true},
            {0, "qiXueRen", 1.0f, true},
            {0, "qiLu", 1.0f, true},
            {0, "qiHaiMa", 1.0f, true},
            {0, "xiaoTiao", 1.0f, false},
            {0, "xiaoTiao_1_1", 0.2f, false},
            {0, "xiaoTiao_1_2", 0.8f, false},
            {0, "xiangQianTiao_1", 0.23f, false},
            {0, "xiangQianTiao_2", 0.645f, false},
            {0, "xiangQianTiao_3", 0.29f, false},
            {0, "xiaHua_1", 0.567f, false},
            {0, "xiaHua_2", 0.333f, false},
            {0, "jumpDown_ready", 0.2f, false},
            {0, "jump_fanGun", 1.9835f, false},
            {0, "jump_fanGunToIdle", 0.3165f, false},
            {0, "fanZuoQiang_ShangQiang", 0.5f, false},
            {0, "fanZuoQiang", 1.1f, false},
            {0, "fanZuoQiang_xiaLai", 0.4f, false},
            {0, "jumpToWater_1", 1.666f, false},
            {0, "jumpToWater_2", 0.6f, false},
            {0, "Swimming", 1.0f, true},
            {0, "swimToIdle", 0.835f, false},
            {0, "SwimIdleTouch", 1.0f, true},
            {0, "JumpLeiTai_1", 2.1f, false},
            {0, "LeiTaiPosDingZhu_1", 1.0f, true},
            {0, "fanGun", 1.33f, false},
            {0, "fanGunToIdle", 0.133f, false},
            {0, "Cry_1", 2.0f, true},
            {0, "Cry_2", 2.0f, true},
            {0, "cuowu", 1.0f, false},
        };
        // The dance numbers have gaps (14 to 20, 23 and 25 to 30), so code that picks a dance
        // cannot take just any number up to 34.
        for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21, 22, 24, 31, 32, 33, 34})
            s.push_back({0, "Dance_" + std::to_string(d), 4.0f, true});
        // Each layer above the base needs a state named "empty", because BuildGirlController makes
        // it that layer's default.
        s.push_back({1, "empty", 1.0f, true});
        for (int i = 1; i <= 5; ++i) s.push_back({1, "boZiShenChang_" + std::to_string(i), 0.5f, false});
        s.push_back({2, "empty", 1.0f, true});
        s.push_back({2, "lockHead", 1.0f, true});
        s.push_back({3, "empty", 1.0f, true});
        for (int i = 1; i <= 2; ++i) s.push_back({3, "handScale_" + std::to_string(i), 0.5f, false});
        s.push_back({4, "empty", 1.0f, true});
        for (int i = 1; i <= 3; ++i) s.push_back({4, "daTuiXiaoTui_scale_" + std::to_string(i), 0.5f, false});
        return s;
    }();
    return kStates;
}

// ---- builders ----

AnimatorController* BuildGirlController() {
    // Each call makes a new controller. WriteGirlContent therefore builds one and passes it to
    // both models, so that both refer to the asset it wrote.
    AnimatorController* c = AnimatorController::Create("myCharacterAniControl");
    for (const char* layer : {"Base Layer", "neck", "head", "hands", "legs"}) {
        AnimatorControllerLayer& l = c->AddLayer(layer);
        // Converting one side to std::string compares the text; two plain character pointers would
        // compare addresses.
        l.defaultState = layer == std::string("Base Layer") ? "Idle" : "empty";
    }
    // The layers must all exist by now, since each state names its layer by index.
    for (const GirlState& s : GirlStates()) c->AddState(s.layer, s.name, s.length, s.loop);
    return c;
}

// The model holds a placeholder for every catalogue item, of which only the five default ones
// start active. No mesh or material is attached here, so the prefab refers to none of the pieces'
// assets.
GameObject* BuildPlayerMode(AnimatorController* controller) {
    GameObject* model = Node(nullptr, "playerMode");
    model->AddComponent<Animator>()->runtimeAnimatorController(controller);
    Bones(model);
    GameObject* render = Node(model, "Render");
    const std::vector<std::string>& shown = DefaultShownItems();
    for (const SlotGroup& slot : Slots()) {
        GameObject* group = Node(render, slot.group);
        for (const std::string& item : slot.items)
            Placeholder(group, item, std::find(shown.begin(), shown.end(), item) != shown.end());
    }
    return model;
}

GameObject* BuildPlayerModeDefault(AnimatorController* controller) {
    GameObject* model = Node(nullptr, "playerMode_default");
    model->AddComponent<Animator>()->runtimeAnimatorController(controller);
    Bones(model);
    GameObject* render = Node(model, "Render");
    // Runs parallel to DefaultShownItems: entry i is the parent of item i, "Hair" for "hair_0" for
    // example. A default item added there needs its group added here at the same position.
    const char* groups[] = {"downClothing", "Hair", "Face", "Shoe", "upClothing"};
    for (size_t i = 0; i < DefaultShownItems().size(); ++i) {
        const std::string& item = DefaultShownItems()[i];
        // The renderer uses the item's name as library key, so it shares mesh and material with
        // the item's resource instead of making a second pair.
        Renders(Node(Node(render, groups[i]), item), item);
    }
    return model;
}

GameObject* BuildLongSkirtRig() {
    GameObject* rig = Node(nullptr, "longSkirt");
    GameObject* bones = Node(rig, "Bone_downClothing_7");
    // The chain variable holds the innermost bone, Bone_downClothing_7_2, and not the first of the
    // two.
    GameObject* chain = Node(Node(bones, "Bone_downClothing_7_1"), "Bone_downClothing_7_2");
    // The component sits on the outer bone while its root points to the inner one. Both are in the
    // same tree, so the reference is written by path.
    bones->AddComponent<BonePhysics>()->root = Ref<Transform>(chain->transform());
    // Skirts follow the bones in child order, and all start hidden until one is chosen.
    for (const std::string& item : LongSkirtItems()) Placeholder(rig, item, false);
    return rig;
}

GameObject* BuildTailsRig() {
    GameObject* rig = Node(nullptr, "OtherDownBodys");
    for (const std::string& item : TailItems()) Placeholder(rig, item, false);
    return rig;
}

GameObject* BuildCloakRig() {
    GameObject* rig = Node(nullptr, "cloak");
    for (const std::string& item : CloakItems()) Placeholder(rig, item, false);
    return rig;
}

namespace {

GameObject* Effect(const std::string& name, Color color) {
    GameObject* fx = Node(nullptr, name);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main().startColor = color;
    // The child "glow" has a particle system of its own, so the color has to be set on both.
    Node(fx, "glow")->AddComponent<ParticleSystem>()->main().startColor = color;
    return fx;
}

}  // namespace

// Writes in order of dependence: shared texture and skins, mud, piece resources, controller, then
// the rigs and models. An object must have its resource path before something that refers to it is
// written, or the reference becomes null and counts as a problem.
void WriteGirlContent() {
    RegisterCharacterTypes();
    // Every piece material holds this texture as "_MainTex", so it goes out before the first of
    // them.
    WriteAsset("Textures/girl/clothes", ClothesTexture());
    // With their paths known from here on, the skins are only referred to by the pieces below and
    // not written again for each bare-skin child.
    for (int id = 0; id < 8; ++id) WriteAsset("Prefabs/OtherRes/skin_" + std::to_string(id), Skin(id));
    // Named so that a muddy piece reads "material_niBa (Instance)" when its material is instanced.
    Material* mud = Material::New("material_niBa", "Lit");
    mud->SetColor("_BaseColor", Color(0.36f, 0.25f, 0.13f, 1));
    // The path and the material's own name differ on purpose: references use the path, instances
    // take the name.
    WriteAsset("Materials/character/niQuanShen", mud);
    GameObject* otherRes = Node(nullptr, "OtherRes");
    otherRes->AddComponent<KO_Res_Other>()->material_niQuanShen = Ref<Material>(mud);
    WritePrefab("Prefabs/OtherRes", otherRes);

    // Piece resources: every item of every slot and rig, and the long skirt's own bare legs.
    // A rig's item named as a slot's shares its resource.
    std::vector<std::pair<std::string, std::string>> pieces;  // key, shape
    std::set<std::string> keys;
    auto add = [&](const std::string& key, const std::string& shape) {
        // The insert reports true only for a new key, so the first shape given for a key wins. The
        // long-skirt items all repeat downClothing items and are dropped here.
        if (keys.insert(key).second) pieces.push_back({key, shape});
    };
    for (const SlotGroup& slot : Slots())
        for (const std::string& item : slot.items) add(item, item);
    // Loops over pointers to the three lists, which avoids copying them.
    for (const auto* list : {&LongSkirtItems(), &TailItems(), &CloakItems()})
        for (const std::string& item : *list) add(item, item);
    // The one key whose shape has another name. With 226 slot items, two tails and two cloaks it
    // makes 231 resources.
    add("downClothing_11_2", "downClothing_11");
    for (const auto& [key, shape] : pieces) {
        GameObject* res = PieceResource(key, shape);
        // Meshes and materials first: the prefab names them by resource path.
        if (SkinnedMeshRenderer* r = res->GetComponent<SkinnedMeshRenderer>()) {
            WriteAsset("Models/girl/" + key, r->sharedMesh());
            WriteAsset("Materials/girl/" + key, r->sharedMaterial());
        }
        // Covers the direct children, which is as deep as PieceResource builds. A tail's bone node
        // has no renderer and is passed over.
        for (Transform* c : res->transform()->children())
            if (auto* r = c->gameObject()->GetComponent<SkinnedMeshRenderer>()) {
                WriteAsset("Models/girl/" + key + "/" + c->gameObject()->name, r->sharedMesh());
                // Body skin 0 already has a path and is skipped. A part like hair_0_1 has its own
                // material, which gets its path here.
                if (ResourcePathOf(r->sharedMaterial()).empty())
                    WriteAsset("Materials/girl/" + key + "/" + c->gameObject()->name, r->sharedMaterial());
            }
        // Comes last in the turn, when the renderers' meshes and materials all have paths.
        WritePrefab("Prefabs/PlayerModeRes/" + key, res);
    }

    AnimatorController* controller = BuildGirlController();
    // Both models' Animators refer to this controller, so it is written ahead of them.
    WriteAsset("Prefabs/OtherRes/myCharacterAniControl", controller);
    WritePrefab("Prefabs/OtherRes/longSkirt", BuildLongSkirtRig());
    WritePrefab("Prefabs/OtherRes/OtherDownBodys", BuildTailsRig());
    WritePrefab("Prefabs/OtherRes/cloak", BuildCloakRig());
    WritePrefab("Prefabs/playerMode", BuildPlayerMode(controller));
    // The default-clothes model draws at once: its renderers carry their meshes and materials.
    GameObject* plain = BuildPlayerModeDefault(controller);
    // Meshes and materials come from the library by piece name, so the loop above has normally
    // written them already. The checks below write only what still lacks a path, which keeps an
    // asset from being written twice.
    for (SkinnedMeshRenderer* r : plain->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        std::string piece = r->gameObject()->name;
        if (ResourcePathOf(r->sharedMesh()).empty()) WriteAsset("Models/girl/" + piece, r->sharedMesh());
        if (ResourcePathOf(r->sharedMaterial()).empty()) WriteAsset("Materials/girl/" + piece, r->sharedMaterial());
    }
    WritePrefab("Prefabs/playerMode_default", plain);

    WritePrefab("Prefabs/OtherRes/tx_xianHua", Effect("tx_xianHua", Color(1, 0.6f, 0.8f, 1)));
    WritePrefab("Prefabs/OtherRes/tx_niQiPao", Effect("tx_niQiPao", Color(0.4f, 0.5f, 0.2f, 1)));
}

}  // namespace content::character

// The holder of the last won look is a root of "Main", so that it exists from the first load on. It goes into
// the scene once the game's own type registration knows it (the game could not load it otherwise).
RW_CONTENT_BUILDER(character_models) {
    // Asked before WriteGirlContent, because that calls RegisterCharacterTypes and could change
    // the answer. Moving this line down would defeat the check.
    bool holderKnown = TypeRegistry::Has(GuoGuanLevelPlayerModePar::TypeName);
    content::character::WriteGirlContent();
    // Leaves out only the holder; the girl's own content has been written either way.
    if (!holderKnown) return;
    GameObject* holder = GameObject::Create("GuoGuanLevelPlayerModePar", false);
    holder->AddComponent<GuoGuanLevelPlayerModePar>();
    // This only queues the root. The scene file itself is written by Finish, with its roots in the
    // order they were added.
    content::AddSceneRoot("Main", holder);
}
