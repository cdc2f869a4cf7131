// The house and what lives in it: "House/house" (rooms with their payment rings and furniture, the free-coin ring,
// the aquarium, the garage with its parking places and side wall, the animals' paths), the furniture models, the
// animals and mounts of the home with their reveal smoke, the shark, and the sounds they play.
#include <map>

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/home/HomeContent.h"
#include "content/screens/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "home/ChongWuZuoQi_HuiLu.h"
#include "home/ChongWuZuoQi_KouLong.h"
#include "home/HomeAssets.h"
#include "home/KO_House.h"
#include "home/KO_ShaYu.h"
#include "home/XiaoWu_Lu.h"
#include "home/XiaoWu_Niao.h"
#include "home/XiaoWu_WuGui.h"

using namespace engine;

namespace content::home {

namespace {

// ---- shared assets: one cube and a material per look ----

struct Library {
    Ref<Mesh> cube;
    std::map<std::string, Ref<Material>> materials;
};
// Built on first use and kept for the program's life; its Refs hold the cube and the materials, so
// the prefabs written in one run refer to the same assets.
Library& Lib() {
    static Library lib;
    return lib;
}

// The name is the key and the colour counts just the first time: a second call with another colour
// returns the first material unchanged. operator[] leaves an empty Ref for a new name, which is
// then filled in place.
Material* Look(const std::string& name, Color color) {
    Ref<Material>& m = Lib().materials[name];
    if (!m) {
        m = Ref<Material>(Material::New(name, "Lit"));
        m->SetColor("_BaseColor", color);
    }
    return m.get();
}

GameObject* Node(GameObject* parent, const std::string& name, Vector3 position = {}, bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(position);
    go->SetActive(active);
    return go;
}

// The scale goes on the object itself and so is passed on to its children. That is why the
// furniture models put the box on a child node and keep their root unscaled; where a garage wall
// does have a child, the child undoes the scale.
MeshRenderer* Draw(GameObject* go, const std::string& look, Color color, Vector3 scale = Vector3::one()) {
    if (!Lib().cube) Lib().cube = Ref<Mesh>(Mesh::NewCube(1, "housePart"));
    go->AddComponent<MeshFilter>()->sharedMesh(Lib().cube.get());
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial(Look(look, color));
    go->transform()->localScale(scale);
    return r;
}

BoxCollider* Trigger(GameObject* go, Vector3 size) {
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size(size);
    return box;
}

AudioSource* Sound(GameObject* go, const std::string& clipPath, float length, bool loop = false) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->loop(loop);
    s->clip(uikit::ClipOf(clipPath, length));
    return s;
}

// The smoke of a reveal, off until it plays.
GameObject* RevealSmoke() {
    GameObject* fx = Node(nullptr, "tx_smoke", {}, false);
    fx->AddComponent<ParticleSystem>();
    Node(fx, "puff")->AddComponent<ParticleSystem>();
    return fx;
}

// ---- the house ----

// A payment ring: the fill sprite "quans/val", the price "moneys/val" and the trigger "checkCollider".
GameObject* Ring(GameObject* root) {
    GameObject* ring = Node(root, "uiAndColliders");
    GameObject* val = Node(Node(ring, "quans"), "val", {0, 0.05f, 0});
    val->transform()->localEulerAngles({90, 0, 0});
    auto* sprite = val->AddComponent<SpriteRenderer>();
    // The rings share this one material through Look, so the empty fill set here is the start for
    // all of them.
    Material* fill = Look("quanFill", Color(1, 0.85f, 0.3f, 1));
    fill->SetFloat("_Fill", 0);
    sprite->sharedMaterial(fill);
    Node(Node(ring, "moneys"), "val", {0, 0.1f, 0.8f})->AddComponent<TextMesh>()->text("0");
    Trigger(Node(ring, "checkCollider"), {2.2f, 2, 2.2f});
    return ring;
}

GameObject* Furniture(const FurniturePiece& piece, GameObject* parent) {
    GameObject* root = Node(parent, piece.root, piece.position);
    root->tag = "furnitures";
    // The parent for the piece's models, 1.5 behind the ring and off at first. For the chuang
    // piece at z = -5 a model stands at -6.5 while the ring stays at -5.
    GameObject* modes = Node(root, "modes", {0, 0, -1.5f}, false);
    // The wall and floor has two looks per mode, so it gets a parent for each; the other pieces
    // leave modes empty.
    if (std::string(piece.root).find("qiangBiDiBan") != std::string::npos) {
        Node(modes, "oldMode");
        Node(modes, "newMode");
    }
    Ring(root);
    Node(root, "txPar", {0, 0.5f, -1.5f});
    return root;
}

GameObject* FreeCoinRing(GameObject* parent) {
    GameObject* root = Node(parent, "vedioGetCoin", kFreeCoinRing);
    Ring(root);
    return root;
}

// A chain of points named p1.. under parent.
void Points(GameObject* parent, const std::vector<Vector3>& at) {
    for (size_t i = 0; i < at.size(); ++i) Node(parent, "p" + std::to_string(i + 1), at[i]);
}

// KO_House gets direct references just to the inner wall and its two materials; the rest of the
// tree is known by its node names, so a rename here has to be matched wherever the name is looked
// up.
GameObject* BuildHouse() {
    GameObject* house = Node(nullptr, "house");
    auto* component = house->AddComponent<KO_House>();
    GameObject* inWall = Node(house, "inWall", {0, 1.5f, -10});
    Draw(inWall, "inWall_old", Color(0.8f, 0.75f, 0.7f, 1), {16, 3, 0.2f});
    component->inWallObj = inWall;
    component->material_inWall_old = Look("inWall_old", Color(0.8f, 0.75f, 0.7f, 1));
    component->material_inWall_new = Look("inWall_new", Color(0.95f, 0.9f, 0.8f, 1));

    GameObject* dirs = Node(house, "Dirs");
    Node(dirs, "housePoint", {0, 0, -4});
    Node(dirs, "cheKuPoint", kGarage);
    Sound(Node(house, "quanAudios"), "House/quanAudioClip", 1.5f, true);

    GameObject* checkPoints = Node(house, "checkPoints");
    Node(checkPoints, "shouJiPinChongWus");
    GameObject* furnitures = Node(checkPoints, "furnitures");
    for (const FurniturePiece& piece : FurniturePieces()) Furniture(piece, furnitures);
    FreeCoinRing(checkPoints);

    // The garage: parking places with their markings, the entrance and the side wall (old and new part).
    GameObject* cars = Node(house, "cars");
    for (int n = 1; n <= 11; ++n) {
        GameObject* place = Node(cars, "carPos_" + std::to_string(n), ParkingPlace(n));
        Node(place, "carModePar");
        Draw(Node(place, "cheKuLine", {0, 0.01f, 0}), "cheKuLine", Color(1, 1, 1, 1), {1.8f, 0.02f, 3.6f});
        Node(place, "txPar", {0, 0.5f, 0});
    }
    // Covers x from -12 to 12 and z from 10 to 18, so the eleven places from x = -11 to 11 lie
    // inside with their 3.6 long markings.
    Trigger(Node(house, "incheKuHouseTrigger", kGarage), {24, 3, 8});
    GameObject* walls = Node(house, "cheKuWalls");
    for (const char* age : {"old", "new"}) {
        const bool isOld = std::string(age) == "old";
        GameObject* wall = Node(walls, std::string("cheKuSideWall_") + age, {isOld ? 12.5f : -12.5f, 1.5f, kGarage.z});
        // Draw first puts on a plain look, which the shared opaque material then replaces. Both
        // walls thus start opaque and use the same material objects as the home screen.
        Draw(wall, "cheKuSideWall", Color(0.6f, 0.6f, 0.65f, 1), {0.3f, 3, 8})
            ->sharedMaterial(WallMaterial(std::string("buTouMing_") + age + "Wall_material_1"));
        // The trigger is a child of the wall mesh, reaching inside the garage behind the wall.
        GameObject* trigger = Node(wall, std::string("cheKu_sideWall_1_Trigger_") + age, {isOld ? -4.0f : 4.0f, 0, 0});
        // Cancels the wall's scale of 0.3, 3 and 8, so the box below is in real units. The
        // position is not cancelled: -4 * 0.3 = -1.2, which puts the old trigger's middle at x =
        // 12.5 - 1.2 = 11.3, spanning 10.3 to 12.3.
        trigger->transform()->localScale({1 / 0.3f, 1.0f / 3, 1.0f / 8});
        Trigger(trigger, {2, 3, 8});
    }

    // The aquarium: three shark slots, each swimming between its two points.
    GameObject* aquarium = Node(house, "shaYus", {9, 1, 3});
    Draw(Node(aquarium, "glass"), "aquarium", Color(0.4f, 0.7f, 1, 0.4f), {5, 2, 3});
    // Its bubbling plays while the house shows, when the sound is on.
    GameObject* bubbles = Node(aquarium, "qiPao");
    bubbles->AddComponent<AudioSourcePlay>()->audioSource = Sound(bubbles, "House/qiPaoClip", 2, true);
    GameObject* sharkPoints = Node(aquarium, "shuYuPoint");
    for (int n = 1; n <= 3; ++n) {
        // An empty slot, matched by its number with the pair of points under shuYuPoint. The
        // heights are -0.5, 0 and 0.5 for n = 1, 2 and 3, and x runs from -2 to 2, all inside the
        // glass of 5 by 2.
        Node(aquarium, std::to_string(n));
        Points(Node(sharkPoints, std::to_string(n)), {{-2, 0.5f * n - 1, 0}, {2, 0.5f * n - 1, 0}});
    }
    // Corners of the deer's round; p1 is where WriteHouseContent places it, so the two have to
    // move together.
    Points(Node(house, "luPoints"), {{-8, 0, -8}, {-8, 0, 0}, {-4, 0, 0}, {-4, 0, -8}});
    Points(Node(house, "wuGuiPoints"), {{6, 0, -9}, {7, 0, -9}, {7, 0, -5}, {6, 0, -5}, {6, 0, -8}});
    return house;
}

// ---- the furniture models ----

Color Hue(size_t i, bool isNew) {
    // The index shifts the shade, and the new look is the brighter one: i = 2 gives k = 0.3, so
    // new is (0.81, 0.9, 0.4) and old is (0.5, 0.51, 0.4).
    float k = 0.15f * static_cast<float>(i);
    return isNew ? Color(0.9f - k * 0.3f, 0.6f + k, 0.4f, 1) : Color(0.5f, 0.45f + k * 0.2f, 0.4f, 1);
}

// The name is also the material's key, so each model gets a material of its own. The mesh sits
// half a unit up, which rests the 1 high box on the floor.
GameObject* FurnitureModel(const std::string& name, Color color) {
    GameObject* model = Node(nullptr, name);
    Draw(Node(model, "mesh", {0, 0.5f, 0}), name, color, {1.6f, 1, 1});
    return model;
}

// ---- the animals and mounts of the home ----

// The loaded object: the model under it and the reveal's smoke, off until a reveal.
GameObject* HomeThing(const std::string& name, GameObject* model, Vector3 position) {
    GameObject* root = Node(nullptr, name, position);
    model->transform()->SetParent(root->transform(), false);
    root->transform()->SetAsFirstSibling();
    GameObject* smoke = RevealSmoke();
    smoke->transform()->SetParent(root->transform(), false);
    return root;
}

Animator* AnimatorOf(GameObject* model) {
    if (auto* a = model->GetComponent<Animator>()) return a;
    return model->GetComponentInChildren<Animator>(true);
}

GameObject* Turtle() {
    GameObject* model = character::BuildTurtle();
    model->name = "wuGui";
    model->AddComponent<XiaoWu_WuGui>()->animator = AnimatorOf(model);
    return HomeThing("wuGui", model, {});
}

GameObject* Bird() {
    GameObject* model = character::BuildBird();
    // The wings sound as soon as the bird is switched on: their source comes before the behaviour. A reference
    // names an object's first source, so the call has an object of its own.
    AudioSource* wings = Sound(model, "House/zhiBangClip", 1.2f);
    AudioSource* call = Sound(Node(model, "call"), "House/niaoJiaoClip", 1);
    auto* bird = model->AddComponent<XiaoWu_Niao>();
    bird->niaoJiaoSource = call;
    bird->zhiBangSource = wings;
    GameObject* root = HomeThing("xiaoNiao", model, {});
    // The points hang under the root, beside the bird and not under it, so they stay put while it
    // flies.
    GameObject* points = Node(root, "flyPoints");
    bird->start_point = Node(points, "start", {-3, 3, -9});
    const std::vector<std::vector<Vector3>> paths = {
        {{-1, 4, -7}, {2, 5, -4}, {5, 4, -7}},
        {{3, 3, -9}},
        {{0, 5, -3}, {-4, 4, -6}},
    };
    // Same order as paths and the same count, since the loop runs over paths and indexes this
    // array; a fourth path needs a fourth field here.
    XiaoWu_Niao::Points* fields[] = {&bird->pathPoints_1, &bird->pathPoints_2, &bird->pathPoints_3};
    for (size_t p = 0; p < paths.size(); ++p) {
        GameObject* path = Node(points, "path_" + std::to_string(p + 1));
        for (size_t i = 0; i < paths[p].size(); ++i)
            fields[p]->emplace_back(Node(path, std::to_string(i + 1), paths[p][i]));
    }
    return root;
}

// Only huiLu and konLong get a call: a source on the model and a behaviour that holds it together
// with the animator. The name in info picks the behaviour, while asset names the root; the other
// mounts are just model and smoke.
GameObject* Mount(const character::MountInfo& info, const char* asset, Vector3 at) {
    GameObject* model = character::BuildMount(info);
    Animator* animator = AnimatorOf(model);
    const std::string name = info.name;
    if (name == "chongWuZuoQi_1_huiLu") {
        AudioSource* call = Sound(model, "House/huiLuJiaoClip", 1.2f);
        auto* calls = model->AddComponent<ChongWuZuoQi_HuiLu>();
        calls->animator = animator;
        calls->audioSourceJiao = call;
    } else if (name == "chongWuZuoQi_2_konLong") {
        AudioSource* call = Sound(model, "House/konLongJiaoClip", 1.5f);
        auto* calls = model->AddComponent<ChongWuZuoQi_KouLong>();
        calls->animator = animator;
        calls->audioSourceJiao = call;
    }
    return HomeThing(asset, model, at);
}

// The collection pets: the seahorse of stage 1 floats by the aquarium; the deer of stage 2 walks its round.
GameObject* CollectionPet(const std::string& asset, const std::string& model, Color color, Vector3 at) {
    GameObject* body = Node(nullptr, model);
    // The deer walks its round ("run") and stands ("idle").
    auto* animator = body->AddComponent<Animator>();
    animator->runtimeAnimatorController(character::AnimalController());
    Draw(Node(body, "body", {0, 0.5f, 0}), model, color, {0.6f, 1, 1.2f});
    if (model == "lu") {
        AudioSource* call = Sound(body, "House/luJiaoClip", 1.2f);
        // On a child of its own because the call is already the body's first source, and a
        // reference to an object finds its first source.
        AudioSource* run = Sound(Node(body, "feet"), "House/luRunClip", 0.8f, true);
        auto* deer = body->AddComponent<XiaoWu_Lu>();
        deer->animator = animator;
        deer->niaoJiaoSource = call;
        deer->runSource = run;
    }
    return HomeThing(asset, body, at);
}

GameObject* Shark() {
    GameObject* shark = Node(nullptr, "shaYu");
    Draw(Node(shark, "body"), "shaYu", Color(0.5f, 0.55f, 0.65f, 1), {0.6f, 0.5f, 2});
    shark->AddComponent<KO_ShaYu>();
    return shark;
}

// Writes the assets a tree refers to that no builder has written yet (the animal models' materials when the
// animals' own builder did not run first), under folder.
class AssetCollector : public FieldVisitor {
public:
    // The assets still to be written, each once, in the order they were found.
    std::vector<Asset*> found;
    // Called for the reference fields of a component or asset. Empty references fail the cast, and
    // an asset that has a path is already written, so both are passed over without looking at what
    // they refer to.
    void VisitRef(const char*, RefBase& ref, const RefType& type) override {
        if (!type.isAsset) return;
        auto* asset = dynamic_cast<Asset*>(ref.getObject());
        if (!asset || !ResourcePathOf(asset).empty()) return;
        // Checked before going deeper, so a shared asset is taken once and assets that refer to
        // each other don't recurse forever.
        for (Asset* a : found)
            if (a == asset) return;
        // Added before its own fields are visited, so it stands ahead of the assets first found
        // through it; the caller then reads the list backwards.
        found.push_back(asset);
        asset->VisitFields(*this);
    }
};
// Walks the whole tree with a stack, inactive nodes included, and gathers from each component. An
// asset's name becomes its file name under folder, so different assets in need of writing must not
// share a name.
void WriteMissingAssets(GameObject* root, const std::string& folder) {
    AssetCollector collector;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& c : t->gameObject()->components()) c->VisitFields(collector);
        for (Transform* child : t->children()) stack.push_back(child);
    }
    // Dependencies first: an asset names the ones it refers to.
    for (auto it = collector.found.rbegin(); it != collector.found.rend(); ++it)
        WriteAsset(folder + "/" + (*it)->name, *it);
}

