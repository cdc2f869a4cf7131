#pragma once
// The gates of the track: objects tagged "door" whose names say what they give (kind_right_itemType_id_value).
// The layouts place them in rows under "playerLine" (two or three choices per row) or on a turning wheel
// "lunPan"; the catalogues below are the choices each level kind offers.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace content::runner {

// One row of choices: the right gate and the wrong one.
struct GateChoice {
    const char* right;
    const char* wrong;
};
// The choices of the clothes races (level kinds 0, 2 and 6): every outfit and body item.
const std::vector<GateChoice>& ClothesChoices();
// The car levels: the ride, wheels, size, paint, stickers, ornaments and speed.
const std::vector<GateChoice>& CarChoices();
// The egg levels: egg items and factor doors.
const std::vector<GateChoice>& EggChoices();
// The money barrel (snowball false) and snowball levels.
const std::vector<GateChoice>& MoneyChoices(bool snowball);
// The snowman mount's decorations.
const std::vector<GateChoice>& SnowmanChoices();
// Items that turn on a "lunPan" wheel.
const std::vector<std::string>& WheelItems();

// A gate of that name under the parent at local x: the trigger across its half of the lane and, by kind, the
// door frame "doorModePar/door_right" or "doorModePar/door_error" with the rings "quan_right" or "quan_error",
// or the item model "mode" on its ring "quan" (a right item's ring holds "quanTx_right" with its green and
// blue variants). The door's colour component is added when its type is registered. width: the trigger's width
// across the lane; secondDoor: a right door has the second door model, "doorModePar/door_2_pink", which takes
// the second pair of door colours.
constexpr float kGateWidth = 1.5f;
engine::GameObject* AddGate(engine::GameObject* parent, const std::string& name, float x = 0, float width = kGateWidth,
                            bool secondDoor = false);
// A row of two choices at distance z of a track line: right on the left lane when rightOnLeft.
engine::GameObject* AddGateRow(engine::GameObject* line, int32_t row, float z, const GateChoice& choice,
                               bool rightOnLeft = true);
// A turning wheel "lunPan" in a row: its first child is the hub, which turns (a side-to-side mover spinning it,
// the items facing its half-turn); the items follow, `spacing` apart across the lane, each `width` wide. An item
// is a gate unless `build` makes it (build(wheel, name, x)).
using RackItemBuilder = std::function<engine::GameObject*(engine::GameObject*, const std::string&, float)>;
engine::GameObject* AddLunPan(engine::GameObject* row, const std::vector<std::string>& items, float x = 0,
                              float spacing = 1, float width = 1, const RackItemBuilder& build = {});

// Writes the right-gate sound "zhegnque", the shine material and the money door "Prefabs/door_right_money_1_50".
void WriteGateContent();

}  // namespace content::runner
