/*
 * Slides a hint circle and its text over the screen as the player's runner closes in on one object
 * of the level, then hides the overlay. Awake settles the two end places from the screen's shape,
 * each activation looks the target up again, and Update turns the distance left along z into the
 * circle's place.
 */
#include "screens/KO_MaskTipUI.h"

#include "engine/render/Screen.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace {

// The circle's places on the two reference screens (height / width 1.777 and 2.222).
struct FitLine {
    float atLow, atHigh;
};
constexpr float kLowRatio = 1.777f, kHighRatio = 2.222f;
constexpr FitLine kStartX{-126, -155}, kStartY{279, 377}, kEndX{-272, -304}, kEndY{121, 155};

// Ratios outside the reference pair run on along the same line, with no clamping. For kStartX a
// ratio of 2.0 gives -126 + 0.223 * (-29 / 0.445), about -140.5.
float Fit(const FitLine& line, float ratio) {
    std::vector<float> kb = MyTool::GetFun_kxb(kLowRatio, line.atLow, kHighRatio, line.atHigh);
    return kb[0] * ratio + kb[1];
}

}  // namespace

Vector2 KO_MaskTipUI::FitStart(float ratio) { return {Fit(kStartX, ratio), Fit(kStartY, ratio)}; }
Vector2 KO_MaskTipUI::FitEnd(float ratio) { return {Fit(kEndX, ratio), Fit(kEndY, ratio)}; }

void KO_MaskTipUI::Awake() {
    tipTextOffset = tipText->transform()->position() - quan->transform()->position();
    quanStartPos = quanStartPosObj->transform()->localPosition();
    quanEndPos = quanEndPosObj->transform()->localPosition();
    float ratio = static_cast<float>(Screen::height) / static_cast<float>(Screen::width);
    Vector2 start = FitStart(ratio), end = FitEnd(ratio);
    // Just x and y are replaced; z stays as placed in the scene.
    quanStartPos.x = start.x;
    quanStartPos.y = start.y;
    quanEndPos.x = end.x;
    quanEndPos.y = end.y;
}

void KO_MaskTipUI::OnEnable() {
    KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, "the spotlight");
    // Cleared before the early return, so Update hides the overlay rather than follow an old
    // target.
    girl = nullptr;
    if (!mainUI) return;
    Transform* target = mainUI->levelObj ? mainUI->levelObj->transform()->Find(kTargetPath) : nullptr;
    girl = target ? target->gameObject() : nullptr;
    quan->transform()->localPosition(quanStartPos);
    quanNowPos = quanStartPos;
}

void KO_MaskTipUI::Update() {
    ProjectStart* root = ProjectStart::Instance.get();
    Component* player = root && root->mainUI ? screens::AsComponent(root->mainUI->levelPlayer) : nullptr;
    if (!girl || !player) {
        // Nothing to follow on this layout.
        gameObject()->SetActive(false);
    } else {
        float dz = girl->transform()->position().z - player->transform()->position().z;
        if (dz <= 0) {
            gameObject()->SetActive(false);
        } else {
            // 9.143 units ahead gives t = 0, and half of that gives 0.5.
            float t = 1 - dz / kApproachLength;
            quanNowPos.x = quanStartPos.x + (quanEndPos.x - quanStartPos.x) * t;
            quanNowPos.y = quanStartPos.y + (quanEndPos.y - quanStartPos.y) * t;
            quan->transform()->localPosition(quanNowPos);
        }
    }
    tipText->transform()->position(quan->transform()->position() + tipTextOffset);
}

void KO_MaskTipUI::OnDisable() { KillTweenList(allTweens); }