void WriteHouseTree(const std::string& path, GameObject* root) {
    // Comes before the prefab, which refers to these assets and so needs them written.
    WriteMissingAssets(root, "House/assets");
    WritePrefab(path, root);
}

}  // namespace

// The number before the price is the child index for the first six pieces, but the shark ring
// carries 9 while it is the seventh child, so the name's number can't stand in for the position.
const std::vector<FurniturePiece>& FurniturePieces() {
    static const std::vector<FurniturePiece> pieces = {
        {"furniture_qiangBiDiBan_changeMode_0_2000", {-4, 0, -2}},
        {"furniture_chuang_changeMode_1_800", {0, 0, -5}},
        {"furniture_shaFa_changeMode_2_1000", {4, 0, -2}},
        {"furniture_windows_changeMode_3_1200", {-4, 0, -7}},
        {"furniture_shuZhuo_changeMode_4_600", {4, 0, -7}},
        {"furniture_dianShi_changeMode_5_1500", {0, 0, -9}},
        {"furniture_shaYu_birth_9_5000", {8, 0, 0}},
    };
    return pieces;
}

const std::vector<std::string>& FurnitureKinds() {
    static const std::vector<std::string> kinds = {"chuang", "shaFa", "windows", "shuZhuo", "dianShi"};
    return kinds;
}

