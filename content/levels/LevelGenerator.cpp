#include "content/levels/LevelGenerator.h"

#include <map>
#include <set>

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/levels/LayoutBuilders.h"
#include "content/levels/LevelPlacements.h"
#include "content/runner/GateContent.h"
#include "content/runner/AttractionContent.h"
#include "content/runner/PropContent.h"
#include "content/runner/TrackContent.h"
#include "content/runner/TrackParts.h"
#include "content/screens/EndLevelContent.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Render.h"
#include "engine/ui/Graphic.h"
#include "foundation/UiEffects.h"
#include "screens/KO_BoxUI.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace content::levels {

namespace {

constexpr float kFirstRowZ = 15;
constexpr float kRivalLineX = 4;
constexpr const char* kGirlController = "Prefabs/OtherRes/myCharacterAniControl";

GameObject* Node(GameObject* parent, const std::string& name, Vector3 localPos = {}) {
    GameObject* go = GameObject::Create(name, false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(localPos);
    return go;
}

GameObject* Path(GameObject* root, const std::string& path) {
    GameObject* at = root;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* t = at->transform()->Find(part);
        at = t ? t->gameObject() : Node(at, part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// An animator controller that another builder writes: a stand-in named by its path, so layouts refer to it.
AnimatorController* ControllerByPath(const char* path, const char* name) {
    static std::map<std::string, Ref<AnimatorController>> made;
    Ref<AnimatorController>& c = made[path];
    if (!c) {
        c = AnimatorController::Create(name);
        content::NameResource(c.get(), path);
    }
    return c.get();
}

void Mesh(GameObject* go) { go->AddComponent<MeshRenderer>(); }

// ---- finish platforms ----

struct Finish {
    float z;
    std::vector<GameObject*> platforms;
};

// The banner over a finish: its word in the player's language, and the decoration of the level's kind.
void AddFinishBanner(GameObject* platform, LevelType kind) {
    GameObject* banner = Node(platform, "finishBanner", {0, 4, 0});
    auto* language = banner->AddComponent<ShowLanguageObj>();
    for (const auto& [name, word] : {std::pair{"text_cn", "终点"}, std::pair{"text_en", "FINISH"}}) {
        GameObject* text = Node(banner, name);
        text->AddComponent<TextMesh>()->text(word);
        (std::string(name) == "text_cn" ? language->cnObjs : language->enObjs).emplace_back(text);
    }
    GameObject* decorations = Node(banner, "decorations");
    const char* shown = kind == LevelType::carLevel                                                    ? "flags_car"
                        : kind == LevelType::danRenJianDanMode || kind == LevelType::danRenJianQianMode ? "balloons"
                        : kind == LevelType::danRenZuoQiMode                                          ? "ribbons"
                                                                                                      : "flowers";
    for (const char* name : {"flowers", "balloons", "ribbons", "flags_car"}) Mesh(Node(decorations, name));
    decorations->AddComponent<ShowTargetSonObj>()->tarObjName = shown;
}

// A finish platform with its points and the finish trigger; the car platform carries the road's last stretch.
GameObject* BuildPlatform(GameObject* parent, const std::string& name, LevelType kind, float z, bool withRival) {
    GameObject* platform = Node(parent, name, {0, 0, z});
    Piece trigger{FinishTriggerName(kind), 0};
    GameObject* holder = platform;
    if (kind == LevelType::carLevel) {
        holder = Node(platform, "triggers");
        GameObject* paths = Node(platform, "paths");
        for (int i = 1; i <= 4; ++i) Node(paths, std::to_string(i), {0, 0, 6.0f * static_cast<float>(i)});
    }
    GameObject* t = track::AddFinishTrigger(holder, trigger.name);
    if (kind == LevelType::carLevel) trackpieces::AddCarPlatformParts(platform);
    if (withRival) {
        // Both lines end here: the rival meets the same trigger.
        auto* box = t->GetComponent<BoxCollider>();
        box->center(Vector3(kRivalLineX / 2, 1.2f, 0));
        box->size(Vector3(kRivalLineX + 4, 2.4f, 0.3f));
    }
    // The developer panel's quick finish puts the runner here, on her line just before the finish trigger.
    Node(platform, "playerQuickLevelPoint", {0, 0, -6});
    // The finish finds its points beside its trigger (a car level's trigger sits in "triggers", at the platform's
    // origin).
    Node(holder, "winStatePoint", {0, 0.5f, 6});
    GameObject* cam = Node(holder, "camLastStatePoint", {0, 2.2f, 1});
    cam->transform()->localEulerAngles({10, 0, 0});
    Node(holder, "playerPoint", {-0.7f, 0.5f, 6});
    Node(holder, "aiPoint", {0.7f, 0.5f, 6});
    // Clothes races end on the catwalk's stage.
    if (kind == LevelType::matchClother_normal || kind == LevelType::randomSelectClother_alone ||
        kind == LevelType::randomSelectClother_playerAi)
        endlevelcontent::BuildCatwalkTopState(platform);
    AddFinishBanner(platform, kind);
    return platform;
}

// ---- roads ----

void BuildRoads(GameObject* roads, LevelType kind, float length) {
    auto stretch = [length](GameObject* go) { go->transform()->localScale({4, 1, length}); };
    switch (kind) {
        case LevelType::matchClother_normal: {
            GameObject* road = Node(roads, "road_1");
            Mesh(Node(road, "changjing_1"));
            GameObject* half = Node(roads, "halfRoad_1");
            Mesh(half);
            Mesh(Node(Node(roads, "Track_1"), "Track_1_mesh"));
            stretch(road);
            break;
        }
        case LevelType::carLevel: {
            GameObject* road = Node(roads, "carRoad_1");
            Mesh(Node(road, "Racing_Track_0"));
            stretch(road);
            break;
        }
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode:
        case LevelType::danRenZuoQiMode: {
            GameObject* track = Node(roads, "Track_1");
            Mesh(Node(track, "Track_1_mesh"));
            Mesh(Node(roads, "road_2"));
            stretch(track);
            break;
        }
        case LevelType::randomSelectClother_playerAi:
            for (const char* side : {"player", "ai"}) {
                GameObject* road = Node(Node(roads, side), "road_1");
                Mesh(road);
                stretch(road);
            }
            break;
        case LevelType::randomSelectClother_alone: stretch(Node(roads, "road_1")); break;
    }
}

// ---- the tutorial's scene (layouts 1 and 501) ----

struct GuideVariant {
    const char* gate1Right;
    const char* gate1Wrong;
    const char* gate2Right;
    const char* gate2Wrong;
};
constexpr GuideVariant kGuide1 = {"model_right_head_10_15", "model_error_head_3_15", "model_right_outfit_12_20_10_skirt_right",
                                  "model_error_outfit_5_5"};
constexpr GuideVariant kGuide501 = {"model_right_head_4_15", "model_error_head_7_15", "model_right_outfit_6_6",
                                    "model_error_outfit_9_9"};

void BuildGuideScene(GameObject* level, int32_t local) {
    const GuideVariant& v = local == 1 ? kGuide1 : kGuide501;
    // Away from the track, so that the demonstration touches nothing of the level.
    GameObject* scene = Node(level, "GuideScene", {100, 0, 0});
    scene->SetActive(false);
    GameObject* girl = Node(Node(scene, "yanShiPlayerPos"), "playerMode_yanShi");
    girl->AddComponent<Animator>()->runtimeAnimatorController(ControllerByPath(kGirlController, "myCharacterAniControl"));
    GameObject* render = Node(girl, "Render");
    const std::pair<const char*, std::vector<const char*>> slots[] = {
        {"Hair", {"hair_0", "hair_10", "hair_4"}},
        {"upClothing", {"upClothing_0", "upClothing_12", "upClothing_6"}},
        {"downClothing", {"downClothing_0", "downClothing_20", "downClothing_6"}}};
    for (const auto& [slot, items] : slots) {
        GameObject* group = Node(render, slot);
        for (const char* item : items) Node(group, item)->SetActive(std::string(item).ends_with("_0"));
    }
    GameObject* cam = Node(scene, "YanShiCamera", {0, 3, -6});
    cam->transform()->localEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* line = Path(scene, "GameTools/GameTools_1/playerLine");
    GameObject* row1 = Node(line, "1", {0, 0, 6});
    Node(row1, v.gate1Right, {-1, 0, 0});
    Node(row1, v.gate1Wrong, {1, 0, 0});
    GameObject* row2 = Node(line, "2", {0, 0, 18});
    Node(row2, v.gate2Right, {1, 0, 0});
    Node(row2, v.gate2Wrong, {-1, 0, 0});
    Mesh(Node(Path(scene, "scenes/roads/road_1"), "changjing_1"));
}

// ---- structured set pieces ----

// A piece built without a parent, put into its row at its lane.
// The track's and the car levels' pieces, built by their own content code.
void RegisterTrackPieces() {
    // The track props first: the clothes levels' hammers and gear, the mud tool, the ad point.
    props::RegisterPropBuilders();
    // The track's own pieces, built from their names: slopes, turns, jumps, coins, hazards, the make-up table, the
    // mud man, the road change, the sprite's triggers and the sprite.
    track::RegisterTrackPieceBuilders();
    for (const char* pickup : {"key", "niBaGuanDao_Trigger", "money_JianQianlevelMode", "xueHua_GunXueQiuLevelMode"})
        AddPieceBuilder(pickup, [](GameObject* row, const Piece& p) { return track::AddPiece(row, p.name, p.x); });
    // Gift boxes hand out collection pieces: once both collections are complete they are no longer on the track.
    AddPieceBuilder("liHe", [](GameObject* row, const Piece& p) {
        GameObject* box = track::AddPiece(row, p.name, p.x);
        box->AddComponent<KO_BoxTool>();
        return box;
    });
    AddPieceBuilder("zhongDianQiTri", [](GameObject* row, const Piece& p) { return track::AddFinishTrigger(row, p.name); });
    // The car levels' pieces.
    trackpieces::RegisterCarPieceBuilders();
}

void RegisterStructuredPieces() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterTrackPieces();
    // The set pieces (offers, stunts, cannon, portals, record player) and the scenery they go to.
    content::setpieces::RegisterSetPieceBuilders();
    // A rack of items turning on its hub (the hub is the first child). A car level's rack holds wheels, 1.5 apart
    // and narrow (its doors are made 1.4 times as big), so that a car meets one at a time; a clothes level's holds
    // two items and the mud tool, which stops the rack on the rival's line.
    AddPieceBuilder("lunPan", [](GameObject* row, const Piece& p) {
        if (KindOfLayout(row) == LevelType::carLevel) {
            static const std::vector<std::string> wheels = {"model_error_cheLunChange_3_0", "model_right_cheLunChange_2_0",
                                                            "model_error_cheLunZhanNi_1_0"};
            return content::runner::AddLunPan(row, wheels, p.x, 1.5f, 0.6f);
        }
        static const std::vector<std::string> items = {"model_error_glasses_2_0", "model_right_hat_5_0", "niBaTool_1_error"};
        return content::runner::AddLunPan(row, items, p.x, 1, 1, [](GameObject* wheel, const std::string& name, float x) {
            GameObject* item = BuildPiece(wheel, {name, x});
            if (item->GetComponent<BoxCollider>() && item->tag == "door")
                item->GetComponent<BoxCollider>()->size(Vector3(1, 2.6f, 0.3f));
            return item;
        });
    });
    AddPieceBuilder("points", [](GameObject* parent, const Piece& p) {
        GameObject* points = Node(parent, p.name);
        GameObject* cam = Node(points, "fuHuoSkipLevelCamPoint", {0, 2.5f, 4});
        cam->transform()->localEulerAngles({15, 180, 0});
        return points;
    });
    // Gates last, so that the pieces above keep the names they share with them.
    for (const char* kind : {"door_", "model_"})
        AddPieceBuilder(kind, [kind](GameObject* row, const Piece& p) {
            if (p.name.rfind(kind, 0) != 0) return TriggerPiece(row, p);
            // Variant "door_2": a right door has the second door model.
            return content::runner::AddGate(row, p.name, p.x, p.width > 0 ? p.width : content::runner::kGateWidth,
                                            p.variant == "door_2");
        });
}

float RowZ(LevelType kind, int32_t row) { return kFirstRowZ + RowGap(kind) * static_cast<float>(row - 1); }

}  // namespace

const std::vector<LayoutFile>& LayoutFiles() {
    static const std::vector<LayoutFile> files = [] {
        std::vector<LayoutFile> f;
        for (int32_t n : leveltables::AllLocalLevels()) f.push_back({n, n});
        return f;
    }();
    return files;
}

std::string LayoutPath(int32_t file) { return "Levels/Level_" + std::to_string(file); }

std::string FinishTriggerName(LevelType kind) {
    switch (kind) {
        case LevelType::carLevel: return "carEndTrigger";
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode: return "endJump_leiTai_trigger_2";
        case LevelType::danRenZuoQiMode: return "endJump_leiTai_trigger_3";
        default: return "endJump_leiTai_trigger";
    }
}

namespace {

// The rows of a layout: the kind's, then the set pieces of their own rows; set pieces with a row number join it.
struct Track {
    // The rows of the player's line by number: the kind's rows skip the numbers set pieces keep for themselves, so
    // a touched gate never locks a set piece's trigger in its row; then the set pieces of their own rows.
    std::map<int32_t, Row> rows;
    std::vector<std::pair<int32_t, Piece>> playerFixed, rivalFixed;
    std::vector<Piece> rivalOwnRows;
    int32_t rowCount = 0;
};

Track PlanTrack(LevelType kind, int32_t local, LayoutRandom& rng) {
    Track t;
    std::vector<Row> kindRows = KindRows(kind, local, rng);
    std::vector<Piece> ownRows;
    std::set<int32_t> reserved;
    for (const SetPiece& s : SetPieces()) {
        if (s.line.empty() || std::find(s.levels.begin(), s.levels.end(), local) == s.levels.end()) continue;
        const bool rival = s.line == "aiLine";
        if (s.row > 0) {
            (rival ? t.rivalFixed : t.playerFixed).push_back({s.row, s.piece});
            if (!rival) reserved.insert(s.row);
        } else if (rival) {
            t.rivalOwnRows.push_back(s.piece);
        } else {
            ownRows.push_back(s.piece);
        }
    }
    int32_t r = 0;
    auto next = [&] {
        do ++r;
        while (reserved.count(r));
        return r;
    };
    for (Row& row : kindRows) t.rows[next()] = std::move(row);
    for (const Piece& p : ownRows) t.rows[next()] = Row{{p}, -1};
    // Row 7 holds the first level's parked cars, so every track has at least seven rows.
    t.rowCount = std::max({r, reserved.empty() ? 0 : *reserved.rbegin(), 7});
    return t;
}

}  // namespace

GameObject* BuildLayout(int32_t file, int32_t local) {
    RegisterStructuredPieces();
    const LevelType kind = leveltables::LevelTypeOf(local).value_or(LevelType::matchClother_normal);
    const bool rival = HasRival(kind);
    LayoutRandom rng(static_cast<uint32_t>(local));
    GameObject* level = NewLevelRoot(file);
    AddLocalLevelNum(level, local);
    AddRunner(level, true);
    if (rival) AddRunner(level, false, kRivalLineX);

    Track t = PlanTrack(kind, local, rng);
    const int32_t rowCount = t.rowCount;
    GameObject* playerLine = TrackLine(level, "playerLine");
    GameObject* aiLine = rival ? TrackLine(level, "aiLine") : nullptr;
    if (aiLine) aiLine->transform()->localPosition({kRivalLineX, 0, 0});
    for (int32_t r = 1; r <= rowCount; ++r) {
        const float z = RowZ(kind, r);
        GameObject* row = TrackRow(playerLine, r, z);
        GameObject* aiRow = aiLine ? TrackRow(aiLine, r, z) : nullptr;
        auto planned = t.rows.find(r);
        if (planned == t.rows.end()) continue;
        const Row& plan = planned->second;
        for (const Piece& p : plan.pieces) BuildPiece(row, p);
        // The rival meets the same gates on its line; a path node before the row sends it to one of them, more
        // often the right one.
        if (aiRow && plan.right >= 0) {
            for (const Piece& p : plan.pieces) BuildPiece(aiRow, p);
            const size_t pick = Draw(rng, 1, 10) <= 7 ? static_cast<size_t>(plan.right) : (plan.right == 0 ? 1 : 0);
            const float x = plan.pieces[std::min(pick, plan.pieces.size() - 1)].x;
            GameObject* node = AddPathNode(aiLine, r, z, x < 0 ? "-0.8" : "0.8");
            node->transform()->localPosition({0, 0, -5});
        }
    }
    for (const auto& [r, p] : t.playerFixed) BuildPiece(TrackRow(playerLine, r, RowZ(kind, r)), p);
    if (aiLine) {
        for (const auto& [r, p] : t.rivalFixed) BuildPiece(TrackRow(aiLine, r, RowZ(kind, r)), p);
        int32_t r = rowCount;
        for (const Piece& p : t.rivalOwnRows) {
            ++r;
            BuildPiece(TrackRow(aiLine, r, RowZ(kind, r)), p);
        }
    }

    // The finish, past the last row.
    const float finishZ = RowZ(kind, rowCount + 1) + RowGap(kind);
    const leveltables::FinishPlatforms platforms = leveltables::FinishPlatformsOf(local);
    const std::string before = platforms.before ? platforms.before : "GameTools/endTai_normal";
    auto platformAt = [&](const std::string& path, float z) {
        size_t slash = path.rfind('/');
        return BuildPlatform(Path(level, path.substr(0, slash)), path.substr(slash + 1), kind, z, rival);
    };
    platformAt(before, finishZ);
    const float length = finishZ + 20;
    if (platforms.after) {
        GameObject* after = platformAt(platforms.after, finishZ);
        GameObject* afterScene = after->transform()->parent()->gameObject();
        BuildRoads(Path(afterScene, "roads"), kind, length);
        afterScene->SetActive(false);
        BuildRoads(Path(level, "SpecialChangeScene/before/roads"), kind, length);
    }
    BuildRoads(Path(level, "scenes/roads"), kind, length);
    if (local == 1 || local == 501) BuildGuideScene(level, local);
    for (const SetPiece& s : SetPieces())
        if (s.line.empty() && std::find(s.levels.begin(), s.levels.end(), local) != s.levels.end())
            BuildPiece(s.path.empty() ? level : Path(level, s.path), s.piece);
    return level;
}

void WriteLayouts() {
    // The track's pieces refer to its props' animator controller: written (and named) before any layout.
    track::WriteTrackContent();
    for (const LayoutFile& f : LayoutFiles()) {
        GameObject* layout = BuildLayout(f.file, f.local);
        content::WritePrefab(LayoutPath(f.file), layout);
        DestroyImmediate(layout);
    }
}

}  // namespace content::levels

RW_CONTENT_BUILDER(levels_content) { content::levels::WriteLayouts(); }
