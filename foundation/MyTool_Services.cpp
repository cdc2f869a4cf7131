// Helpers over the engine's services: UI touches, visibility, shadows, bundle-backed scene parts, processor
// load, animator and UI skeleton playback, screenshots.
#include <cmath>
#include <filesystem>

#include "engine/anim/Skeleton.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"

using namespace engine;

std::vector<Ref<Material>> MyTool::CopyInstanceNewMateriasl(const std::vector<Ref<Material>>& originMaterials) {
    std::vector<Ref<Material>> copies;
    // A null entry stays null, so that the copies keep the indices of the originals.
    for (const Ref<Material>& m : originMaterials) copies.emplace_back(m ? Material::New(m.get()) : nullptr);
    return copies;
}

// Looks through all the hits under the point, not just the topmost, and accepts a valid one on
// layer 5. Without a current event system the answer is false.
bool MyTool::isTouchUI(float touchPos_x, float touchPos_y) {
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    for (const RaycastResult& r : es->RaycastAll(Vector2(touchPos_x, touchPos_y)))
        if (r.isValid() && r.layer() == 5) return true;
    return false;
}

// Applies three tests in turn: the bounds must touch the frustum, the pivot must lie between the
// clip planes, and a ray through the pivot must hit this object first. Something in front of the
// object therefore makes it false, and so does a missing collider or one that sits on a child
// object.
bool MyTool::ObjIsInView(GameObject* obj, Camera* cam) {
    if (!obj || !cam) throw NullReferenceError("ObjIsInView: the object or the camera is null");
    Renderer* renderer = obj->GetComponent<Renderer>();
    if (!renderer) throw NullReferenceError("ObjIsInView: the object has no renderer");
    if (!GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(cam), renderer->bounds())) return false;
    Vector3 position = obj->transform()->position();
    Vector3 viewport = cam->WorldToViewportPoint(position);
    // Large bounds can reach into the frustum while the pivot lies behind the camera or past the
    // far plane, so the depth is checked on its own.
    if (viewport.z < cam->nearClipPlane() || viewport.z > cam->farClipPlane()) return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint(position)), hit)) return false;
    return hit.collider && hit.collider->gameObject() == obj;
}

void MyTool::SetShadowDistance(float shadowDistance) { RenderPipeline::shadowDistance = shadowDistance; }

// Calls the action at once, before returning, when the mode is not remote bundles or the bundle is
// already there. Otherwise the action is handed to the bundle loader. It must be callable, since
// the immediate path does not test it.
void MyTool::EnterNeedResScene(AssetBundle* targetBundle, const std::string& targetBundleName, Action onLadFinish) {
    if (MyGameManager::loadAssestMode != LoadAssestMode::AssestBundle_Remote || targetBundle) {
        onLadFinish();
        return;
    }
    LoadingUI_game* loading = ProjectStart::Instance->loadingUI_game.operator->();
    // A loading screen that is already up and not animating is kept, because opening it again
    // would restart it. It gets no action of its own: the continuation travels with the bundle
    // load.
    if (!loading->gameObject()->activeInHierarchy() || loading->isPlayingAni)
        ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    ProjectStart::Instance->abManager->LoadOtherBundle(targetBundleName, std::move(onLadFinish));
}

// Burns processor time on the calling thread, which is blocked until the loop ends.
void MyTool::HeavyOperation(int number) {
    // The results feed a volatile sink so that the work is not optimised away.
    volatile double sink = 0;
    auto roots = [&](int count) {
        for (int i = 0; i < count; ++i) sink = std::sqrt(static_cast<double>(i));
    };
    switch (number) {
        case 1: roots(870000); break;
        case 2: roots(950000); break;
        case 3: roots(990000); break;
        // Mixed load: 250000 rounds of three calls make 750000 in all, fewer than the 870000 of
        // case 1 but with sine and cosine among them.
        case 4:
            for (int i = 0; i < 250000; ++i) {
                double v = static_cast<double>(i);
                sink = std::sqrt(v);
                sink = std::sin(v);
                sink = std::cos(v);
            }
            break;
        default: Debug::LogError("Invalid number. Please provide a number between 1 and 3."); break;
    }
    (void)sink;
}

