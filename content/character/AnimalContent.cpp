// The rides and pets: the turtle, the bird, the snowman and the six pet mounts, with their skins, ornaments,
// bones the girl sits on, and level and home collider groups.
#include <map>

#include "content/Builder.h"
#include "content/MaterialSet.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "foundation/character/ChongWuZuoQi.h"
#include "foundation/UiEffects.h"
#include "foundation/character/Register.h"

using namespace engine;

namespace content::character {

namespace {

// A null parent leaves the node as a root, which is how each Build function here starts its tree.
GameObject* Node(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

// A chain of nodes along a "a/b/c" path (existing ones reused); answers the last.
GameObject* Path(GameObject* root, const std::string& path) {
    GameObject* at = root;
    size_t start = 0;
    // Each turn takes the name up to the next slash, looks for it below the node reached so far
    // and makes it when it is missing. For "body/Bone005/Bone006" on a new mount, "body" is found,
    // the two bones are made in turn, and Bone006 is answered.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* t = at->transform()->Find(part);
        at = t ? t->gameObject() : Node(at, part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Assets shared by the trees built here. The mesh and the controller stay null until Draw and
// Controller first need them.
struct Library {
    MaterialSet materials;
    Ref<Mesh> mesh;
    Ref<AnimatorController> controller;
};
Library& Lib() {
    static Library lib;
    return lib;
}

Material* Mat(const std::string& name, Color color) { return Lib().materials.Get(name, color); }

// Every drawn part uses the same cube mesh; parts differ only in material. Going through Mat also
// puts the material into the library, from which WriteAnimalContent later writes it.
void Draw(GameObject* go, const std::string& material, Color color) {
    if (!Lib().mesh) Lib().mesh = Ref<Mesh>(Mesh::NewCube(1, "animalPart"));
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh(Lib().mesh.get());
    r->sharedMaterials({Ref<Material>(Mat(material, color))});
}

// Made once and then shared, so every Animator refers to the one controller that
// WriteAnimalContent writes.
AnimatorController* Controller() {
    if (!Lib().controller) {
        AnimatorController* c = AnimatorController::Create("animalAniControl");
        // This first layer gets index 0, the index passed to each AddState below. Its default is
        // given by name, so the "idle" state must keep that exact name.
        c->AddLayer("Base Layer").defaultState = "idle";
        c->AddState(0, "idle", 2.0f, true);
        c->AddState(0, "run", 0.8f, true);
        c->AddState(0, "move", 1.0f, true);
        c->AddState(0, "luDianTou", 1.0f, false);
        c->AddState(0, "jump_1", 0.2665f, false);
        c->AddState(0, "Stand up", 2.23f, false);
        c->AddState(0, "Lie", 6.11f, true);
        c->AddState(0, "tang", 3.0f, true);
        c->AddState(0, "attack", 0.46f, false);
        c->AddParameter("toTang2", AnimatorControllerParameterType::Bool);
        Lib().controller = Ref<AnimatorController>(c);
    }
    return Lib().controller.get();
}

void Animated(GameObject* go) { go->AddComponent<Animator>()->runtimeAnimatorController(Controller()); }

// Skins "skin_" + n (first..last), the first shown.
void Skins(GameObject* group, const std::string& stem, int first, int last) {
    // The color follows from the number alone: skin 0 is (0.3, 0.6, 0.9) and skin 7 is (0.86, 0.6,
    // 0.34). The snowman's "skin_1" and a mount's "skin_1" therefore ask for the same material
    // name with the same color.
    for (int i = first; i <= last; ++i)
        Draw(Node(group, stem + std::to_string(i), i == first), stem + std::to_string(i),
             Color(0.3f + 0.08f * i, 0.6f, 0.9f - 0.08f * i, 1));
}

// The name decides the kind of collider: one containing "Level" becomes a trigger, as with
// "Colliders_LevelUse", while "Colliders_HouseUse" stays solid. Renaming a group can change how it
// collides.
void ColliderGroup(GameObject* colliders, const std::string& name, bool active) {
    auto* box = Node(colliders, name, active)->AddComponent<BoxCollider>();
    box->isTrigger = name.find("Level") != std::string::npos;
}

}  // namespace

// Seat paths are relative to the mount's root and begin with "body", the node BuildMount makes
// before it walks them. The name is both the root's name and part of the prefab path.
const std::vector<MountInfo>& Mounts() {
    static const std::vector<MountInfo> kMounts{
        {"chongWuZuoQi_1_huiLu", "body/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1"},
        {"chongWuZuoQi_2_konLong", "body/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1"},
        {"chongWuZuoQi_3_lang", "body/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1"},
        {"chongWuZuoQi_4_niu", "body/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1"},
        {"chongWuZuoQi_5_ma", "body/Bone005/Bone006"},
        {"chongWuZuoQi_6_luoTuo", "body/transform2/joint1/joint2"},
    };
    return kMounts;
}

// The Animator sits on the root here, while the bird has it on its "model" child; state changes
// must be sent to the right node.
GameObject* BuildTurtle() {
    GameObject* turtle = Node(nullptr, "Turtle");
    Animated(turtle);
    Draw(Node(turtle, "model"), "turtle", Color(0.3f, 0.6f, 0.3f, 1));
    GameObject* decorate = Node(turtle, "T_Decorate");
    // All three ornaments start active and share one material.
    for (int i = 1; i <= 3; ++i) Draw(Node(decorate, "T_Decorate_" + std::to_string(i)), "turtleDecorate", Color(1, 0.8f, 0.2f, 1));
    Node(turtle, "Bone_Turtle_001")->transform()->localPosition({0, 0.3f, 0});
    return turtle;
}

GameObject* BuildBird() {
    GameObject* bird = Node(nullptr, "Bird");
    GameObject* model = Node(bird, "model");
    Animated(model);
    Node(model, "Bip01")->transform()->localPosition({0, 0.5f, 0});
    GameObject* decorate = Node(model, "B_Decorate");
    for (int i = 1; i <= 3; ++i) Draw(Node(decorate, "B_Decorate_" + std::to_string(i)), "birdDecorate", Color(1, 0.5f, 0.5f, 1));
    Skins(Node(model, "bodySkins"), "bodySkin_", 1, 3);
    return bird;
}

// Nine wearable pieces, three of each kind, start hidden, so the plain snowman shows only skin_1.
GameObject* BuildSnowman() {
    GameObject* snowman = Node(nullptr, "Snowman");
    Animated(snowman);
    GameObject* decorate = Node(snowman, "decotate");
    for (const char* kind : {"hat", "weiJin", "quanTao"}) {
        GameObject* group = Node(decorate, kind);
        // The pieces of one kind share a material named after the kind, so "hat_1" to "hat_3" all
        // draw with "hat".
        for (int i = 1; i <= 3; ++i)
            Draw(Node(group, std::string(kind) + "_" + std::to_string(i), false), kind, Color(0.8f, 0.2f, 0.2f, 1));
    }
    Skins(Node(snowman, "skins"), "skin_", 1, 4);
    GameObject* colliders = Node(snowman, "colliders");
    ColliderGroup(colliders, "snowManLevelColliders", true);
    ColliderGroup(colliders, "snowManHouseColliders", false);
    return snowman;
}

// The body has to exist before the seat path is walked: Path then reuses it, whereas the other
// order would leave two children named "body".
GameObject* BuildMount(const MountInfo& mount) {
    GameObject* root = Node(nullptr, mount.name);
    GameObject* body = Node(root, "body");
    Animated(body);
    Path(root, mount.seatBone);
    // This mount gets a second Animator on an inner node that is also called "body". Path reuses
    // the Bone005 made for the seat and adds only the last two nodes.
    if (std::string(mount.name) == "chongWuZuoQi_5_ma") Animated(Path(root, "body/Bone005/chiBang/body"));
    // Every mount can wear skins 0 to 7: the saved skin of any mount is one of them.
    Skins(Node(body, "skins"), "skin_", 0, 7);
    auto* pet = root->AddComponent<ChongWuZuoQi>();
    GameObject* ornaments = Node(body, "fuShis");
    for (int i = 1; i <= 12; ++i) {
        GameObject* o = Node(ornaments, "fuShi_" + std::to_string(i));
        Draw(o, "fuShi", Color(0.9f, 0.9f, 0.3f, 1));
        // A fitted ornament glints.
        o->AddComponent<Tarve_Glinting>()->_autoStart = true;
        // The list keeps the order of the names, so fuShi_n is at index n - 1.
        pet->fuShis.emplace_back(o);
    }
    GameObject* colliders = Node(root, "colliders");
    // The level group starts active and the house group inactive, as on the snowman.
    ColliderGroup(colliders, "Colliders_LevelUse", true);
    ColliderGroup(colliders, "Colliders_HouseUse", false);
    return root;
}

// All trees are built before anything is written, because building them is what fills the library
// with the mesh and the materials.
void WriteAnimalContent() {
    RegisterCharacterTypes();
    std::vector<std::pair<std::string, GameObject*>> prefabs{
        {"Prefabs/zuoQiChongWus/wuGun_1/Turtle", BuildTurtle()},
        {"Prefabs/zuoQiChongWus/xiaoNiao/Bird", BuildBird()},
        {"Prefabs/zuoQiChongWus/snowMan/Snowman", BuildSnowman()},
    };
    // Name and folder are the same, as in
    // "Prefabs/zuoQiChongWus/chongWuZuoQi_3_lang/chongWuZuoQi_3_lang".
    for (const MountInfo& m : Mounts())
        prefabs.push_back({std::string("Prefabs/zuoQiChongWus/") + m.name + "/" + m.name, BuildMount(m)});
    // Shared assets go out before the prefabs, since a reference to an object without a resource
    // path is logged and written as null.
    WriteAsset("Models/animals/animalPart", Lib().mesh.get());
    WriteAsset("Prefabs/zuoQiChongWus/animalAniControl", Controller());
    for (auto& [name, m] : Lib().materials)
        if (m) WriteAsset("Materials/animals/" + name, m.get());
    // By now the mesh, controller and materials have paths, so the prefabs can name them.
    for (auto& [path, go] : prefabs) WritePrefab(path, go);
}

// Hands out the shared instance, not a new controller, so callers get the same object the animal
// trees use.
AnimatorController* AnimalController() { return Controller(); }

}  // namespace content::character

RW_CONTENT_BUILDER(character_animals) { content::character::WriteAnimalContent(); }
