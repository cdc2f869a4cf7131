// The eleven cars (level and garage templates), their 21 ornaments, and the plane, UFO and boats.
#include <map>

#include "content/Builder.h"
#include "content/MaterialSet.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/character/Register.h"

using namespace engine;

namespace content::character {

namespace {

// A null parent leaves the new object as the root of its own tree. The result is returned so that
// calls nest: Node(Node(strut, "info"), "1_1.6") makes strut/info/1_1.6 and hands back the deepest
// object.
GameObject* Node(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
}

// Returns the object it was given, so it can wrap a Node call inside a larger expression. The
// position is local, an offset from the parent.
GameObject* At(GameObject* go, Vector3 p) {
    go->transform()->localPosition(p);
    return go;
}

// Materials and meshes shared by every vehicle; written before the first template that names them.
struct Library {
    MaterialSet materials;
    Ref<Mesh> cube;
    // Keyed by controller name. An entry can be an empty Ref, because OrnamentController inserts
    // the key before it knows whether the name has a row.
    std::map<std::string, Ref<AnimatorController>> controllers;
};
// Created on first use and kept until the program ends. The wipe test's builder also reaches it
// through BuildCarDirt, so both builders draw on the same materials and cube.
Library& Lib() {
    static Library lib;
    return lib;
}

// Each name is passed with the same colour wherever it is used here, so the order of the calls
// does not matter. A new call that reuses a name should keep its colour.
Material* Mat(const std::string& name, Color color) { return Lib().materials.Get(name, color); }

// One unit cube serves every drawn part, so a part that needs another shape gets it from its
// transform's scale and not from a new mesh.
Mesh* Cube() {
    if (!Lib().cube) Lib().cube = Ref<Mesh>(Mesh::NewCube(1, "vehiclePart"));
    return Lib().cube.get();
}

// The order of the list is the order of the renderer's material slots. It adds new components each
// time, so call it once per object.
void Draw(GameObject* go, std::vector<Material*> materials) {
    go->AddComponent<MeshFilter>()->sharedMesh(Cube());
    auto* r = go->AddComponent<MeshRenderer>();
    std::vector<Ref<Material>> refs;
    for (Material* m : materials) refs.emplace_back(m);
    r->sharedMaterials(refs);
}

void Trail(GameObject* go) {
    auto* t = go->AddComponent<TrailRenderer>();
    t->time(0.6f);
    t->sharedMaterials({Ref<Material>(Mat("tireTrack", Color(0.1f, 0.1f, 0.1f, 1)))});
}

void Particles(GameObject* go) { go->AddComponent<ParticleSystem>(); }

// The ornaments' animators and the states the runner plays on them: {name, length, loops}.
struct StateRow {
    const char* name;
    float length;
    bool loop;
};
// The first state listed becomes the default one, so the order matters and the list must not be
// empty.
struct ControllerRow {
    const char* name;
    std::vector<StateRow> states;
};
const std::vector<ControllerRow>& OrnamentControllers() {
    static const std::vector<ControllerRow> rows = {
        {"lanternAniControl", {{"idle", 2.0f, true}, {"move", 1.0f, true}}},
        {"carDancerAniControl",
         {{"idle", 2.0f, true}, {"Dance_1", 2.0f, true}, {"Dance_2", 2.0f, true}, {"Dance_3", 2.0f, true},
          {"Dance_4", 2.0f, true}, {"Dance_5", 2.0f, true}, {"Dance_6", 2.0f, true}}},
        {"shiRenHuaAniControl", {{"idle", 2.0f, true}, {"boZiShenChang", 0.5f, false}, {"attack", 0.46f, false}}},
    };
    return rows;
}

// Makes each controller once and then shares it, so all animators of one kind name the same asset.
// A name without a row gives null.
AnimatorController* OrnamentController(const std::string& name) {
    // A reference into the map: assigning c below stores the controller for later calls.
    Ref<AnimatorController>& c = Lib().controllers[name];
    if (!c) {
        for (const ControllerRow& row : OrnamentControllers()) {
            if (name != row.name) continue;
            AnimatorController* made = AnimatorController::Create(row.name);
            // The layer added here is the one that index 0 names in the AddState calls below, so
            // it has to come first.
            made->AddLayer("Base Layer").defaultState = row.states.front().name;
            for (const StateRow& st : row.states) made->AddState(0, st.name, st.length, st.loop);
            c = Ref<AnimatorController>(made);
        }
    }
    return c.get();
}

void Animated(GameObject* go, const std::string& controller) {
    go->AddComponent<Animator>()->runtimeAnimatorController(OrnamentController(controller));
}

// A component whose type belongs to another part of the game: added when that type is registered.
void AddNamed(GameObject* go, const char* type) {
    // The test is made at build time and a missing type is skipped without a message. A type
    // registered afterwards does not reach templates that are already built.
    if (TypeRegistry::Has(type)) go->AddComponent(type);
}

// The cars whose body and door get a second material slot for the trim; 7, 9, 10 and 11 have the
// paint alone.
bool Colourable(int id) { return (id >= 1 && id <= 6) || id == 8; }

// A strut: its lengths in the first child of "info" (exactly 1 for a normal wheel, then for any other), and
// one anchor per body class and wheel class on each side.
void Strut(GameObject* gangs, const std::string& name, float z) {
    GameObject* strut = At(Node(gangs, name), {0, 0.3f, z});
    // The lengths are carried by the object's name, 1 before the underscore and 1.6 after it, so
    // renaming it changes data.
    Node(Node(strut, "info"), "1_1.6");
    GameObject* points = Node(strut, "points");
    const char* classes[] = {"xiao", "zhong", "da"};
    // Runs parallel to classes and serves twice: the body's entry scales the sideways offset, the
    // wheel's entry the drop.
    const float offset[] = {0.7f, 1.0f, 1.5f};
    for (int side = 0; side < 2; ++side) {
        GameObject* sideNode = Node(points, side == 0 ? "zuo" : "you");
        float sign = side == 0 ? -1.0f : 1.0f;
        // Nine anchors a side. For example, the "zhong" body with the "da" wheel on the "you" side
        // lies at x = 0.5 * 1.0 = 0.5 and y = -0.2 * 1.5 = -0.3.
        for (int body = 0; body < 3; ++body)
            for (int wheel = 0; wheel < 3; ++wheel)
                At(Node(sideNode, std::string(classes[body]) + "CheShen_" + classes[wheel] + "Lun"),
                   {sign * 0.5f * offset[body], -0.2f * offset[wheel], 0});
    }
}

}  // namespace

// The id goes into material names and the ornaments' folder, and BuildCar tests it for the cars
// with a different layout. The name is the last part of the prefab path, so changing either moves
// assets.
const std::vector<CarInfo>& Cars() {
    static const std::vector<CarInfo> kCars{
        {1, "car_1_xiaoJiaoChe_1"}, {2, "car_2_motuo_1"},    {3, "car_3_normalCar_1"},  {4, "car_4_tuoLaJi_1"},
        {5, "car_5_suv_1"},         {6, "car_6_paoChe_1"},   {7, "car_7_poChe_1"},      {8, "car_8_jiPu_1"},
        {9, "car_9_sanLunChe_1"},   {10, "car_10_luoBoChe_1"}, {11, "car_11_nanGuangChe_1"},
    };
    return kCars;
}

// Returns a root without a parent, left active: BuildCar hangs it under the car and hides it,
// while WriteVehicleContent writes it as a template of its own. A number without a case gets the
// plain cube of the default branch.
GameObject* BuildCarOrnament(int n) {
    std::string name = "shiPin_" + std::to_string(n);
    GameObject* o = Node(nullptr, name);
    Material* m = Mat("shiPin", Color(0.9f, 0.8f, 0.2f, 1));
    // Reuses the parent if the ornament already has one of that name and makes it otherwise,
    // whereas the child is new on every call.
    auto part = [&](const std::string& parent, const std::string& child) {
        GameObject* p = o->transform()->Find(parent) ? o->transform()->Find(parent)->gameObject() : Node(o, parent);
        return Node(p, child);
    };
    switch (n) {
        case 2:
            for (int w = 1; w <= 2; ++w) {
                std::string wing = "C_Side wings_" + std::to_string(w);
                Trail(Node(Node(Node(o, wing + "_Par"), wing), "feiJiChiBangWeiLiu"));
            }
            break;
        case 4: {
            // The cannon: its gun with the recoiling barrel, the muzzle and the pools of its shells and blasts.
            GameObject* gun = part("shiPinPar", "C_Artillery_1");
            Draw(Node(Node(gun, "C_Artillery_1_1"), "C_Artillery_1_2"), {m});
            At(Node(gun, "ShootPoint"), {0, 0.4f, 0.6f});
            GameObject* txs = Node(gun, "daPaoTxs");
            for (const char* pool : {"penHuos", "baoZhas"}) {
                GameObject* p = Node(txs, pool);
                // Each pool holds three hidden objects, such as penHuos_1 to penHuos_3, so none of
                // them shows until it is switched on.
                for (int i = 1; i <= 3; ++i) Particles(Node(p, std::string(pool) + "_" + std::to_string(i), false));
            }
            break;
        }
        case 8:
            Draw(part("shiPinPar", "shiPin_8"), {m});
            // Draw returns nothing, so the part just made is fetched again by its path.
            Node(o->transform()->Find("shiPinPar/shiPin_8")->gameObject(), "huoJian");
            break;
        case 10:
            Draw(part("shiPinPar", "shiPin_10"), {m});
            AddNamed(o, "ShiPinTool");
            break;
        case 11: {
            // The loudspeaker's music: the runner chooses and starts it, with the sound on.
            auto* music = o->AddComponent<AudioSource>();
            music->loop(true);
            music->playOnAwake(false);
            GameObject* s = part("shiPinPar", "shiPin_11");
            Node(Node(s, "anis"), "ani_yinFu");
            Node(s, "modelPar");
            break;
        }
        case 12:
            Particles(Node(part("shiPinPar", "shiPin_12"), "fire_tx"));
            break;
        case 14:
            AddNamed(Node(part("shiPinPar", "shiPin_14"), "shanYe"), "Rotation");
            break;
        case 15:
            // Both mounts hold a child of the same name, so only the mount's name tells them
            // apart; each has its own sound and particles.
            for (const char* par : {"shiPinPar_1", "shiPinPar_2"}) {
                GameObject* s = part(par, "shiPin_15");
                // The bubble machine's hum, played again when the car wash gives the car back.
                auto* hum = s->AddComponent<AudioSource>();
                hum->loop(true);
                hum->playOnAwake(false);
                AddNamed(s, "CarShiPin_15_PaoPaoJi");
                Particles(Node(s, "paoPaoTx1"));
                Particles(Node(s, "paoPaoTxSon"));
            }
            break;
        case 16: {
            // The saw's own sound, played when it strikes.
            auto* saw = o->AddComponent<AudioSource>();
            saw->clip(uikit::ClipOf("Prefabs/OtherRes/chiLunClip", 0.8f));
            saw->playOnAwake(false);
            GameObject* s = part("shiPinPar", "shiPin_16");
            auto* weapon = Node(s, "attackWeaponCollider")->AddComponent<BoxCollider>();
            // As a trigger the box reports overlaps without pushing other bodies away.
            weapon->isTrigger = true;
            AddNamed(Node(s, "chiLun"), "Rotation");
            Particles(Node(s, "huoHua"));
            break;
        }
        case 17: {
            GameObject* s = part("shiPinPar", "shiPin_17");
            for (int d = 1; d <= 3; ++d) {
                // Only the first dancer starts visible. All three share one controller asset, but
                // each has its own Animator.
                GameObject* dancer = Node(s, std::to_string(d), d == 1);
                Animated(dancer, "carDancerAniControl");
                AddNamed(dancer, "CarShiPin_17_CharacterDance");
                At(Node(Node(dancer, "nodes"), "downBody"), {0, 0.4f, 0});
            }
            break;
        }
        case 18: {
            GameObject* flower = part("shiPinPar", "shiRenHua");
            Animated(flower, "shiRenHuaAniControl");
            GameObject* bone = flower;
            // Each bone becomes the parent of the next, so the chain is Bone01/Bone02/.../Bone05
            // and turning one bone carries those after it.
            for (int b = 1; b <= 5; ++b) bone = Node(bone, "Bone0" + std::to_string(b));
            break;
        }
        case 19:
            for (const char* par : {"shiPinPar_1", "shiPinPar_2"}) Animated(part(par, "Lantern_1"), "lanternAniControl");
            break;
        case 21:
            for (const char* par : {"shiPinPar_1", "shiPinPar_2"})
                AddNamed(Node(part(par, "fengChe_shiPin_21"), "yeZi"), "Rotation");
            break;
        default:
            // The part takes the ornament's own name, for example shiPin_1/shiPinPar/shiPin_1.
            Draw(part("shiPinPar", name), {m});
            break;
    }
    return o;
}

// Hangs the dirt under the given body, hidden, so a caller that wants it visible must switch it
// on, as the wipe test does. That test also finds "maBu", "CameraPoint", "wuZhi" and "checkCubes"
// by path, so those names cannot change here alone.
GameObject* BuildCarDirt(GameObject* body) {
    GameObject* dirt = Node(body, "wuZhis", false);
    Draw(At(Node(dirt, "maBu"), {0, 1.2f, 0.6f}), {Mat("maBu", Color(0.9f, 0.9f, 1, 1))});
    GameObject* pile = Node(dirt, "wuZhi_1");
    // The car-wash view: above and behind the hood, looking down onto the dirt.
    At(Node(pile, "CameraPoint"), {0, 2.6f, -0.8f})->transform()->localEulerAngles({45, 0, 0});
    GameObject* wuZhi = Node(pile, "wuZhi");
    Draw(wuZhi, {Mat("wuZhi", Color(0.35f, 0.25f, 0.1f, 1))});
    GameObject* cubes = Node(wuZhi, "checkCubes");
    // The cubes are a body of their own, so that the runner's body does not carry them into track triggers.
    auto* cubeBody = cubes->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the cubes stay where the transform puts them and do not fall
    // off the car.
    cubeBody->isKinematic = true;
    cubeBody->useGravity = false;
    GameObject* pieces = Node(wuZhi, "zangs");
    // Twelve dirt pieces on the hood, four across and three along, each with its check cube.
    for (int n = 1; n <= 12; ++n) {
        // The integer division picks the row and the remainder the column. Piece 7 has 6 % 4 = 2
        // and 6 / 4 = 1, giving x = 0.15 and z = 1.0; the grid runs from (-0.45, 0.6) to (0.45,
        // 1.4).
        Vector3 p(-0.45f + 0.3f * static_cast<float>((n - 1) % 4), 0.8f, 0.6f + 0.4f * static_cast<float>((n - 1) / 4));
        GameObject* cube = At(Node(cubes, "checkCaChuCube_" + std::to_string(n)), p);
        // Slightly smaller than the 0.3 by 0.4 grid step, which leaves a gap of 0.02 between
        // neighbours so that the boxes do not overlap.
        cube->AddComponent<BoxCollider>()->size(Vector3(0.28f, 0.1f, 0.38f));
        // Piece and cube share a number and a position but sit under different parents, so the
        // number is what pairs them.
        GameObject* piece = At(Node(pieces, std::to_string(n)), p);
        piece->transform()->localScale({0.28f, 0.02f, 0.38f});
        Draw(piece, {Mat("zang", Color(0.3f, 0.2f, 0.1f, 1))});
    }
    return dirt;
}

// Each call makes a complete new tree, but the materials come from the shared library, so two
// trees of one car use the same paint.
GameObject* BuildCar(const CarInfo& car) {
    bool moto = car.id == 2;
    GameObject* root = Node(nullptr, car.name);
    GameObject* add = Node(root, "addObjs");
    GameObject* body = Node(add, "mainCarBody");
    // Named by id, so recolouring one car's paint leaves the other cars alone; the trim is common
    // to all.
    Material* paint = Mat("carBody_" + std::to_string(car.id), Color(0.8f, 0.8f, 0.8f, 1));
    Material* trim = Mat("carTrim", Color(0.2f, 0.2f, 0.2f, 1));
    GameObject* carBody = Node(body, "carBody");
    Draw(carBody, {trim});
    GameObject* highlights = Node(carBody, "Highlights");
    for (int h = 1; h <= 2; ++h) Draw(Node(highlights, "Highlight_" + std::to_string(h)), {Mat("carHighlight", Color(1, 1, 0.8f, 1))});
    // The paint is in slot 0 whether or not the trim follows it, so code that recolours the body
    // can rely on that slot.
    Draw(Node(body, "carBodyBase"), Colourable(car.id) || moto ? std::vector<Material*>{paint, trim} : std::vector<Material*>{paint});
    // The motorcycle has no door and therefore no door stickers either; code that looks for
    // "carDoor" must allow for its absence.
    if (!moto) {
        GameObject* door = At(Node(body, "carDoor"), {0.5f, 0, 0});
        Material* doorPaint = Mat("carDoor_" + std::to_string(car.id), Color(0.8f, 0.8f, 0.8f, 1));
        Draw(Node(door, "carDoorBodyBase"), Colourable(car.id) ? std::vector<Material*>{doorPaint, trim} : std::vector<Material*>{doorPaint});
        GameObject* doorStickers = Node(door, "carDoor_tieZhis");
        for (int s = 1; s <= 5; ++s) Draw(Node(doorStickers, "carDoor_tieZhi_" + std::to_string(s), false), {Mat("tieZhi", Color::white())});
    }
    // The group is hidden as well as each sticker in it, so showing one takes switching on both.
    // The door's group is active and needs only the sticker.
    GameObject* stickers = Node(body, "tieZhis", false);
    for (int s = 1; s <= 5; ++s) Draw(Node(stickers, "tieZhi_" + std::to_string(s), false), {Mat("tieZhi", Color::white())});
    GameObject* ornaments = Node(body, "shiPins");
    for (int n = 1; n <= 21; ++n) {
        GameObject* o = BuildCarOrnament(n);
        o->transform()->SetParent(ornaments->transform(), false);
        // The car carries all 21 ornaments and starts with none showing.
        o->SetActive(false);
    }
    GameObject* txs = Node(body, "txs");
    Particles(Node(txs, "yan", false));
    Particles(Node(txs, "huoHua", false));
    BuildCarDirt(body);
    GameObject* pests = Node(body, "zhangLangLaoShus", false);
    Node(pests, "zhangLang");
    Node(pests, "laoShu");

    Node(Node(add, "cheLunAniPoints"), "Point_startCentet")->transform()->localPosition({0, 1.5f, 0});
    // The three-wheeler keeps its wheels fixed: no struts.
    if (car.id != 9) {
        GameObject* gangs = Node(add, "cheLunGangs");
        // The struts' z of 1 and -1 matches the front and rear wheels placed below, as does their
        // height of 0.3.
        Strut(gangs, "cheLunGang_qian", 1.0f);
        Strut(gangs, "cheLunGang_hou", -1.0f);
    }
    GameObject* tracks = Node(add, "cheHens");
    for (int k = 1; k <= 2; ++k) {
        // Only the first pair of tracks starts active.
        GameObject* set = Node(tracks, "cheHen_" + std::to_string(k), k == 1);
        Trail(At(Node(set, "Tire_tracks_left"), {-0.5f, 0, -1}));
        Trail(At(Node(set, "Tire_tracks_right"), {0.5f, 0, -1}));
    }
    Node(add, "huDunPoints");
    GameObject* points = Node(add, "OtherPoints");
    At(Node(points, "point_cheDingCenter"), {0, 1.4f, 0});
    At(Node(points, "point_playerSit"), {0, 0.6f, 0});
    Node(add, "xiaoWuCollider", false)->AddComponent<BoxCollider>()->size(Vector3(1.6f, 1.2f, 3.2f));
    Particles(Node(Node(add, "txs"), "danQis", false));

    // The wheels hang from the root and not from "addObjs", so moving "addObjs" lifts the body,
    // struts and tracks without the wheels.
    GameObject* wheelSets = Node(root, "lunZis");
    for (int n = 1; n <= 4; ++n) {
        // Four alternative sets of wheels in the same places, of which the first is shown at the
        // start.
        GameObject* set = Node(wheelSets, "lunZi_" + std::to_string(n), n == 1);
        Material* rubber = Mat("lunZi_" + std::to_string(n), Color(0.1f * n, 0.1f, 0.1f, 1));
        for (const char* wheel : {"lunZi_qian_zuo", "lunZi_qian_you", "lunZi_hou_zuo", "lunZi_hou_you"}) {
            std::string w = wheel;
            // Skipping the "_you" wheels leaves the motorcycle one front and one rear wheel.
            if (moto && w.find("_you") != std::string::npos) continue;
            float x = w.find("zuo") != std::string::npos ? -0.7f : 0.7f;
            float z = w.find("qian") != std::string::npos ? 1.0f : -1.0f;
            // The position is read from the name: lunZi_hou_you lands at (0.7, 0.3, -1). The
            // motorcycle's wheels move to the centre line, so its lunZi_hou_zuo is at (0, 0.3,
            // -1).
            Draw(At(Node(set, w), {moto ? 0 : x, 0.3f, z}), {rubber});
        }
    }
    return root;
}

// Repeats the car's names for the body, effects and seat point, so a lookup by those paths works
// on either kind. There are no wheels, struts, ornaments or dirt, and the stickers hang from the
// root instead of the body.
GameObject* BuildOtherRide(const std::string& name) {
    GameObject* root = Node(nullptr, name);
    GameObject* body = Node(Node(root, "addObjs"), "mainCarBody");
    GameObject* txs = Node(body, "txs");
    Particles(Node(txs, "yan", false));
    Particles(Node(txs, "huoHua", false));
    Node(root->transform()->Find("addObjs")->gameObject(), "huDunPoints");
    GameObject* points = Node(root->transform()->Find("addObjs")->gameObject(), "OtherPoints");
    At(Node(points, "point_playerSit"), {0, 0.6f, 0});
    GameObject* colour = Node(root, "colorBase");
    // Both parts share one material per ride, so recolouring that material changes them together.
    for (int k = 1; k <= 2; ++k) Draw(Node(colour, "colorBase_" + std::to_string(k)), {Mat(name + "_colour", Color::white())});
    GameObject* stickers = Node(root, "tieZhis");
    for (int s = 1; s <= 5; ++s) Draw(Node(stickers, "tieZhi_" + std::to_string(s), false), {Mat("tieZhi", Color::white())});
    if (name == "ufo_1") Particles(Node(Node(root, "others"), "fall", false));
    return root;
}

void WriteVehicleContent() {
    // Has to precede the building, since AddNamed leaves out whatever is not registered by then.
    RegisterCharacterTypes();
    // Build everything first so that every shared material and mesh exists, then write those before the trees.
    std::vector<std::pair<std::string, GameObject*>> prefabs;
    for (const CarInfo& car : Cars()) {
        prefabs.push_back({std::string("Prefabs/zaiJus/") + car.name, BuildCar(car)});
        // Built a second time, so each path is written from a tree of its own.
        prefabs.push_back({std::string("Prefabs/zaiJus/HouseCarZaiJus/") + car.name, BuildCar(car)});
        // With its two templates each car adds 23 prefabs, so eleven cars and four other rides
        // make 257.
        for (int n = 1; n <= 21; ++n)
            prefabs.push_back({"Prefabs/zaiJus/zaiJuShiPins/car_" + std::to_string(car.id) + "/shiPin_" + std::to_string(n),
                               BuildCarOrnament(n)});
    }
    for (const char* ride : {"feiXingQi_1", "ufo_1", "xiaoChuang_1", "kuaiTing_1"})
        prefabs.push_back({std::string("Prefabs/zaiJus/") + ride, BuildOtherRide(ride)});

    WriteAsset("Models/vehicles/vehiclePart", Cube());
    for (auto& [name, m] : Lib().materials)
        if (m) WriteAsset("Materials/vehicles/" + name, m.get());
    for (auto& [name, c] : Lib().controllers)
        if (c) WriteAsset("Prefabs/zaiJus/zaiJuShiPins/" + name, c.get());
    // Comes last because the trees refer to the assets written above.
    for (auto& [path, go] : prefabs) WritePrefab(path, go);
}

}  // namespace content::character

RW_CONTENT_BUILDER(character_vehicles) { content::character::WriteVehicleContent(); }