// Reports the state the layer is in now, so ask only after a newly played state has had time to
// become current.
float MyTool::GetAnimatorCurrPlayingClipLength(Animator* animator, int layer) {
    if (!animator) throw NullReferenceError("GetAnimatorCurrPlayingClipLength: no animator");
    return animator->GetCurrentAnimatorStateInfo(layer).length;
}

// The finish action comes from two chained delays: 0.1 seconds for the animator to enter the new
// state, then the length read at that moment. A 2 second clip thus finishes about 2.1 seconds
// after the call. The tween list is captured as a raw pointer and must outlive the first delay;
// killing it stops whichever delay is pending.
void MyTool::SetAnimatorPlay(Animator* animator, const std::string& clipName, Action onClipPlayFinish,
                             TweenList* tweenList, int layer) {
    if (!animator) throw NullReferenceError("SetAnimatorPlay: no animator");
    animator->Play(clipName, layer);
    Ref<Animator> held(animator);
    DelayToDo(
        [held, layer, tweenList, onClipPlayFinish = std::move(onClipPlayFinish)] {
            float length = GetAnimatorCurrPlayingClipLength(held.get(), layer);
            DelayToDo(
                [onClipPlayFinish] {
                    if (onClipPlayFinish) onClipPlayFinish();
                },
                length, tweenList);
        },
        0.1f, tweenList);
}

void MyTool::PlayUiSkeletonAnimation(GameObject* object, const std::string& aniName, bool isLoop, Action onCallBack,
                                     float callBackTime, TweenList* tweens) {
    if (!object) throw NullReferenceError("PlayUiSkeletonAnimation: no object");
    object->SetActive(true);
    UISkeletonPlayer* player = object->GetComponent<UISkeletonPlayer>();
    if (!player) throw NullReferenceError("PlayUiSkeletonAnimation: the object has no UI skeleton animation");
    // Both starting fields are set before Initialize, so that the forced initialisation picks them
    // up.
    player->startingAnimation = aniName;
    player->startingLoop = isLoop;
    player->Initialize(true);
    if (onCallBack) {
        // The list is required only together with a callback. The animation has already started
        // when this throws. The callback runs once after callBackTime, whatever the clip's length
        // and even when it loops.
        if (!tweens) throw NullReferenceError("PlayUiSkeletonAnimation: a callback needs a tween list");
        DelayToDo(std::move(onCallBack), callBackTime, tweens);
    }
}

// Points the object's up axis along its local position, after pulling y 380 towards zero without
// letting it change sign. A y of 500 becomes 120; 300 would become -80 and is held at 1; -100
// would become 280 and is held at -1. A y of 0 is left alone.
void MyTool::SetUIObjLookAt(GameObject* uiObj) {
    if (!uiObj) throw NullReferenceError("SetUIObjLookAt: no object");
    Vector3 p = uiObj->transform()->localPosition();
    if (p.y > 0) {
        p.y -= 380;
        if (p.y <= 0) p.y = 1;
    } else if (p.y < 0) {
        p.y += 380;
        if (p.y >= 0) p.y = -1;
    }
    uiObj->transform()->up(p.normalized());
}

void MyTool::TakeScreenshot() {
    int level = ProjectStart::Instance->mainUI->showLevelNum;
    std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "LevelPhotos";
    // With an error code, create_directories reports failure without throwing, so the capture is
    // attempted in any case. A folder that already exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The name depends on the level alone, so level 7 is written to Level_7.png each time.
    std::string path = (folder / ("Level_" + std::to_string(level) + ".png")).string();
    ScreenCapture::CaptureScreenshot(path);
    Debug::Log("Screenshot saved to: " + path);
}

void MyTool::CopyPreprocessorDirectives() { Debug::Log("This is Android"); }
