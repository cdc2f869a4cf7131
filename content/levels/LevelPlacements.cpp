#include "content/levels/LevelPlacements.h"

#include <algorithm>
#include <map>

#include "engine/physics/Collider.h"
#include "screens/CatwalkTables.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace content::levels {

int32_t Draw(LayoutRandom& rng, int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
}

namespace {

constexpr float kLeft = -0.8f, kRight = 0.8f;

// ---- gates of the dress-up slots ----

// A slot of the score tables and the gate that dresses it: prefix ("door" applies at contact, "model" flies onto
// the girl), item type, and the item ids to draw from.
struct SlotGate {
    const char* slot;
    const char* prefix;
    const char* type;
    int32_t firstId, lastId;
};
constexpr SlotGate kSlotGates[] = {
    {"hair", "door", "hair", 1, 20},       {"head", "door", "headBigger", 1, 2},   {"outfit", "model", "outfit", 1, 45},
    {"skin", "door", "skin", 1, 7},        {"skirt", "model", "downClothing", 1, 55}, {"torso", "door", "torso", 1, 2},
    {"hat", "model", "hat", 1, 17},        {"neck", "door", "neck", 1, 2},          {"wings", "model", "wings", 1, 3},
    {"tail", "door", "tail", 1, 2},        {"glasses", "model", "glasses", 1, 3},   {"cloak", "model", "cloak", 1, 2},
    {"shoe", "model", "Shoe", 1, 45},
};

const SlotGate* GateOf(const std::string& slot) {
    for (const SlotGate& g : kSlotGates)
        if (slot == g.slot) return &g;
    return nullptr;
}

std::string GateName(const char* prefix, bool right, const std::string& type, const std::string& id,
                     const std::string& value) {
    return std::string(prefix) + (right ? "_right_" : "_error_") + type + "_" + id + "_" + value;
}

// The look of a level kind's gates: their trigger width (0: the gate's own) and builder variant.
struct GateStyle {
    float width = 0;
    const char* variant = "";
};

// A row of two gates, the right one on a random side; the lower-body value of outfits is a second item id.
Row TwoGates(const std::string& rightName, const std::string& wrongName, LayoutRandom& rng, GateStyle style = {}) {
    bool rightLeft = Draw(rng, 0, 1) == 0;
    Row row;
    row.pieces = {{rightName, rightLeft ? kLeft : kRight, style.width, style.variant},
                  {wrongName, rightLeft ? kRight : kLeft, style.width, style.variant}};
    row.right = 0;
    return row;
}

// The loader makes a car level's doors 1.4 times as big; at the gates' own width the two gates of a row would
// meet in the middle and a car (1 to 1.5 wide) would touch both, taking whichever comes first whatever the
// steering. At 0.9 (1.26 once scaled) a car in one lane touches only its own gate.
constexpr float kCarGateWidth = 0.9f;

// The choosing levels (a chosen outfit, alone or against the rival) have the second door model.
GateStyle StyleOf(LevelType kind) {
    if (kind == LevelType::carLevel) return {kCarGateWidth, ""};
    if (kind == LevelType::randomSelectClother_alone || kind == LevelType::randomSelectClother_playerAi) return {0, "door_2"};
    return {};
}

// The lower-body items worn on the long-skirt rig.
bool IsLongSkirt(int32_t id) { return id == 8 || id == 11 || id == 19 || id == 22; }

// The outfits that come with a lower item of their own (and so with their shoes, or 19's hair rule).
int32_t OwnLowerOf(int32_t outfit) {
    constexpr std::pair<int32_t, int32_t> kOwn[] = {{1, 1}, {2, 1}, {3, 3}, {4, 4}, {11, 18}, {19, 29}};
    for (auto [upper, lower] : kOwn)
        if (upper == outfit) return lower;
    return 0;
}

// A gate's value: an outfit's lower item (its own one, else drawn), a lower-body item's kind (2 a long skirt, 1
// any other), 0 for the rest.
std::string SlotValue(const SlotGate& g, int32_t id, LayoutRandom& rng) {
    const std::string type = g.type;
    if (type == "outfit") {
        const int32_t drawn = Draw(rng, 1, 55);
        return std::to_string(OwnLowerOf(id) > 0 ? OwnLowerOf(id) : drawn);
    }
    if (type == "downClothing") return IsLongSkirt(id) ? "2" : "1";
    return "0";
}

Row SlotRow(const SlotGate& g, LayoutRandom& rng, GateStyle style) {
    int32_t good = Draw(rng, g.firstId, g.lastId);
    int32_t bad = good == g.lastId ? g.firstId : good + 1;
    std::string goodValue = SlotValue(g, good, rng);
    std::string badValue = SlotValue(g, bad, rng);
    return TwoGates(GateName(g.prefix, true, g.type, std::to_string(good), goodValue),
                    GateName(g.prefix, false, g.type, std::to_string(bad), badValue), rng, style);
}

// The rows of the dress-up slots: the score table's order, or a default order when the layout has none.
std::vector<Row> DressRows(LevelType kind, int32_t level, const std::vector<std::string>& defaults, LayoutRandom& rng) {
    std::vector<std::string> slots;
    if (const leveltables::ScoreRow* row = leveltables::ScoreRowOf(kind, level))
        for (const leveltables::SlotScore& s : row->slots) slots.push_back(s.slot);
    if (slots.empty()) slots = defaults;
    std::vector<Row> rows;
    for (const std::string& slot : slots)
        if (const SlotGate* g = GateOf(slot)) rows.push_back(SlotRow(*g, rng, StyleOf(kind)));
    // The catwalk judges some layouts by signature pieces: the right gates of the last rows carry them.
    if (const CatwalkPieceRow* sig = CatwalkPieceTable::Find(level)) {
        auto add = [&](const char* type, int32_t id) {
            if (id > 0)
                rows.push_back(TwoGates(GateName("model", true, type, std::to_string(id), "0"),
                                        GateName("model", false, type, std::to_string(id == 1 ? 2 : id - 1), "0"), rng,
                                        StyleOf(kind)));
        };
        add("upClothing", sig->upClothing);
        add("downClothing", sig->downClothing);
        add("Head cover", sig->headCover);
    }
    return rows;
}

// ---- rows of the other kinds: {right gate, wrong gate} names ----

struct GatePair {
    const char* right;
    const char* wrong;
};
// Car levels: a car, its paint, an ornament, a wheel rack, body size, stickers, a speed gate, a second ornament and
// the car she finishes in; the cars and ornaments are the layout's own (CarPlanOf).
constexpr GatePair kCarRowsBetween[] = {
    {"door_right_cheBodyScale_1_0", "door_error_cheBodyScale_2_0"},
    {"door_right_tieZhi_2_0", "door_error_tieZhi_4_0"},
    {"door_right_addSpeed_1_0", "door_error_addSpeed_2_0"},
};
// Growing an egg: the bigger number is right.
constexpr GatePair kEggRows[] = {
    {"door_right_egg_20_+20", "door_error_egg_/2_0"}, {"door_right_egg_x1.5_0", "door_error_egg_/3_0"},
    {"door_right_egg_15_+15", "door_error_egg_-5_0"}, {"door_right_egg_x1.5_0", "door_error_egg_/2_0"},
    {"door_right_egg_20_+20", "door_error_egg_x1_0"},
};
constexpr GatePair kMoneyRows[] = {
    {"door_right_jianQian1_300_+300", "door_error_jianQian1_/2_0"}, {"door_right_jianQian1_x1.5_0", "door_error_jianQian1_/3_0"},
    {"door_right_jianQian1_200_+200", "door_error_jianQian1_-100_0"}, {"door_right_jianQian1_x1.5_0", "door_error_jianQian1_x1_0"},
};
constexpr GatePair kSnowRows[] = {
    {"door_right_gunXueQiu1_300_+300", "door_error_gunXueQiu1_/2_0"}, {"door_right_gunXueQiu1_x1.5_0", "door_error_gunXueQiu1_/3_0"},
    {"door_right_gunXueQiu1_200_+200", "door_error_gunXueQiu1_-100_0"}, {"door_right_gunXueQiu1_x1.5_0", "door_error_gunXueQiu1_x1_0"},
};
// Riding a pet: coins and the pet's dressing; the snowman's own items on level 21.
constexpr GatePair kMountRows[] = {
    {"door_right_money_1_50", "door_error_money_1_0"}, {"door_right_hat_3_0", "door_error_hat_9_0"},
    {"door_right_money_1_50", "door_error_money_1_0"}, {"door_right_glasses_1_0", "door_error_glasses_2_0"},
};
constexpr GatePair kSnowmanRows[] = {
    {"model_right_xueRenHat_1_0", "model_error_xueRenHat_2_0"}, {"model_right_xueRenLingDai_1_0", "model_error_xueRenLingDai_2_0"},
    {"model_right_xueRenQuanTao_1_0", "model_error_xueRenQuanTao_2_0"}, {"model_right_xueRenSkin_1_0", "model_error_xueRenSkin_2_0"},
};

// Gates that no score slot or kind row offers, appended to the rows of a few layouts so that every item the gates
// know is met somewhere: the mask, hands, the hair and head-cover items, arm and thigh sizes, the looks, no hair
// and no hat, and the rides, wheel size and mud wheels the car rows lack.
struct ExtraRows {
    std::vector<int32_t> levels;
    GatePair pair;
};
const std::vector<ExtraRows>& ExtraGateRows() {
    static const std::vector<ExtraRows> rows = {
        {{63, 108}, {"model_right_mask_2_0", "model_error_mask_4_0"}},
        {{63, 109}, {"door_right_hands_1_0", "door_error_hands_2_0"}},
        {{64, 110}, {"model_right_head_12_0", "model_error_head_15_0"}},
        {{64, 111}, {"model_right_Head cover_14_0", "model_error_Head cover_3_0"}},
        {{65, 114}, {"door_right_daBiXiaoBi_-1_0", "door_error_daBiXiaoBi_-2_0"}},
        {{65, 115}, {"door_right_daTuiXiaoTui_1_0", "door_error_daTuiXiaoTui_-1_0"}},
        {{67, 118}, {"door_right_clearClothes_1_0", "door_error_dirtyClothes_1_0"}},
        {{67, 119}, {"door_right_clearDirty_1_0", "door_error_niBa5_1_0"}},
        {{71, 120}, {"door_right_huaXiang_1_0", "door_error_chouYou_1_0"}},
        {{65, 104}, {"door_right_hair_6_0", "door_error_hair_-1_0"}},
        {{65, 104}, {"model_right_hat_4_0", "model_error_hat_-1_0"}},
        {{42, 86}, {"door_right_cheLunChange_4_0", "door_error_cheLunZhanNi_1_0"}},
        {{34, 82}, {"door_right_cheLunScale_1_0", "door_error_cheLunScale_-1_0"}},
        {{35, 83}, {"door_right_cheBodyScale_1_0", "door_error_changeToKuaiTing_1_0"}},
        // The lower items that go over others: skirt 22 over the current one, the outer layers 16 and 17 over
        // their bases.
        {{33, 75}, {"model_right_downClothing_17_1", "model_error_downClothing_9_1"}},
        {{33, 76}, {"model_right_downClothing_22_2", "model_error_downClothing_16_1"}},
        // Single eggs to pick up, a good and a bad one, beside the number gates.
        {{68, 112}, {"model_right_egg_4_20", "model_error_egg_3_-10"}},
    };
    return rows;
}

template <size_t N>
std::vector<Row> PairRows(const GatePair (&pairs)[N], LayoutRandom& rng, GateStyle style = {}) {
    std::vector<Row> rows;
    for (const GatePair& p : pairs) rows.push_back(TwoGates(p.right, p.wrong, rng, style));
    return rows;
}

// A wheel rack: items that turn on "lunPan" (its first child is the hub; the others are the items).
Row WheelRack() {
    Row row;
    row.pieces = {{"lunPan", 0}};
    return row;
}

// Ornaments of the car layouts where a melee ornament strikes what follows it (the obstacles of 27 and 28, the
// bomb of 30, the mud tool of 43, the mouse of 47; a wrong gate after them anywhere) or a shooting one fires at the rows its row trigger names (25,
// 51): the second ornament row's right gate.
struct OrnamentAt {
    int32_t level;
    int32_t ornament;
};
constexpr OrnamentAt kOrnamentsAt[] = {{25, 4}, {27, 12}, {28, 16}, {30, 12}, {43, 16}, {47, 18}, {51, 8}};

constexpr int32_t kCars = 11;
constexpr int32_t kOrnaments = 21;

// The wrong ornament of a row: half the ornaments further on.
int32_t WrongOrnament(int32_t right) { return 1 + (right - 1 + kOrnaments / 2) % kOrnaments; }

std::string CarGate(bool right, const std::string& type, int32_t id) {
    return GateName("door", right, type, std::to_string(id), "0");
}

std::vector<Row> CarRows(int32_t level, LayoutRandom& rng) {
    const CarPlan plan = CarPlanOf(level);
    const GateStyle w = StyleOf(LevelType::carLevel);
    auto pair = [&](const char* type, const int32_t (&ids)[2]) {
        return TwoGates(CarGate(true, type, ids[0]), CarGate(false, type, ids[1]), rng, w);
    };
    std::vector<Row> rows;
    rows.push_back(pair("car", plan.firstCar));
    rows.push_back(TwoGates("door_right_penQi_2_0", "door_error_penQi_6_0", rng, w));
    rows.push_back(pair("carShiPin", plan.ornaments[0]));
    rows.push_back(WheelRack());
    for (Row& r : PairRows(kCarRowsBetween, rng, w)) rows.push_back(std::move(r));
    rows.push_back(pair("carShiPin", plan.ornaments[1]));
    rows.push_back(pair("car", plan.lastCar));
    return rows;
}

}  // namespace

