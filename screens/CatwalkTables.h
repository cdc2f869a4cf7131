#pragma once
// The catwalk's rules as data: the layouts judged by signature pieces, the slot sums, the score rule, the board
// numbers of each kind of judging and the result scores.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"

// A layout whose verdict rests on the player wearing at least one of its signature pieces.
struct CatwalkPieceRow {
    int32_t layout;
    // Item numbers under "Render/<slot>/<slot>_" + n; 0 for none.
    int32_t upClothing;
    int32_t downClothing;
    int32_t headCover;
    // A further piece by its path under the model; "" for none.
    const char* other;
};

class CatwalkPieceTable {
public:
    // The row of a layout; null when the layout is judged by the score rule.
    static const CatwalkPieceRow* Find(int32_t layout);
    // The pieces of a row as paths under the girl's model.
    static std::vector<std::string> PiecePaths(const CatwalkPieceRow& row);
    static const std::vector<CatwalkPieceRow>& Rows();
};

enum class CatwalkJudging { VideoRetry, VerdictWin, VerdictLoss };

// Each board number of a judging is drawn on its own in [min, max].
struct CatwalkBoardRange {
    int32_t playerMin, playerMax, aiMin, aiMax;
};

struct CatwalkRules {
    // Sum of the slot scores of the order, clamped: above 99 gives 100, 10 or less gives 10 (an empty order 10).
    static int32_t SlotSum(const std::map<std::string, int32_t>& scores, const std::vector<std::string>& order);
    // The player wins ties and any shortfall up to 15 points.
    static bool ScoreRuleWins(int32_t playerSum, int32_t aiSum) { return playerSum + 15 >= aiSum; }
    // The outfit test: the signature pieces on a table layout (a path the model lacks is not worn), else the
    // score rule; the verdict also needs the body whole.
    static bool Verdict(int32_t layout, int32_t playerSum, int32_t aiSum, const engine::GameObject* playerModel,
                        bool bodyWhole);
    static const CatwalkBoardRange& BoardRange(CatwalkJudging judging);
    // The three numbers of each girl for a judging, each drawn on its own from the shared generator.
    static void DrawBoards(CatwalkJudging judging, std::array<int32_t, 3>& player, std::array<int32_t, 3>& ai);
    // One of the five result scores of a verdict, each with equal chance.
    static int32_t DrawResultScore(bool isWin);
    static constexpr std::array<int32_t, 5> kWinScores{75, 80, 85, 90, 95};
    static constexpr std::array<int32_t, 5> kLossScores{35, 40, 45, 50, 55};
};
