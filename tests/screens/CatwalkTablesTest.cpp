/*
 * Checks the catwalk's judging rules without opening any screen: static calls to CatwalkRules and
 * CatwalkPieceTable get plain numbers or a small object tree and are compared with expected
 * results. Two parameterized suites feed Verdict, one with hand-picked edge cases and one with the
 * signature-piece layouts, both building their girl through Model. The plain tests cover the slot
 * sums, the random board draws and the piece table itself. The suites that create objects reset
 * the World after each case, and the draw test reseeds the shared random generator on each round.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <set>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"
#include "screens/CatwalkTables.h"

using namespace engine;

namespace {

// A girl's model with the given pieces (active) under "Render".
GameObject* Model(const std::vector<std::string>& worn, const std::vector<std::string>& hidden = {}) {
    GameObject* model = GameObject::Create("girl");
    // Walks the path one name at a time from the model down, reusing a child that is already there
    // and creating it otherwise. Two pieces under "Render/upClothing" therefore share one parent.
    auto add = [&](const std::string& path, bool active) {
        GameObject* at = model;
        size_t start = 0;
        // The loop normally leaves by the break after the last name. "Render/Hair/hair_16" gives
        // "Render", "Hair" and "hair_16", and the last search finds no slash.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Transform* t = at->transform()->Find(part);
            GameObject* next = t ? t->gameObject() : GameObject::Create(part);
            if (!t) next->transform()->SetParent(at->transform(), false);
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Only the last object is switched, so a hidden piece sits under active parents and is
        // hidden by its own flag alone. Hidden paths are added after worn ones, so a path in both
        // lists ends up hidden.
        at->SetActive(active);
    };
    for (const auto& p : worn) add(p, true);
    for (const auto& p : hidden) add(p, false);
    return model;
}

struct VerdictCase {
    const char* name;
    int32_t layout, player, ai;
    std::vector<std::string> worn;
    // When false, the expected result is a loss whatever the scores or the worn pieces say.
    bool bodyWhole;
    bool wins;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {
protected:
    void TearDown() override { World::Reset(); }
};

TEST_P(Verdict, FollowsTheScoreRuleOrTheSignaturePieces) {
    const VerdictCase& c = GetParam();
    // The hidden piece is one that layout 1 lists, which is what the "a hidden piece is not worn"
    // case relies on: the object exists but is inactive, so 100 against 10 still loses.
    GameObject* model = Model(c.worn, {"Render/upClothing/upClothing_12"});
    EXPECT_EQ(CatwalkRules::Verdict(c.layout, c.player, c.ai, model, c.bodyWhole), c.wins) << c.name;
}

// The first two cases pin the 15-point margin from both sides: 40 + 15 reaches 55 and wins, but
// falls short of 56 and loses.
INSTANTIATE_TEST_SUITE_P(
    Table, Verdict,
    ::testing::Values(VerdictCase{"short by 15 wins", 2, 40, 55, {}, true, true},
                      VerdictCase{"short by 16 loses", 2, 40, 56, {}, true, false},
                      VerdictCase{"no slot order: 10 against 10", 66, 10, 10, {}, true, true},
                      VerdictCase{"only the lower body left", 70, 100, 10, {}, false, false},
                      VerdictCase{"layout 65 by the hair alone", 65, 10, 100, {"Render/Hair/hair_16"}, true, true},
                      VerdictCase{"a signature piece beats the scores", 1, 10, 100,
                                  {"Render/downClothing/downClothing_20"}, true, true},
                      VerdictCase{"a hidden piece is not worn", 1, 100, 10, {}, true, false},
                      VerdictCase{"a piece worn with only the lower body", 10, 100, 10,
                                  {"Render/Head cover/Head cover_1"}, false, false}));

// Every signature-piece layout with its pieces: any one of them worn alone wins against the scores, and none worn
// loses even with the better score.
struct PieceLayout {
    int32_t layout;
    std::vector<std::string> pieces;
};

std::string Up(int n) { return "Render/upClothing/upClothing_" + std::to_string(n); }
std::string Down(int n) { return "Render/downClothing/downClothing_" + std::to_string(n); }
std::string Head(int n) { return "Render/Head cover/Head cover_" + std::to_string(n); }

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it, the struct would be shown as raw bytes.
void PrintTo(const PieceLayout& row, std::ostream* os) { *os << "layout " << row.layout; }

class PieceLayouts : public ::testing::TestWithParam<PieceLayout> {
protected:
    void TearDown() override { World::Reset(); }
};

TEST_P(PieceLayouts, AnyListedPieceAloneWinsAndNoneWornLoses) {
    const PieceLayout& row = GetParam();
    // The pieces are present but inactive, so this also proves that a listed object merely
    // existing under the model does not count.
    EXPECT_FALSE(CatwalkRules::Verdict(row.layout, 100, 10, Model({}, row.pieces), true));
    // Each piece gets a fresh model, so no earlier piece can help a later one win. The score rule
    // could not give these wins either, as 10 + 15 is below 100.
    for (const std::string& piece : row.pieces)
        EXPECT_TRUE(CatwalkRules::Verdict(row.layout, 10, 100, Model({piece}), true)) << piece;
}

// The case name comes from the layout number, so each layout may appear only once here; GoogleTest
// requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceLayouts,
    ::testing::Values(PieceLayout{1, {Up(12), Down(20)}}, PieceLayout{10, {Up(20), Down(30), Head(1)}},
                      PieceLayout{63, {Down(29)}}, PieceLayout{64, {Down(32), Head(3)}},
                      PieceLayout{65, {Down(35), "Render/Hair/hair_16"}}, PieceLayout{67, {Up(17), Down(27)}},
                      PieceLayout{71, {Up(26), Down(36), Head(6)}}, PieceLayout{72, {Up(28), Down(38), Head(8)}},
                      PieceLayout{73, {Up(23), Down(33), Head(4)}}, PieceLayout{75, {Up(30), Down(40)}},
                      PieceLayout{76, {Up(31), Down(41), Head(11)}},
                      PieceLayout{79, {Up(32), Down(42), "Render/Shoe/shoe_32"}}, PieceLayout{80, {Up(33), Down(43)}},
                      PieceLayout{81, {Up(34), Down(44)}}, PieceLayout{104, {Up(35), Down(45)}},
                      PieceLayout{105, {Up(36), Down(46)}}, PieceLayout{108, {Up(39), Down(49), Head(19)}},
                      PieceLayout{109, {Up(37), Down(47)}}, PieceLayout{110, {Up(40), Down(50)}},
                      PieceLayout{111, {Up(38), Down(48)}}, PieceLayout{114, {Up(45), Down(55)}},
                      PieceLayout{115, {Up(44), Down(54)}}, PieceLayout{118, {Up(41), Down(51)}},
                      PieceLayout{119, {Up(43), Down(53)}}, PieceLayout{120, {Up(42), Down(52)}}),
    [](const ::testing::TestParamInfo<PieceLayout>& info) { return "Layout" + std::to_string(info.param.layout); });

TEST(CatwalkSums, AddTheOrderedSlotsAndClamp) {
    // Slots missing from the order must not count: "shoe" has 50 points here, yet hair and outfit
    // alone give 10 + 45 = 55.
    std::map<std::string, int32_t> scores{{"hair", 10}, {"outfit", 45}, {"shoe", 50}, {"hat", 5}};
    EXPECT_EQ(CatwalkRules::SlotSum(scores, {"hair", "outfit"}), 55);
    EXPECT_EQ(CatwalkRules::SlotSum(scores, {"hair", "outfit", "shoe"}), 100);  // 105
    EXPECT_EQ(CatwalkRules::SlotSum(scores, {"hat", "hair"}), 15);
    // The hat's 5 points are raised to the lower bound of 10, and the empty order below gets the
    // same minimum.
    EXPECT_EQ(CatwalkRules::SlotSum(scores, {"hat"}), 10);
    EXPECT_EQ(CatwalkRules::SlotSum(scores, {}), 10);
}

TEST(CatwalkBoards, AlwaysAgreeWithTheVerdictOverManySeeds) {
    std::set<int32_t> winScores, lossScores;
    for (int seed = 1; seed <= 1000; ++seed) {
        // The source is set before the shared generator is reset, and the seed is printed on
        // failure so that a bad round can be repeated.
        SystemRandom::SetSeedSource(static_cast<uint64_t>(seed));
        MyTool::ResetSharedRandom();
        bool wins = CatwalkRules::ScoreRuleWins(MyTool::GetRandomIntNum(10, 100), MyTool::GetRandomIntNum(10, 100));
        std::array<int32_t, 3> player{}, ai{};
        CatwalkRules::DrawBoards(wins ? CatwalkJudging::VerdictWin : CatwalkJudging::VerdictLoss, player, ai);
        int32_t p = std::accumulate(player.begin(), player.end(), 0), a = std::accumulate(ai.begin(), ai.end(), 0);
        // The comparison is strict, so a tie on the boards is accepted for a loss but fails for a
        // win.
        EXPECT_EQ(p > a, wins) << "seed " << seed;
        (wins ? winScores : lossScores).insert(CatwalkRules::DrawResultScore(wins));

        // The arrays still hold the previous draw, so DrawBoards has to overwrite them; adding to
        // the old values would push the player's sum past 30.
        CatwalkRules::DrawBoards(CatwalkJudging::VideoRetry, player, ai);
        p = std::accumulate(player.begin(), player.end(), 0);
        a = std::accumulate(ai.begin(), ai.end(), 0);
        EXPECT_TRUE(p >= 27 && p <= 30 && a >= 6 && a <= 9) << "seed " << seed;
    }
    // Comparing whole sets checks both directions: no other score was ever drawn, and each listed
    // one turned up at least once over the 1000 seeds.
    EXPECT_EQ(winScores, (std::set<int32_t>{75, 80, 85, 90, 95}));
    EXPECT_EQ(lossScores, (std::set<int32_t>{35, 40, 45, 50, 55}));
}

TEST(CatwalkPieces, TwentyFiveLayoutsWithTheirPaths) {
    EXPECT_EQ(CatwalkPieceTable::Rows().size(), 25u);
    // A layout without signature pieces has no row, and Find reports that with null.
    EXPECT_EQ(CatwalkPieceTable::Find(66), nullptr);
    // Vector equality fixes the order as well as the spelling of the paths: upper piece, lower
    // piece, then the extra one.
    EXPECT_EQ(CatwalkPieceTable::PiecePaths(*CatwalkPieceTable::Find(79)),
              (std::vector<std::string>{"Render/upClothing/upClothing_32", "Render/downClothing/downClothing_42",
                                        "Render/Shoe/shoe_32"}));
}

}  // namespace