const std::vector<int32_t>& CarLayouts() {
    static const std::vector<int32_t> levels = [] {
        std::vector<int32_t> l;
        for (int32_t n : leveltables::AllLocalLevels())
            if (leveltables::LevelTypeOf(n) == LevelType::carLevel) l.push_back(n);
        return l;
    }();
    return levels;
}

CarPlan CarPlanOf(int32_t level) {
    const std::vector<int32_t>& cars = CarLayouts();
    const int32_t i = static_cast<int32_t>(std::find(cars.begin(), cars.end(), level) - cars.begin());
    auto car = [i](int32_t offset) { return 1 + (i + offset) % kCars; };
    CarPlan plan{};
    plan.firstCar[0] = car(7);
    plan.firstCar[1] = car(2);
    plan.lastCar[0] = car(0);
    plan.lastCar[1] = car(4);
    for (int32_t k = 0; k < 2; ++k) {
        int32_t right = 1 + (2 * i + k) % kOrnaments;
        if (k == 1)
            for (const OrnamentAt& at : kOrnamentsAt)
                if (at.level == level) right = at.ornament;
        plan.ornaments[k][0] = right;
        plan.ornaments[k][1] = WrongOrnament(right);
    }
    return plan;
}

bool HasRival(LevelType kind) {
    return kind == LevelType::matchClother_normal || kind == LevelType::randomSelectClother_playerAi;
}

