/*
 * Turns finger movement into ray hits and hits into wiped dirt. StepFinger drives each frame and
 * calls the press, hold and release hooks, which the tools override. In the car-wash tool a hit
 * check cube is deactivated and its number picks the dirt piece to hide, so the cubes themselves
 * are the record of progress. Init must run before Update does anything, and once the wipe is
 * finished Update stays idle until Init runs again.
 */
#include "screens/ErasedMaterialMapTool.h"

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/TouchToWorld.h"
#include "sdk/PlatUtils.h"

using namespace engine;

namespace wipe {

Vector2 InputOffset() { return screens::ReferenceOffset(-180, 182); }

std::vector<RaycastHit> RayAll(Vector2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    return Physics::RaycastAll(cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0)));
}

// The cubes are deactivated as they are found, and the returned numbers follow the order of the
// hits. A cube whose number cannot be read is still hidden and still counts as wiped.
std::vector<int32_t> HideCheckCubes(const std::vector<RaycastHit>& hits) {
    std::vector<int32_t> numbers;
    for (const RaycastHit& hit : hits) {
        GameObject* cube = hit.gameObject();
        if (!cube || cube->name.find("checkCaChuCube_") == std::string::npos) continue;
        cube->SetActive(false);
        const std::string& name = cube->name;
        size_t start = name.find('_');
        int32_t n = 0;
        if (start != std::string::npos) {
            size_t end = name.find('_', start + 1);
            // Takes the text between the first and second "_", or up to the end if there is no
            // second. In "checkCaChuCube_12_b" they stand at 14 and 17, so 17 - 14 - 1 = 2
            // characters are read, giving 12.
            StringConversion::TryParseInt(std::string_view(name).substr(start + 1, end == std::string::npos ? end : end - start - 1), n);
        }
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace wipe

// ---- WipeToolBase ----

void WipeToolBase::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("checkCubeObjsPar", checkCubeObjsPar);
    v("erasedObj", erasedObj);
    v("erasedMaterialMap", erasedMaterialMap);
    v("precisione", precisione);
    v("maBu", maBu);
}

bool WipeToolBase::StepFinger() {
    Vector2 touch = screens::PointerPosition() + inputOffset;
    if (Input::GetMouseButtonDown(0)) {
        // Stored before the UI test, so the stillness test below also has a reference point for a
        // press that began over the UI.
        pressDownPos = touch;
        if (MyTool::isTouchUI(touch.x, touch.y)) return false;
        std::vector<RaycastHit> hits = wipe::RayAll(touch);
        lastMousePosition = touch;
        OnPressHits(hits);
    }
    if (Input::GetMouseButton(0)) {
        // Must come before lastMousePosition is updated below: the car-wash tool measures the
        // finger's movement against the old value.
        OnHeld(touch);
        screens::FollowScreenPoint(maBu.get(), touch);
        // On the frame of the press the distance is zero, so a held button ends the frame here and
        // the press hits are not handled twice. The limit is a squared length: 1e-10 means 0.00001
        // pixels.
        if ((touch - pressDownPos).sqrMagnitude() < 1e-10f || MyTool::isTouchUI(touch.x, touch.y)) return false;
        std::vector<RaycastHit> hits = wipe::RayAll(touch);
        // Needs the previous point, so it is taken before the next line overwrites it.
        mouseDeltaPosition = touch - lastMousePosition;
        lastMousePosition = touch;
        OnHeldHits(hits);
    }
    if (Input::GetMouseButtonUp(0)) OnRelease();
    return true;
}

// ---- ErasedMaterialMapTool ----

namespace {

bool SoundOn() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager && root->saveManager->IsOpenSound();
}

}  // namespace

void ErasedMaterialMapTool::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("zangs", zangs);
    v("qiCheCaChuAudioSource", qiCheCaChuAudioSource);
    v("moveThreshold", moveThreshold);
}

void ErasedMaterialMapTool::Init() {
    isFinish = false;
    // Worked out anew for each wipe, because the offset is scaled to the screen.
    inputOffset = wipe::InputOffset();
    canCheck = true;
}

