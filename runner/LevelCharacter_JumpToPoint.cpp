// The runner's jump to a point of the track.
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"
#include "runner/LevelCharacter.h"

using namespace engine;
using namespace engine::tw;

void LevelCharacter::JumpToOnePoint(Vector3 jumpToPointWorldPos, float tweenTime, std::function<void()> onFinish,
                                    float jumpPower) {
    canControl = false;
    // The jump running now, if any, is replaced: its landing would hand control back in the middle of this one.
    jumpToOnePointTween.Kill();
    jumpToOnePointTween = DOJump(playerSum->transform(), jumpToPointWorldPos, jumpPower, 1, tweenTime)
                              .OnComplete(WhileAlive([this, onFinish] {
                                  canControl = true;
                                  if (onFinish) onFinish();
                              }));
    allTweens.push_back(jumpToOnePointTween);
    allTweens.push_back(DOLocalMove(player->transform(), Vector3::zero(), tweenTime));
    allTweens.push_back(DOLocalRotate(player->transform(), Vector3::zero(), tweenTime));
}