float RowGap(LevelType kind) { return kind == LevelType::carLevel ? 40.0f : 14.0f; }

namespace {

std::vector<Row> OwnKindRows(LevelType kind, int32_t level, LayoutRandom& rng) {
    switch (kind) {
        case LevelType::matchClother_normal: return DressRows(kind, level, {"hair", "outfit", "hat", "shoe"}, rng);
        case LevelType::carLevel: return CarRows(level, rng);
        case LevelType::randomSelectClother_alone: return DressRows(kind, level, {"outfit", "hair", "hat", "shoe"}, rng);
        case LevelType::danRenJianDanMode: return PairRows(kEggRows, rng);
        case LevelType::danRenJianQianMode: return level == 20 ? PairRows(kSnowRows, rng) : PairRows(kMoneyRows, rng);
        case LevelType::danRenZuoQiMode: return level == 21 ? PairRows(kSnowmanRows, rng) : PairRows(kMountRows, rng);
        case LevelType::randomSelectClother_playerAi: return DressRows(kind, level, {"outfit", "hair", "skirt", "shoe"}, rng);
    }
    return {};
}

}  // namespace

std::vector<Row> KindRows(LevelType kind, int32_t level, LayoutRandom& rng) {
    std::vector<Row> rows = OwnKindRows(kind, level, rng);
    for (const ExtraRows& extra : ExtraGateRows())
        if (std::find(extra.levels.begin(), extra.levels.end(), level) != extra.levels.end())
            rows.push_back(TwoGates(extra.pair.right, extra.pair.wrong, rng, StyleOf(kind)));
    return rows;
}

