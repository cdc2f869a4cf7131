#pragma once
// The game's shared static helpers: delays and tweens that append to their owner's tween list, path moves,
// showing and hiding children, walking hierarchies, clamps, the line through two points, rounding, random
// numbers from one shared generator, and frame conversions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/AssestBundleManager.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

// The tweens one behaviour owns; it kills them all (without completing them) and empties the list when it is
// disabled or destroyed, so pending actions die with their owner.
using TweenList = std::vector<engine::Tween>;

// Kills every tween of the list without completing it, then empties the list.
void KillTweenList(TweenList& list);

class MyTool {
public:
    using GameObject = engine::GameObject;
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;
    using Tween = engine::Tween;
    using Ease = engine::Ease;
    using LoopType = engine::LoopType;
    using Action = std::function<void()>;

    // ---- delays and value tweens (per-frame clock, scaled time; callbacks never run inside the call) ----

    // Runs delayToDo once, at the first tween update at which delayTime has passed (0 or less: the next one).
    static Tween DelayToDo(Action delayToDo, float delayTime, TweenList* tweenList = nullptr);
    // Linear integer tween (halves to even) calling onUpdate at every step, the last with endValue.
    static void TweenIntNum(int startValue, int endValue, float duration, std::function<void(int)> onUpdate,
                            Action onFinish, TweenList& allTweens);
    static Tween TweenFloatNum(float startValue, float endValue, float duration, std::function<void(float)> onUpdate,
                               Action onFinish, TweenList* allTweens = nullptr);
    static Tween TweenVector3(Vector3 startValue, Vector3 endValue, float duration,
                              std::function<void(Vector3)> onUpdate, Action onFinish, TweenList* allTweens = nullptr);
    // onUpdate at every frame for tweenTime seconds, then onComplete.
    static Tween TweenUpdate(Action onUpdate, float tweenTime, TweenList* tweenList = nullptr, Action onComplete = {});
    // onUpdate (required) at every fixed step for tweenTime seconds, then onComplete.
    static Tween TweenFixedUpdate(Action onUpdate, float tweenTime, TweenList* tweenList = nullptr,
                                  Action onComplete = {});
    // Runs the actions in turn, the first inside the call, each followed by its wait; then the finish action.
    static void SequenceAction(std::vector<Action> actions, std::vector<float> eachActionTimes,
                               Action onSequenceActionFinish, TweenList& allTweens);
    // Shows obj for 1 / shineSpeed seconds and hides it as long, for ever (tweenTime -1) or for tweenTime seconds.
    static Tween ObjYiShanYiShanAni(GameObject* obj, float shineSpeed, TweenList* tweenList = nullptr,
                                    float tweenTime = -1, Action onComplete = {});

