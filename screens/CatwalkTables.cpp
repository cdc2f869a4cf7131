/*
 * Decides the catwalk's outcome and supplies the numbers shown for it. Verdict looks the layout up
 * in the piece table: a listed layout is judged by the pieces active on the player's model, any
 * other by comparing the two slot sums. The board numbers and the result score are drawn at random
 * afterwards from the judging or the outcome, so they do not feed back into the verdict.
 */
#include "screens/CatwalkTables.h"

#include "foundation/MyTool.h"

using namespace engine;

const std::vector<CatwalkPieceRow>& CatwalkPieceTable::Rows() {
    static const std::vector<CatwalkPieceRow> rows = {
        {1, 12, 20, 0, ""},     {10, 20, 30, 1, ""},   {63, 0, 29, 0, ""},    {64, 0, 32, 3, ""},
        {65, 0, 35, 0, "Render/Hair/hair_16"},         {67, 17, 27, 0, ""},   {71, 26, 36, 6, ""},
        {72, 28, 38, 8, ""},    {73, 23, 33, 4, ""},   {75, 30, 40, 0, ""},   {76, 31, 41, 11, ""},
        {79, 32, 42, 0, "Render/Shoe/shoe_32"},        {80, 33, 43, 0, ""},   {81, 34, 44, 0, ""},
        {104, 35, 45, 0, ""},   {105, 36, 46, 0, ""},  {108, 39, 49, 19, ""}, {109, 37, 47, 0, ""},
        {110, 40, 50, 0, ""},   {111, 38, 48, 0, ""},  {114, 45, 55, 0, ""},  {115, 44, 54, 0, ""},
        {118, 41, 51, 0, ""},   {119, 43, 53, 0, ""},  {120, 42, 52, 0, ""},
    };
    return rows;
}

// Returns a pointer into the static table, so it stays valid after the call.
const CatwalkPieceRow* CatwalkPieceTable::Find(int32_t layout) {
    for (const CatwalkPieceRow& row : Rows())
        if (row.layout == layout) return &row;
    return nullptr;
}

// Layout 10 gives "Render/upClothing/upClothing_20", "Render/downClothing/downClothing_30" and
// "Render/Head cover/Head cover_1"; layout 63 has 0 for two slots and gives only its downClothing
// path.
std::vector<std::string> CatwalkPieceTable::PiecePaths(const CatwalkPieceRow& row) {
    std::vector<std::string> paths;
    auto add = [&](const char* slot, int32_t n) {
        if (n > 0) paths.push_back(std::string("Render/") + slot + "/" + slot + "_" + std::to_string(n));
    };
    add("upClothing", row.upClothing);
    add("downClothing", row.downClothing);
    add("Head cover", row.headCover);
    // Reads the first character, so a row must hold "" here and not null.
    if (row.other[0]) paths.emplace_back(row.other);
    return paths;
}

int32_t CatwalkRules::SlotSum(const std::map<std::string, int32_t>& scores, const std::vector<std::string>& order) {
    int32_t sum = 0;
    for (const std::string& slot : order) {
        auto it = scores.find(slot);
        // A slot without a score adds nothing, while a slot listed twice in the order counts
        // twice.
        if (it != scores.end()) sum += it->second;
    }
    if (sum > 99) return 100;
    if (sum <= 10) return 10;
    return sum;
}

bool CatwalkRules::Verdict(int32_t layout, int32_t playerSum, int32_t aiSum, const GameObject* playerModel,
                           bool bodyWhole) {
    bool outfit = false;
    if (const CatwalkPieceRow* row = CatwalkPieceTable::Find(layout)) {
        for (const std::string& path : CatwalkPieceTable::PiecePaths(*row)) {
            Transform* piece = playerModel ? playerModel->transform()->Find(path) : nullptr;
            // One piece is enough, but it must be active together with all its parents; a null
            // model wears nothing.
            if (piece && piece->gameObject()->activeInHierarchy()) outfit = true;
        }
    } else {
        // With 70 points the player still wins against 85, since 70 + 15 = 85, but loses against
        // 86.
        outfit = ScoreRuleWins(playerSum, aiSum);
    }
    return outfit && bodyWhole;
}

const CatwalkBoardRange& CatwalkRules::BoardRange(CatwalkJudging judging) {
    static const CatwalkBoardRange ranges[] = {
        {9, 10, 2, 3},  // video retry
        {8, 10, 2, 4},  // verdict win
        {3, 5, 6, 8},   // verdict loss
    };
    // The enum value is the index, so the rows above must keep the order of CatwalkJudging.
    return ranges[static_cast<int>(judging)];
}

void CatwalkRules::DrawBoards(CatwalkJudging judging, std::array<int32_t, 3>& player, std::array<int32_t, 3>& ai) {
    const CatwalkBoardRange& r = BoardRange(judging);
    for (int i = 0; i < 3; ++i) {
        player[i] = MyTool::GetRandomIntNum(r.playerMin, r.playerMax);
        ai[i] = MyTool::GetRandomIntNum(r.aiMin, r.aiMax);
    }
}

int32_t CatwalkRules::DrawResultScore(bool isWin) {
    const auto& set = isWin ? kWinScores : kLossScores;
    return set[static_cast<size_t>(MyTool::GetRandomIntNum(0, 4))];
}