// ---- set pieces tied to layouts ----

const std::vector<SetPiece>& SetPieces() {
    static const std::vector<SetPiece> pieces = [] {
        std::vector<SetPiece> p;
        auto row = [&](std::vector<int32_t> levels, const std::string& name, float x = 0, const char* line = "playerLine",
                       int32_t rowNumber = 0) { p.push_back({std::move(levels), line, rowNumber, "", {name, x}}); };
        // A piece in its builder's variant, in a row of its own on the player's line.
        auto variant = [&](std::vector<int32_t> levels, const std::string& name, float x, const char* kind) {
            p.push_back({std::move(levels), "playerLine", 0, "", {name, x, 0, kind}});
        };
        auto at = [&](std::vector<int32_t> levels, const std::string& path, const std::string& name) {
            p.push_back({std::move(levels), "", 0, path, {name, 0}});
        };
        // Pickups and hazards. The bombs on the player's line knock her out (a clothes race, a car level) and open
        // the revive screen; 64's rolls in its half of the road, 65's mud tool too.
        row({3, 6, 9, 14, 16, 19, 25, 37, 66}, "key");
        row({5, 8, 13, 17, 21, 40, 70}, "liHe");
        row({9, 30}, "boom_1__error", kLeft);
        variant({64}, "boom_1__error", kLeft, "moving");
        row({10, 43}, "niBaTool_1_error", kRight);
        variant({65}, "niBaTool_1_error", kRight, "moving");
        row({11, 67}, "niBaGuanDao_Trigger");
        row({11, 67}, "niBaGuanDao_Trigger", 0, "aiLine");
        row({15, 35}, "zhaYao_1_error", kLeft);
        row({18}, "money_JianQianlevelMode_300", kLeft);
        row({18}, "money_JianQianlevelMode_-300", kRight);
        row({20}, "xueHua_GunXueQiuLevelMode_300", kLeft);
        row({20}, "xueHua_GunXueQiuLevelMode_-300", kRight);
        // The clothes levels' hammers and gear (the gear comes up at a lane of its own). In the egg and money levels
        // they and the dynamite come first, while there is little to lose: met at the end they would leave a third.
        row({19, 115, 119}, "zhangAiWus_chuiZi_1_notCloseCollider", kLeft);
        row({13, 20}, "zhaYao_1_error", kLeft, "playerLine", 1);
        row({6, 18, 20}, "zhangAiWus_chiLun_1_notCloseCollider", kRight, "playerLine", 2);
        row({13, 18, 20}, "zhangAiWus_chuiZi_2_notCloseCollider", kLeft, "playerLine", 3);
        // A turning rack of a clothes race on both lines: it stands still on the rival's.
        row({10}, "lunPan");
        row({10}, "lunPan", 0, "aiLine");
        // Video offers (on the player's line only). Layout 5's ad point: a shield, or a coin in its place.
        // The seahorse rides the undersea bridge; the scene closes and a landing path brings her back to the road.
        row({5, 9}, "touHaiMaTrigger_1");
        row({5, 9}, "Level_5_closeHaiDiScene");
        row({5, 9}, "goToLandPoint_1_1.5");
        row({5}, "adPoint_Level_5");
        row({9}, "huDun_vedio_1", kRight);
        // These shields come early, so that the wrong gates, hazards and pests after them meet the shield.
        row({71}, "huDun_vedio_1", kRight, "playerLine", 2);
        row({23, 45, 48}, "carHuDun_vedio_1", kRight, "playerLine", 2);
        row({45}, "zhangAiWus_carLevelChuiZi_1_notCloseCollider", kLeft);
        row({12, 72}, "fuZhuJingLing_1_vedio", kLeft);
        row({12, 72}, "jingLingDestoryTriger_1");
        row({73}, "vedio_qiLu_1", kRight);
        row({80, 81}, "playerMode_vedioGetTargetTri", kRight);
        // The video gift: for the rival it only goes.
        row({63, 114}, "vedioGameTool_2_5");
        row({63}, "vedioGameTool_2_5", 0, "aiLine");
        row({68, 116}, "vedioGameTool_1_0");
        // Stunts, set pieces and portals. The drum loop wants a mount (69 rides one).
        row({63, 69, 71}, "gunYuanTong_1_trigger");
        row({64}, "luBiao_fanZuoQiang");
        row({65}, "luBiao_zhengXiangFanYue1");
        row({67}, "luBiao_xiaHuaXiangQian");
        row({72}, "luBiao_xiangZuoFanGunJianQian1");
        row({73}, "luBiao_xiangYouFanGunJianQian1");
        row({73}, "luBiao_xiangYouFanGunJianQian2_inCenter");
        row({63, 64}, "cameraResume");
        row({24}, "luBiao_cheXiangZuoFanQiang");
        row({26}, "luBiao_cheXiangYuoFanQiang");
        // Early on the track: the shot flies her 40 on, and from a last row it would carry her over her finish.
        row({15, 75}, "daPaoTrigger_1", 0, "playerLine", 2);
        // The portal to a car level's bonus road.
        row({53, 56}, "tx_chuangSongMen_in_trigger");
        row({1}, "tx_aiChungSong_Level_1_in_trigger", 0, "aiLine");
        // Car-level track triggers: obstacles (six in 36, enough to wreck a car), boats and planes, stunts, the
        // car's care and its pests, and passers-by.
        for (const char* obstacle : {"zhangAiWus_carLevelChuiZi_2_notCloseCollider", "zhangAiWus_carLevelChuiZi_1_notCloseCollider",
                                     "zhangAiWus_carLevelChiLun_1_notCloseCollider", "shiTou_notCloseCollider"})
            row({27, 28, 36}, obstacle, kLeft);
        row({36}, "zhangAiWus_carLevelChuiZi_1_notCloseCollider", kRight);
        row({36}, "shiTou_notCloseCollider", kRight);
        // A boat stretch (with a seahorse to rescue on the way) ends where the car comes back; a speedboat stretch
        // too; two layouts end flying.
        row({38}, "door_right_changeToXiaoChuan_1_0");
        row({38}, "touHaiMaTrigger_1");
        row({38}, "Level_5_closeHaiDiScene");
        row({38}, "goToLandPoint_1_1.5");
        row({40}, "door_right_changeToKuaiTing_1_0");
        row({38, 40}, "CarLevel_RusumeLastZaiJuTrigger");
        // The speedboat of 35's and 83's last choice has no car finish: the car comes back before the finish.
        row({35, 83}, "CarLevel_RusumeLastZaiJuTrigger");
        row({30}, "door_right_changeToFeiXingQi_1_0");
        row({31}, "door_right_changeToUFO_1_0");
        row({39}, "carLevel_xiangQianXiaoTiao_Left");
        row({41}, "carLevel_jumpToCaiHong_1");
        row({43}, "clearCar_shuiLongTou_Tri");
        row({44}, "QiCheCaCuTrigger");
        row({47}, "laoShuTrigger");
        row({48}, "zhangLangTrigger");
        row({49}, "carLevel_luRen_1", kRight);
        row({57}, "carLevel_luRen_2", kRight);
        // The car weapons' row shooting: the trigger in row 9 shoots row 10, the last car row, after the cannon
        // (25) or the rocket (51) came with the ornament row before it.
        row({25, 51}, "jingLingDestoryTriger_10", 0, "playerLine", 9);
        // The first level's car stretch: the cars wait in row 7 of each line, with the triggers to get in and out.
        row({1}, "carStretch_player", 0, "playerLine", 7);
        row({1}, "carStretch_ai", 0, "aiLine", 7);
        row({1}, "checkPlayMoveTri");
        // Record player, girl tip and the road change whose video icon the spotlight points at.
        // The record player with both ends of its zone.
        row({76, 79}, "onTrigger_in_chuangPianJi");
        // The tip's trigger comes the row before the gate: the spotlight follows the gate until she reaches it.
        row({71}, "girlTipTrigger", 0, "playerLine", 3);
        row({71}, "changeRoad_1", kRight, "playerLine", 4);
        // Keyword triggers (the track's own builders give each the nodes its step looks for).
        row({64, 104}, "upDownPo_0.1");
        row({64, 104}, "upDownPo_-0.1");
        row({64, 104}, "upDownPo_0");
        row({65, 105}, "changeCameOffset_1");
        row({65, 105}, "changeCameOffset_0");
        row({7}, "wuGuiTool+1+T_Decorate_2");
        row({14}, "xiaoNiaoTool+clother+B_Decorate_1");
        row({14}, "xiaoNiaoTool+skinColor+2");
        row({69, 78}, "chongWuZhuangShi_1", kLeft);
        row({103, 107}, "chongWuColor_2", kRight);
        row({108}, "money_levelMode_1");
        variant({18}, "money_levelMode_1", 0, "moving");
        row({18, 109}, "moneySwitch_fall_0.5");
        row({110}, "jumpToOnePoint_1_1");
        row({110}, "jumpToOnePoint_1_2");
        row({110}, "jumpToOnePoint_1_1", 0, "aiLine");
        row({110}, "jumpToOnePoint_1_2", 0, "aiLine");
        // 14 flies from its start: the landing takes her wings and their sound.
        row({14, 111}, "goToLandPoint_1_1.5");
        // The make-up tables, on both lines: the remote switch keeps them, else a money gate takes their place.
        row({11, 17, 119}, "HuazhuangtaiToolTrigget");
        row({11, 17, 119}, "HuazhuangtaiToolTrigget", 0, "aiLine");
        // A turn whose outer side narrows, met at the road's edge (she goes for the key): it pushes her in. The
        // rival turns there too, at the player's speed.
        row({33}, "key", -1.4f, "playerLine", 3);
        row({33}, "roadDirPoint_left_90_xiaoWan1_waiCe", 0, "playerLine", 3);
        row({33}, "roadDirPoint_left_90_xiaoWan1_waiCe", 0, "aiLine", 3);
        // Its like on the right: 120's right turn narrows the right side, where the key is.
        row({120}, "key", 1.4f, "playerLine", 3);
        row({120}, "roadDirPoint_right_90_xiaoWan1_waiCe", 0, "playerLine", 3);
        row({10, 104}, "niBaRenSlot");
        // After the shield of 71: he runs into it, chases her and blows up before the finish.
        row({71}, "niBaRenSlot", 0, "playerLine", 5);
        row({17, 120}, "zhongDianQiTri");
        // Objects the set pieces look up in the layout.
        at(leveltables::AllLocalLevels(), "playerSum/player", "points");
        at({10, 12, 15, 19, 63, 72, 76, 110, 119}, "hideRes", "Spirit");
        at({5, 9, 38}, "", "HaiDiScene");
        at({73}, "", "specialRoad");
        at({53, 56}, "", "carLevel_jiangLiLevel");
        return p;
    }();
    return pieces;
}

// ---- builders ----

namespace {

std::vector<std::pair<std::string, PieceBuilder>>& Builders() {
    static std::vector<std::pair<std::string, PieceBuilder>> b;
    return b;
}

}  // namespace

void AddPieceBuilder(const std::string& nameKey, PieceBuilder builder) { Builders().emplace_back(nameKey, std::move(builder)); }

GameObject* BuildPiece(GameObject* parent, const Piece& piece) {
    for (const auto& [key, build] : Builders())
        if (piece.name.find(key) != std::string::npos) return build(parent, piece);
    return TriggerPiece(parent, piece);
}

GameObject* TriggerPiece(GameObject* parent, const Piece& piece) {
    GameObject* go = GameObject::Create(piece.name, parent->inWorld());
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition({piece.x, 0, 0});
    if (piece.name.rfind("door_", 0) == 0 || piece.name.rfind("model_", 0) == 0) go->tag = "door";
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center(Vector3(0, 1.2f, 0));
    // Two gates at -0.8 and 0.8 span the lanes; a single piece spans the road.
    box->size(Vector3(go->tag == "door" ? 1.5f : 3.2f, 2.4f, 0.3f));
    return go;
}

}  // namespace content::levels