// The two old looks come first; WriteHouseContent takes index 2 and up as new.
const std::vector<std::string>& WallLooks() {
    static const std::vector<std::string> looks = {"qiangBiDiBan_oldMode_old_1", "qiangBiDiBan_oldMode_old_2",
                                                   "qiangBiDiBan_newMode_new_1", "qiangBiDiBan_newMode_new_2"};
    return looks;
}

Material* WallMaterial(const std::string& name) {
    static std::map<std::string, Ref<Material>> made;
    Ref<Material>& m = made[name];
    if (!m) {
        // True for names that start with touMing, such as touMing_oldWall_material_1;
        // buTouMing_oldWall_material_1 starts differently and stays opaque.
        const bool seeThrough = name.rfind("touMing", 0) == 0;
        m = Ref<Material>(Material::New(name, "Lit"));
        m->SetColor("_BaseColor", Color(0.6f, 0.6f, 0.65f, seeThrough ? 0.3f : 1));
        // Written once, at creation, so the output root has to be set before the first call for
        // that name. Without a root the material exists just in memory.
        if (!OutputRoot().empty()) WriteAsset("House/materials/" + name, m.get());
    }
    return m.get();
}

// Places are 2.2 apart and centred on x = 0: n = 1 gives -12 + 0 + 1 = -11, n = 6 gives 0 and n =
// 11 gives 11.
Vector3 ParkingPlace(int n) { return {-12.0f + 2.2f * static_cast<float>(n - 1) + 1, 0, kGarage.z}; }

