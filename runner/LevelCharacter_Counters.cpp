// The numbers of the egg, money-barrel and snowball levels, shown as sizes.
#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/MyTool.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;

namespace {

// The egg's size for a value of 3..100: 0.1 at 3, 0.118 at 10, 0.35 at 100.
float EggSize(int32_t danVal) { return static_cast<float>(danVal - 3) / 97.0f * 0.25f + 0.1f; }

// At init the size is set at once; later changes grow or shrink over 0.35, with the tween handed
// to the runner's list. A null object is skipped, so callers can pass a failed child lookup
// straight in.
void SizeTo(GameObject* obj, float s, bool isInit, TweenList& allTweens) {
    if (!obj) return;
    if (isInit)
        obj->transform()->localScale(Vector3::one() * s);
    else
        MyTool::TweenLocalScale(obj, Vector3::one() * s, 0.35f, &allTweens);
}

}  // namespace

// The limited value is written back to danVal, even when there is no egg to size, so later sums
// start from 3..100.
void LevelCharacter::SetDanVal(bool isInit) {
    if (danVal < 4) danVal = 3;
    if (danVal >= 100) danVal = 100;
    // Taken after the limits, so it stays within 0.1..0.35. A value of 150 becomes 100 and gives
    // 0.35.
    const float s = EggSize(danVal);
    GameObject* egg = playerBeiEgg.get();
    if (!egg) return;
    if (LocalLevel() == 121) {
        // The ears grow, not their holder.
        egg->transform()->localScale(Vector3::one());
        for (const char* ear : {"Ears_1", "Ears_2"}) SizeTo(Child(egg, ear), s, isInit, allTweens);
        return;
    }
    SizeTo(egg, s, isInit, allTweens);
}

namespace {

// The value's share of the range, within 0..1.
float Share(int32_t value, int32_t min, int32_t max) {
    // An empty range would divide by zero; it counts as the low end instead. Otherwise 150 in
    // 100..300 gives 50 / 200 = 0.25.
    if (max == min) return 0;
    return std::clamp(static_cast<float>(value - min) / static_cast<float>(max - min), 0.0f, 1.0f);
}

}  // namespace

// Money outside the range is cut off in the field itself, so an excess is not saved up. Barrel and
// character share one t and so move in step; either may be missing.
void LevelCharacter::SetJianQianMode() {
    if (jianQianMode_curMoney <= jianQianMode_minMoney)
        jianQianMode_curMoney = jianQianMode_minMoney;
    else if (jianQianMode_curMoney >= jianQianMode_maxViewMoney)
        jianQianMode_curMoney = jianQianMode_maxViewMoney;
    Debug::Log("当前金钱：" + std::to_string(jianQianMode_curMoney));
    const float t = Share(jianQianMode_curMoney, jianQianMode_minMoney, jianQianMode_maxViewMoney);
    GameObject* barrel = zuoQiMode.get();
    if (barrel) {
        // Must not be 0, since the trigger's scale divides by it. At y = 2 the trigger gets 0.22,
        // and 0.22 * 2 is 0.44 again.
        const float y = minQianTongScale + (maxQianTongScale - minQianTongScale) * t;
        barrel->transform()->localScale(Vector3::one() * y);
        // The trigger keeps a height and depth of 0.44 in the barrel's parent space.
        if (GameObject* trigger = Child(barrel, "canTouchDirTrigger"))
            trigger->transform()->localScale(Vector3(1, 0.44f / y, 0.44f / y));
    }
    // Lifts the character in line with the barrel's growth: t = 0.5 puts it halfway between the
    // two heights.
    if (characterModePar)
        characterModePar->transform()->localPosition(
            Vector3(0, minCharacterModeLocalPosY + t * (maxCharacterModeLocalPosY - minCharacterModeLocalPosY), -0.05f));
}

// Works on the same money, scale and height fields as SetJianQianMode, with the snowball in
// zuoQiMode. The difference is the trigger, which is corrected on all three axes here.
void LevelCharacter::SetGunXunQiuMode() {
    if (jianQianMode_curMoney < jianQianMode_minMoney) jianQianMode_curMoney = jianQianMode_minMoney;
    if (jianQianMode_curMoney > jianQianMode_maxViewMoney) jianQianMode_curMoney = jianQianMode_maxViewMoney;
    Debug::Log("当前滚球值：" + std::to_string(jianQianMode_curMoney));
    const float t = Share(jianQianMode_curMoney, jianQianMode_minMoney, jianQianMode_maxViewMoney);
    GameObject* ball = zuoQiMode.get();
    if (ball) {
        // Must not be 0 either: at x = 4 the trigger gets 0.25, which the ball's scale brings back
        // to 1.
        const float x = minQianTongScale + (maxQianTongScale - minQianTongScale) * t;
        ball->transform()->localScale(Vector3::one() * x);
        // The trigger keeps its size in the parent space however large the ball grows.
        if (GameObject* trigger = Child(ball, "canTouchDirTrigger")) trigger->transform()->localScale(Vector3::one() / x);
    }
    if (characterModePar)
        characterModePar->transform()->localPosition(
            Vector3(0, minCharacterModeLocalPosY + t * (maxCharacterModeLocalPosY - minCharacterModeLocalPosY), -0.05f));
}