void ErasedMaterialMapTool::Update() {
    if (!canCheck || isFinish) return;
    // A frame that stopped early skips the completion check; cubes hidden by the press are counted
    // on a later frame that runs through.
    if (!StepFinger()) return;
    checkedIsFinish();
}

void ErasedMaterialMapTool::OnPressHits(const std::vector<RaycastHit>& hits) {
    HideTip();
    // The base class sends held hits here as well, so pressing and rubbing wipe in the same way.
    for (int32_t n : wipe::HideCheckCubes(hits)) CaChu(n);
}

void ErasedMaterialMapTool::OnHeld(Vector2 touch) {
    AudioSource* scrub = qiCheCaChuAudioSource.get();
    if ((touch - lastMousePosition).magnitude() > moveThreshold) {
        // The isPlaying test keeps the sound from starting over on every frame of a stroke.
        if (scrub && SoundOn() && !scrub->isPlaying()) scrub->Play();
        timeSinceLastMove = 0;
    } else {
        timeSinceLastMove += Time::deltaTime;
        if (timeSinceLastMove > kRestBeforePause) {
            // The count starts again, so a long rest calls PauseScrub about every half second, not
            // on every frame.
            timeSinceLastMove = 0;
            PauseScrub();
        }
    }
    HideTip();
}

void ErasedMaterialMapTool::OnRelease() {
    // Stops the sound instead of pausing it, so the next stroke plays it from the beginning.
    if (AudioSource* scrub = qiCheCaChuAudioSource.get()) scrub->Stop();
}

void ErasedMaterialMapTool::PauseScrub() {
    AudioSource* scrub = qiCheCaChuAudioSource.get();
    if (!scrub) return;
    // The quick-game channel cannot resume a paused source.
    if (PlatUtils::isOppoKyx())
        scrub->Stop();
    else
        scrub->Pause();
}

void ErasedMaterialMapTool::HideTip() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_QiCheCaCuUI* screen = root ? root->qiCheCaCuUI.get() : nullptr;
    if (screen && screen->tipAni) screen->tipAni->SetActive(false);
}

void ErasedMaterialMapTool::CaChu(int32_t id) {
    if (!zangs) return;
    if (Transform* piece = zangs->transform()->Find(std::to_string(id))) piece->gameObject()->SetActive(false);
}

// Counts the hidden cubes for the display and ends the wipe when all are hidden. With 4 of 10
// cubes hidden the screen gets 0.4. The steps after the early return run once per wipe.
void ErasedMaterialMapTool::checkedIsFinish() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_QiCheCaCuUI* screen = root ? root->qiCheCaCuUI.get() : nullptr;
    // Without check cubes there is nothing left to wipe: the wipe is complete.
    GameObject* cubes = checkCubeObjsPar.get();
    int32_t total = cubes ? cubes->transform()->childCount() : 0;
    int32_t hidden = 0;
    if (cubes)
        for (Transform* cube : cubes->transform()->children())
            if (!cube->gameObject()->activeInHierarchy()) ++hidden;
    // The total is tested first so that an empty parent does not divide by zero.
    if (total > 0 && screen) screen->ShowProgress(static_cast<float>(hidden) / static_cast<float>(total));
    if (cubes && !MyTool::AreAllChildrenHidden(cubes)) return;

    if (screen) screen->ShowProgress(1);
    // Update stops calling StepFinger once the wipe is finished, so the finger's real release
    // would no longer silence the scrub sound.
    OnRelease();
    if (erasedObj) erasedObj->SetActive(false);
    if (maBu) maBu->SetActive(false);
    // Keeps later frames from coming back here and scheduling a second hand-back.
    isFinish = true;
    // In no tween list: the hand-back outlives the screen; it does nothing once the runner is gone.
    Ref<LevelCharacter> player = root && root->mainUI ? root->mainUI->levelPlayer : Ref<LevelCharacter>();
    MyTool::DelayToDo(
        [player] {
            if (LevelCharacter* runner = player.get()) runner->CaQiCheFinish();
        },
        kHandBackDelay);
}
