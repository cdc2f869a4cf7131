/*
 * A set of independent behaviours, most of which do their work once in Start or OnEnable.
 * AcitveObjWhenMove is the one that works frame by frame, comparing positions in Update.
 * ShiPinTool is the one that owns a tween, started on enable and killed on disable. Where the root
 * or main screen is needed and missing, the props fall back to a fixed choice or do nothing.
 */
#include "runner/props/SmallProps.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/BonePhysics.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "screens/KO_MainUI.h"

using namespace engine;

void niBaTool_1::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("isCarLevelUse", isCarLevelUse);
}

void niBaTool_1::Start() {
    // Sets the scale to 2.5 outright; a scale given to the object beforehand is replaced, not
    // multiplied.
    if (isCarLevelUse) transform()->localScale(Vector3::one() * 2.5f);
    GameObject* parent = proptools::Ancestor(gameObject(), 1);
    // Three levels above this tool is two above the turntable, the same object the mover checks in
    // its own OnEnable. That check only ends the slide; disabling the mover ends its spin as well.
    if (parent && parent->name == "lunPan" && proptools::AncestorNamed(gameObject(), 3, "aiLine")) {
        // The turntable on the rival's line stands still.
        if (auto* mover = parent->GetComponent<GameTool_Left_Right_Move>()) mover->enabled(false);
    }
}

void ClothesLevel_Boom::Start() { transform()->localScale(Vector3::one() * 0.7f); }

void AcitveObjWhenMove::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("moveObj", moveObj);
    v("activeObj", activeObj);
}

void AcitveObjWhenMove::Start() {
    // Starts from the real position, so that the first Update does not take the distance from the
    // default value for a movement.
    if (moveObj) previousPosition = moveObj->transform()->position();
}

void AcitveObjWhenMove::Update() {
    if (!moveObj) return;
    const Vector3 now = moveObj->transform()->position();
    GameObject* shown = activeObj.get();
    // The limit equals 0.00001 units. The stored position changes only when it is reached, so slow
    // drift adds up: at 0.000004 a frame, the third frame counts as movement.
    if ((now - previousPosition).sqrMagnitude() >= kStillSqrDistance) {
        if (shown && !shown->activeSelf()) shown->SetActive(true);
        previousPosition = now;
    } else if (shown && shown->activeSelf()) {
        shown->SetActive(false);
    }
}

void ShiPinTool::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("shiPinId", shiPinId);
}

void ShiPinTool::OnEnable() {
    if (shiPinId != 10) return;
    // Starting from zero gives the same pose on each showing, and the full turn to 360 ends where
    // it began, so the loop has no jump.
    transform()->localEulerAngles(Vector3::zero());
    allTweens.push_back(tw::DOLocalRotate(transform(), Vector3(0, 360, 0), 0.8f, RotateMode::FastBeyond360)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Restart));
}

// Ends the endless loop on hiding; otherwise the next OnEnable would add a second one on the same
// transform.
void ShiPinTool::OnDisable() { KillTweenList(allTweens); }

void AdPointLevel_5::Start() {
    ProjectStart* root = ProjectStart::Instance.get();
    const bool open = root && root->mainUI && root->mainUI->isOpenAdPoint_Level_5;
    Transform* parent = transform()->parent();
    if (parent) {
        // Walks over a copy of the child list, so that code run by switching a sibling on or off
        // cannot disturb the loop.
        for (Transform* sibling : std::vector<Transform*>(parent->children())) {
            if (sibling != transform()) sibling->gameObject()->SetActive(!open);
        }
    }
    // A missing root or main screen counts as switched off: this variant hides and its siblings
    // show.
    if (!open) gameObject()->SetActive(false);
}

bool ShowKouHongToolColor::IsLipstickLayout(int32_t localLevelNum) {
    static constexpr int32_t kLayouts[] = {9, 11, 33, 63, 64, 73, 108, 110, 118, 119};
    // Exact matches only: layout 33 is in the list, 34 is not.
    return std::find(std::begin(kLayouts), std::end(kLayouts), localLevelNum) != std::end(kLayouts);
}

void ShowKouHongToolColor::OnEnable() {
    ProjectStart* root = ProjectStart::Instance.get();
    // On other layouts the children stay as they were; nothing is hidden.
    if (!root || !root->mainUI || !IsLipstickLayout(root->mainUI->currLocalLevelNum)) return;
    MyTool::ShowObjTargetChildObj(gameObject(), "kouHongTou_1");
}

void ActiveDynamianBone::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("bonePhysics", bonePhysics);
}

void ActiveDynamianBone::OnEnable() {
    if (!bonePhysics) return;
    // Sets the state both ways, so in a WebGL player a component that was already on is turned
    // off.
    bonePhysics->enabled(Application::platform() != RuntimePlatform::WebGLPlayer);
}

void CarLevel_LuRen::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("id", id);
}

void CarLevel_LuRen::Start() {
    // The id picks the animation state by name, 1 giving "Dance_1"; without an Animator nothing
    // plays.
    if (auto* animator = GetComponent<Animator>()) animator->Play("Dance_" + std::to_string(id));
}
