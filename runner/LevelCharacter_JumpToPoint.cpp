// The runner's jump to a point of the track.
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"
#include "runner/LevelCharacter.h"

using namespace engine;
using namespace engine::tw;

void LevelCharacter::JumpToOnePoint(Vector3 jumpToPointWorldPos, float tweenTime, std::function<void()> onFinish,
                                    float jumpPower) {
    canControl = false;
    allTweens.push_back(DOJump(playerSum->transform(), jumpToPointWorldPos, jumpPower, 1, tweenTime));
    allTweens.push_back(DOLocalMove(player->transform(), Vector3::zero(), tweenTime));
    allTweens.push_back(DOLocalRotate(player->transform(), Vector3::zero(), tweenTime));
    AfterDelay(tweenTime, [onFinish](LevelCharacter& r) {
        r.canControl = true;
        if (onFinish) onFinish();
    }, &allTweens);
}
