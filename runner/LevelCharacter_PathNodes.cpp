// The rival's lane, laid out on the track as path nodes "aiPathNode_<any>_<x>".
#include <cmath>

#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;

bool LevelCharacter::HandleAiPathNode(const TriggerContext& context, const std::string& tag) {
    if (tag != "aiPathNode" || isPlayer || !player) return false;
    const std::vector<std::string> parts = runnertools::Split(context.objName);
    float x = 0;
    if (parts.size() > 2) StringConversion::TryParseFloat(parts[2], x);
    GameObject* body = player.get();
    float d = std::max(std::fabs(body->transform()->localPosition().x - x) * 0.7f, 0.1f);
    if (MyGameManager::test_fastMove_finishLevel) d = 0.1f;
    MyTool::TweenLocalMoveX(body, x, d, &allTweens);
    // The lean follows the sign of the target lane, not the direction of the move.
    const Vector3 lean(0, x > 0 ? 30.0f : (x < 0 ? -30.0f : 0.0f), 0);
    Ref<GameObject> bodyRef(body);
    MyTool::TweenLocalRota(body, lean, 0.5f, &allTweens).OnComplete([this, bodyRef] {
        if (GameObject* b = bodyRef.get()) MyTool::TweenLocalRota(b, Vector3::zero(), 0.5f, &allTweens);
    });
    return true;
}