    // ---- transform tweens (loops, loop kind and ease handed to the tween library as given) ----
    static Tween TweenWorldMove(GameObject* obj, Vector3 targetPos, float moveTime, TweenList* tweenList = nullptr,
                                Action onComplete = {}, int loopTime = 1, LoopType loopType = LoopType::Restart,
                                Ease ease = Ease::Linear);
    static Tween TweenLocalMove(GameObject* obj, Vector3 targetPos, float moveTime, TweenList* tweenList = nullptr,
                                Action onComplete = {}, int loopTime = 1, LoopType loopType = LoopType::Restart,
                                Ease ease = Ease::Linear);
    static Tween TweenLocalMoveX(GameObject* obj, float targetX, float moveTime, TweenList* tweenList = nullptr,
                                 Action onComplete = {}, int loopTime = 1, LoopType loopType = LoopType::Restart,
                                 Ease ease = Ease::Linear);
    static Tween TweenLocalMoveY(GameObject* obj, float targetY, float moveTime, TweenList* tweenList = nullptr,
                                 int loopTime = 1, LoopType loopType = LoopType::Restart, Ease ease = Ease::Linear);
    // To Euler angles, the shortest way.
    static Tween TweenLocalRota(GameObject* obj, Vector3 targetAngles, float moveTime, TweenList* tweenList = nullptr,
                                int loopTime = 1, LoopType loopType = LoopType::Restart, Ease ease = Ease::Linear);
    static Tween TweenWorldRota(GameObject* obj, Vector3 targetAngles, float moveTime, TweenList* tweenList = nullptr,
                                int loopTime = 1, LoopType loopType = LoopType::Restart, Ease ease = Ease::Linear);
    static Tween TweenLocalScale(GameObject* obj, Vector3 targetScale, float tweenTime, TweenList* tweenList = nullptr,
                                 Action onComplete = {}, int loopTime = 1, LoopType loopType = LoopType::Restart,
                                 Ease ease = Ease::Linear);
    // The move and the turn over the same time, both appended (move first); the completion hangs on the turn.
    static engine::TweenPair TweenWalkMove_World(GameObject* obj, Vector3 targetPos, Vector3 targetAngles,
                                                 float moveTime, TweenList* tweenList = nullptr, Action onComplete = {},
                                                 int loopTime = 1, LoopType loopType = LoopType::Restart,
                                                 Ease ease = Ease::Linear);
    static engine::TweenPair TweenWalkMove_Local(GameObject* obj, Vector3 targetPos, Vector3 targetAngles,
                                                 float moveTime, TweenList* tweenList = nullptr, int loopTime = 1,
                                                 LoopType loopType = LoopType::Restart, Ease ease = Ease::Linear);