const std::vector<HomeAnimal>& HomeAnimals() {
    static const std::vector<HomeAnimal> animals = {
        {"wuGui", "wuGui"},
        {"xiaoNiao", "Bird"},
        {"xueRen", "Snowman"},
        {"huiLu", "chongWuZuoQi_1_huiLu"},
        {"konLong", "chongWuZuoQi_2_konLong"},
        {"lang", "chongWuZuoQi_3_lang"},
        {"niu", "chongWuZuoQi_4_niu"},
        {"ma", "chongWuZuoQi_5_ma"},
        {"luoTuo", "chongWuZuoQi_6_luoTuo"},
        {"chongWu_1", "haiMa"},
        {"chongWu_2", "lu"},
    };
    return animals;
}

void WriteHouseContent() {
    const std::string animals = homeassets::kHouseAnimalFolder;
    WriteHouseTree(homeassets::kHouse, BuildHouse());

    const std::string furniture = homeassets::kFurnitureFolder;
    for (size_t i = 0; i < FurnitureKinds().size(); ++i)
        for (bool isNew : {false, true}) {
            const std::string name = FurnitureKinds()[i] + (isNew ? "_newMode" : "_oldMode");
            WriteHouseTree(furniture + name, FurnitureModel(name, Hue(i, isNew)));
        }
    for (size_t i = 0; i < WallLooks().size(); ++i)
        WriteHouseTree(furniture + WallLooks()[i], FurnitureModel(WallLooks()[i], Hue(i, i >= 2)));

    WriteHouseTree(animals + "wuGui", Turtle());
    WriteHouseTree(animals + "xiaoNiao", Bird());
    WriteHouseTree(animals + "xueRen", HomeThing("xueRen", character::BuildSnowman(), {-9, 0, 6}));
    // Runs parallel to character::Mounts() and must have at least as many entries, as the loop
    // takes its count from there.
    const char* mountAssets[] = {"huiLu", "konLong", "lang", "niu", "ma", "luoTuo"};
    for (size_t i = 0; i < character::Mounts().size(); ++i)
        WriteHouseTree(animals + mountAssets[i],
                       Mount(character::Mounts()[i], mountAssets[i], {-10.0f + 4 * static_cast<float>(i), 0, 7}));
    WriteHouseTree(animals + "chongWu_1", CollectionPet("chongWu_1", "haiMa", Color(0.4f, 0.7f, 1, 1), {9, 1.5f, 5}));
    WriteHouseTree(animals + "chongWu_2", CollectionPet("chongWu_2", "lu", Color(0.8f, 0.6f, 0.3f, 1), {-8, 0, -8}));

    WriteHouseTree(homeassets::kShark, Shark());
    // The smoke ("Prefabs/OtherRes/tx_smoke") is the track's; the sounds are written once whoever asks first.
    for (const auto& [path, length] : std::vector<std::pair<const char*, float>>{{homeassets::kLieKaiClip, 1.0f},
                                                                                   {homeassets::kCuoWuClip, 0.5f},
                                                                                   {homeassets::kHuaQianClip, 0.8f},
                                                                                   {homeassets::kJinBiClip, 1.0f},
                                                                                   {homeassets::kJiaoBuClip, 0.5f}})
        uikit::ClipOf(path, length);
}

}  // namespace content::home
