#pragma once
// The ordered tables of the contact handler: the finish names, the exact-name chain and the keyword chain. A
// row names its trigger, the runners it serves and its step; a row whose step is not built yet holds no step
// and is taken like a row whose step does nothing, so that the order and the runner rules already hold.
#include <cstdint>
#include <string>
#include <vector>

#include "runner/LevelCharacter.h"

namespace contactchains {

// Which runner a row serves, and what the other runner's contact does.
enum class RunnerRule : uint8_t {
    // Either runner acts.
    Both,
    // The player acts; the rival's contact is not taken (the trigger stays off). In the keyword chain a failed
    // condition counts as no match and the chain goes on.
    Player,
    // The player acts; the rival's contact switches the collider back on.
    PlayerRivalReopens,
    // The rival acts; the player's contact switches the collider back on.
    RivalPlayerReopens,
    // The rival acts; the player's contact does nothing.
    RivalOnly,
};

// A row of the finish names or of the exact-name chain: the names it is equal to.
struct NameRow {
    std::vector<const char*> names;
    RunnerRule rule;
    LevelCharacter::ContactStep step;
};

enum class Match : uint8_t { Contains, Equals };

// A row of the keyword chain. A standing-alone row runs and lets the chain go on; any other matching row ends
// the chain. onlyLevel (0: any) is a condition like the runner's.
struct KeywordRow {
    const char* keyword;
    Match match;
    RunnerRule rule;
    int32_t onlyLevel;
    bool standsAlone;
    LevelCharacter::ContactStep step;
};

const std::vector<NameRow>& FinishNames();
const std::vector<NameRow>& ExactNameChain();
const std::vector<KeywordRow>& KeywordChain();

// The collider rule: the touched collider stays on for these names (and for the rival's pass-through gates).
bool KeepsColliderOn(const std::string& objName, bool isRivalPassThrough);
// The rival passes through the car-paint and car-ornament gates, leaving them to the player.
bool IsRivalPassThrough(const std::string& objName, bool isPlayer);

bool Acts(RunnerRule rule, bool isPlayer);
bool Reopens(RunnerRule rule, bool isPlayer);
bool Matches(const KeywordRow& row, const std::string& objName);

}  // namespace contactchains
