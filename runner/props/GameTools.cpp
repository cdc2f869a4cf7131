/*
 * Animates three kinds of track tool, chosen by the text in toolType. Two kinds hand their motion
 * to an endless tween started in OnEnable, and Update leaves them alone. The third has no tween:
 * Update swings it by hand, with isXiangXiaChun holding the direction between frames.
 */
#include "runner/props/GameTools.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_HuaZhuangUI.h"

using namespace engine;

void GameTools::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("toolType", toolType);
    v("targetObj", targetObj);
    v("rotaOneRoundTime", rotaOneRoundTime);
    v("chuiZi_2_audioSource", chuiZi_2_audioSource);
}

void GameTools::OnEnable() {
    if (toolType == "chuiZi_1") {
        SpinForEver(-360, rotaOneRoundTime);
    } else if (toolType == "chiLun_1") {
        // The gear turns the opposite way to the hammer, in 0.75 s with the default 1.5. It also
        // takes a new random sideways place whenever it is enabled.
        SpinForEver(360, rotaOneRoundTime * 0.5f);
        Vector3 p = transform()->localPosition();
        p.x = MyTool::GetRandomFloatNum(-1.1f, 1.1f);
        transform()->localPosition(p);
    }
}

void GameTools::SpinForEver(float degrees, float seconds) {
    // Shown again, the prop keeps one turn running, not two.
    KillTweenList(allTweems);
    if (!targetObj) return;
    Transform* t = targetObj->transform();
    // The goal lies a whole turn from the current angle, for example 30 to 390, and FastBeyond360
    // keeps the tween from shortening that to no turn at all. Both ends look alike, so the restart
    // of the loop does not show.
    Vector3 to = t->localEulerAngles();
    to.z += degrees;
    allTweems.push_back(tw::DOLocalRotate(t, to, seconds, RotateMode::FastBeyond360)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Restart));
}

void GameTools::Update() {
    if (toolType != "chuiZi_2" || !targetObj) return;
    Transform* t = targetObj->transform();
    // The angle is read back from the object each frame, so the swing carries on from wherever the
    // part stands.
    Vector3 angles = t->localEulerAngles();
    const float step = kSwingSpeed * Time::deltaTime;
    const float z = isXiangXiaChun ? angles.z - step : angles.z + step;
    if (z <= kSwingBottom) {
        isXiangXiaChun = false;
        ProjectStart* root = ProjectStart::Instance.get();
        // The hit stays silent while the make-up screen is open, though the swing goes on.
        const bool makeUpOpen = root && proptools::IsShown(root->huaZhuangUI);
        if (proptools::SoundOn() && !makeUpOpen && chuiZi_2_audioSource) chuiZi_2_audioSource->Play();
    }
    if (z >= kSwingTop) isXiangXiaChun = true;
    angles.z = z;
    t->localEulerAngles(angles);
}

// Hiding the prop does not end the tween; the list is cleared here or by the next SpinForEver.
void GameTools::OnDestroy() { KillTweenList(allTweems); }
