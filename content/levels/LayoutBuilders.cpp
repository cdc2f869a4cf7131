/*
 * Builds runner level trees out of named nodes: the runners with their model holders and
 * LevelCharacter, the node that carries the layout number, and the player and rival lines with
 * numbered rows. Lines and rows are found by name before being made, so asking again doesn't
 * double them, whereas AddRunner and AddLocalLevelNum add new nodes on each call. KindOfLayout
 * reads back what AddLocalLevelNum stored, from any node of the level. BuildTestLayout strings
 * these together into a small level.
 */
#include "content/levels/LayoutBuilders.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "runner/LevelCharacter.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace content::levels {

namespace {

GameObject* Node(GameObject* parent, const std::string& name, Vector3 localPos = {}) {
    // Takes the parent's in-world state, so parts added to a live level join it and parts of a
    // detached tree stay out.
    GameObject* go = GameObject::Create(name, parent ? parent->inWorld() : false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(localPos);
    return go;
}

GameObject* ChildOrNew(GameObject* parent, const std::string& name) {
    if (Transform* t = parent->transform()->Find(name)) return t->gameObject();
    return Node(parent, name);
}

}  // namespace

RunnerNodes AddRunner(GameObject* level, bool isPlayer, float laneX) {
    RunnerNodes r;
    r.sum = Node(level, isPlayer ? "playerSum" : "aiSum", Vector3(laneX, 0, 0));
    r.body = Node(r.sum, isPlayer ? "player" : "ai");
    r.modePar = Node(r.body, "ModePar");
    r.characterModePar = Node(r.modePar, "characterModePar");
    // The whole-outfit shine's glow, shown by the shine.
    Node(r.characterModePar, "huanRaoShengJiTeXiao")->SetActive(false);
    r.zaiJuModePar = Node(r.modePar, "zaiJuModePar");
    // Where the helper sprite flies beside the girl.
    Node(r.modePar, "jingLingPar", Vector3(0.6f, 1.6f, 0));
    auto* box = r.body->AddComponent<BoxCollider>();
    box->center(Vector3(0, 0.9f, 0));
    box->size(Vector3(0.44f, 1.8f, 0.33f));
    // Kinematic, so the body is moved by code and not by forces.
    r.body->AddComponent<Rigidbody>()->isKinematic = true;
    if (isPlayer) {
        r.body->AddComponent<AudioListener>()->enabled(false);
        Node(Node(r.body, "txPar"), "tangGuoTxPar")->SetActive(false);
    }
    r.runner = r.body->AddComponent<LevelCharacter>();
    // Off while its references are filled in, and still off on return, so the run doesn't start by
    // itself.
    r.runner->enabled(false);
    r.runner->isPlayer = isPlayer;
    r.runner->playerSum = r.sum;
    r.runner->player = r.body;
    r.runner->ModePar = r.modePar;
    r.runner->characterModePar = r.characterModePar;
    r.runner->zaiJuModePar = r.zaiJuModePar;
    return r;
}

GameObject* AddLocalLevelNum(GameObject* level, int32_t localLevelNum) {
    GameObject* holder = Node(level, "localLevelNum");
    Node(holder, std::to_string(localLevelNum));
    return holder;
}

// The number is the name of the first child: "12" yields LevelTypeOf(12). A null node, no number
// node, no child, or a name that is empty or holds anything but digits gives nullopt, which keeps
// stoi from meeting text it can't parse.
std::optional<LevelType> KindOfLayout(GameObject* node) {
    if (!node) return std::nullopt;
    Transform* number = node->transform()->root()->Find("localLevelNum");
    if (!number || number->childCount() == 0) return std::nullopt;
    const std::string& name = number->GetChild(0)->gameObject()->name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return leveltables::LevelTypeOf(std::stoi(name));
}

GameObject* TrackLine(GameObject* level, const std::string& lineName) {
    GameObject* tools = ChildOrNew(ChildOrNew(level, "GameTools"), "GameTools_1");
    return ChildOrNew(tools, lineName);
}

// An existing row keeps its place: z counts just when the row is made.
GameObject* TrackRow(GameObject* line, int32_t row, float z) {
    const std::string name = std::to_string(row);
    if (Transform* t = line->transform()->Find(name)) return t->gameObject();
    return Node(line, name, Vector3(0, 0, z));
}

GameObject* AddPathNode(GameObject* aiLine, int32_t row, float z, const std::string& xText) {
    GameObject* rowObj = TrackRow(aiLine, row, z);
    GameObject* node = Node(rowObj, "aiPathNode_" + std::to_string(row) + "_" + xText);
    node->tag = "aiPathNode";
    auto* box = node->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center(Vector3(0, 1, 0));
    box->size(Vector3(4, 2, 0.2f));
    return node;
}

GameObject* NewLevelRoot(int32_t layoutNumber) {
    return GameObject::Create("Level_" + std::to_string(layoutNumber), false);
}

GameObject* BuildTestLayout(int32_t localLevelNum, bool withRival, float length) {
    GameObject* level = NewLevelRoot(localLevelNum);
    AddLocalLevelNum(level, localLevelNum);
    AddRunner(level, true);
    if (withRival) AddRunner(level, false, 4);
    for (const char* lineName : {"playerLine", "aiLine"}) {
        GameObject* line = TrackLine(level, lineName);
        // Rows every 10 units up to length: 45 gives rows 1 to 4, at 10 to 40.
        for (int32_t row = 1; row * 10.0f <= length; ++row) TrackRow(line, row, row * 10.0f);
        // Row 7 holds carPar and is made here if length stops short of 70.
        Node(TrackRow(line, 7, 70), "carPar");
    }
    return level;
}

}  // namespace content::levels