    // ---- path moves (Catmull-Rom through the waypoints, starting at the object's position) ----
    using WaypointAction = std::function<void(int)>;
    // World points, full 3D, resolution 10, heading only (rotation locked on X and Z).
    static Tween DoWorldPathNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                   WaypointAction onWaypointChange = {}, Action onComplete = {},
                                   TweenList* allTweens = nullptr, Ease ease = Ease::Linear);
    static Tween DoLocalPathNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                   WaypointAction onWaypointChange = {}, Action onComplete = {},
                                   TweenList* tweenCoreList = nullptr, Ease ease = Ease::Linear);
    // Side-scroller 2D orientation, for UI objects.
    static Tween DoLocalPathNormal_UI(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                      WaypointAction onWaypointChange = {}, Action onComplete = {},
                                      TweenList* tweenCoreList = nullptr, Ease ease = Ease::Linear);
    static Tween DoWorldPathNormal_UI(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                      WaypointAction onWaypointChange = {}, Action onComplete = {},
                                      TweenList* tweenCoreList = nullptr, Ease ease = Ease::Linear);
    // Resolution 5; pauses at the waypoint with index n - 1 (n given waypoints), stands the object upright and
    // reports the end there.
    static Tween DoWorldPathNotNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                      WaypointAction onWaypointChange = {}, Action onComplete = {},
                                      TweenList* tweenCoreList = nullptr, Ease ease = Ease::Linear);
    // The world positions of the direct children, in child order.
    static std::vector<Vector3> GetDoPathsNodeWoldPos(GameObject* parObj);
    // The colour of the next path (1 red, 2 yellow, 3 blue, 4 green, 5 grey, 6 black, 7 white), then advances.
    static engine::Color getCurrDoPathColor();
    // The path colour index; 1 at start.
    static inline int curDoPathColorIndex = 1;

    // ---- resources ----

    // An asset by resource path: from the built-in resources, or (remote bundles) the asset named by the
    // path's last '/' part in the given bundle. A missing asset logs "资源加载错误！！！" and gives null.
    template <class T>
    static T* LoadRes(const std::string& resourcePath, engine::AssetBundle* assetBundle);

    // ---- scene-object helpers ----

    // Shows the parent and, of its direct children, exactly those named targetChildObjName; answers the last
    // of them (null when none has the name, or when the parent is null).
    static GameObject* ShowObjTargetChildObj(GameObject* parObj, const std::string& targetChildObjName);
    static void ShowObjTargetChildObjs(GameObject* parObj, const std::vector<std::string>& targetChildObjNames);
    // Among the children named in the candidates, shows the target and hides the others; the rest stay as they are.
    static void ShowTargetChildInCandidates(GameObject* parObj, const std::vector<std::string>& candidateChildObjNames,
                                            const std::string& targetChildObjName);
    static void ShowParObjAndHideAllSonObj(GameObject* parObj);
    static void ShowObjAllChildObj(GameObject* obj);
    static void HideObjAllChildObj(GameObject* obj);
    static bool AreAllChildrenHidden(GameObject* parent);
    static GameObject* FoundTrueActiveSonObj(GameObject* parObj);
    static GameObject* FoundLocalActiveSonObj(GameObject* parObj);
    // The first direct child not active in the hierarchy: the free slot of an object pool.
    static GameObject* FoundObjectPoolCanUseObj(GameObject* poolPar);
    static bool IsSubObjectExist(GameObject* parentObj, const std::string& childObjName);
    // The first object of that name in the hierarchy of parObj, itself first, inactive ones included.
    static GameObject* GetChildObj(GameObject* parObj, const std::string& childObjName);
    static void GetObjChilds(GameObject* gameObject, std::vector<GameObject*>& list);
    static void GetObjAllChild(GameObject* obj, std::vector<GameObject*>& list);
    static void FindObjAllChildWhoNameContainTarStr(GameObject* parobj, const std::string& nameContainStr,
                                                   std::vector<GameObject*>& list);
    // The part of cloneObj at the path that leads from useObj down to useObjSonObj.
    static GameObject* FoundCloneObjTargetSonObj(GameObject* useObj, GameObject* useObjSonObj, GameObject* cloneObj);
    // Copies the own active flags of targetObj's tree onto setObj's tree of the same shape.
    static void SetObjCompareActiveTargetObj(GameObject* setObj, GameObject* targetObj);
    static void ChangeObjAllChildLayer(GameObject* obj, int layer);
    static void SetLayerRecursively(GameObject* parent, int targetLayer);
    // After 10 s marks the object and its descendants static.
    static void SetObjAndAllChildsIsStatic(GameObject* obj);
    static void DestroyObjAllChilds(GameObject* parObj);
    static void SetObjLocalTransToZero(GameObject* obj);
    static void SetObjPar_LocalTransToZero(GameObject* sonObj, GameObject* parObj);
    // Shows the current language's group and hides the other (nothing for the language empty).
    static void ShowLanguageObjs(const std::vector<engine::Ref<GameObject>>& cnObjs,
                                 const std::vector<engine::Ref<GameObject>>& enObjs);
    // Shuffles in place with the engine's global random numbers.
    template <class T>
    static std::vector<T>& ShuffleArray(std::vector<T>& array) {
        for (size_t n = array.size(); n > 1; --n) {
            size_t j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
            std::swap(array[j], array[n - 1]);
        }
        return array;
    }

    // Independent copies of the materials, in order; an empty list answers an empty list.
    static std::vector<engine::Ref<engine::Material>> CopyInstanceNewMateriasl(
        const std::vector<engine::Ref<engine::Material>>& originMaterials);

    // ---- camera, screen, input, animator and capture helpers ----

    // True when a UI ray cast at the screen point hits an object on the UI layer (5).
    static bool isTouchUI(float touchPos_x, float touchPos_y);
    // In the camera's frustum, within its clip distances, and first under a physics ray through it.
    static bool ObjIsInView(GameObject* obj, engine::Camera* cam);
    static void SetShadowDistance(float shadowDistance);
    // Runs onLadFinish once the named bundle is held (at once with built-in resources or a held bundle),
    // behind the game loading screen while it downloads.
    static void EnterNeedResScene(engine::AssetBundle* targetBundle, const std::string& targetBundleName,
                                  Action onLadFinish);
    // A pure processor load for performance tests (1 to 4).
    static void HeavyOperation(int number);
    static float GetAnimatorCurrPlayingClipLength(engine::Animator* animator, int layer);
    // Plays the state and calls back once it has played: 0.1 s plus the length of the state playing then.
    static void SetAnimatorPlay(engine::Animator* animator, const std::string& clipName, Action onClipPlayFinish,
                                TweenList* tweenList, int layer = 0);
    // Plays a UI skeleton animation from its beginning; onCallBack after callBackTime seconds.
    static void PlayUiSkeletonAnimation(GameObject* object, const std::string& aniName, bool isLoop,
                                        Action onCallBack, float callBackTime, TweenList* tweens);
    static void SetUIObjLookAt(GameObject* uiObj);
    // Writes "Level_<shown level>.png" under the persistent data folder's "LevelPhotos".
    static void TakeScreenshot();
    static void CopyPreprocessorDirectives();

    // ---- transform, limit, maths and random helpers ----

    // Uniform in [minVal, maxVal], the maximum included, from the shared generator.
    static int32_t GetRandomIntNum(int32_t minVal, int32_t maxVal);
    // minVal + r * (maxVal - minVal), r uniform in [0, 1).
    static float GetRandomFloatNum(float minVal, float maxVal);
    static int32_t LimitIntValue(int32_t value, int32_t min, int32_t max);
    static float LimitFloatValue(float value, float min, float max);
    static void LimitObj_LocalAngle_Y(GameObject* obj, float minRotaY, float maxRotaY);
    static void LimitObj_LocalMove_X(GameObject* obj, float minX, float maxX);
    static void LimitObj_LocalPos_X_Z(GameObject* obj, float minX, float maxX, float minZ, float maxZ);
    static void LimitObj_LocalMove_X_FixVal_Y_Z(GameObject* obj, float minX, float maxX, float yVal, float zVal);
    static void LimitObj_LocalPos_FixVal_Y_Z(GameObject* obj, float limiY, float limiZ);
    // Slope and intercept of the line through two points, each rounded to 3 decimals.
    static std::vector<float> GetFun_kxb(float x1, float y1, float x2, float y2);
    // Rounded to n decimals through the value's 7 significant digits (halves away from zero).
    static float GetFloatSubXiaoShu(float val, int xiaoShuWeiShu);
    static float BaoLiuXiaoShu_YiWei(float value);
    static Vector3 GetRelativePosition(Transform* origin, Vector3 point);
    static bool IsBehindOnOtherObj(GameObject* originObj, GameObject* getObj);
    static bool Objb_IsBehindof_Obja(GameObject* a, GameObject* b);
    static Vector3 GetPointForward(Transform* origin, float distance);
    static Vector3 GetPointBehind(Transform* origin, float distance);
    static Vector3 getObjChildLocalPosToWorldPos(GameObject* originObj, Vector3 localPos);
    static Vector3 getObjChildLocalAngleToWorldAngle(GameObject* originObj, Vector3 localAngle);
    static Vector3 GetInspectorRotaAngle(Transform* trans);

    // The float's text with n decimals from its 7 significant digits, invariant culture.
    static std::string FormatFixed7(float val, int decimals);
    // The float's default text: at most 7 significant digits, invariant culture.
    static std::string FormatGeneral7(float val);
    // Makes the shared generator again (from the engine's seed source when one is set).
    static void ResetSharedRandom();
};

// Helpers that create their own generator per call.
class MyTool_Static {
public:
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        engine::SystemRandom rng;
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(rng.Next(static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

#include "foundation/MyGameManager.h"

template <class T>
T* MyTool::LoadRes(const std::string& resourcePath, engine::AssetBundle* assetBundle) {
    T* result = nullptr;
    if (MyGameManager::loadAssestMode == LoadAssestMode::Resource)
        result = engine::Resources::Load<T>(resourcePath);
    else if (MyGameManager::loadAssestMode == LoadAssestMode::AssestBundle_Remote)
        result = AssestBundleManager::LoadAbRes<T>(assetBundle, engine::LeafName(resourcePath));
    if (!result) engine::Debug::LogError("资源加载错误！！！");
    return result;
}
