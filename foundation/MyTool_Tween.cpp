// Delays, value tweens, sequences, blinks, transform tweens and path moves: thin calls into the tween library.
#include <memory>

#include "foundation/MyTool.h"

using namespace engine;

void KillTweenList(TweenList& list) {
    // Kill may run nothing of ours (no completion), but copy anyway: the list is the owner's field.
    TweenList tweens;
    // The swap leaves the owner's list empty before the first Kill. A tween added to it while the
    // loop runs is not killed and does not disturb the iteration.
    tweens.swap(list);
    for (Tween& t : tweens) t.Kill(false);
}

namespace {

// A null list means that the tween is not tracked: KillTweenList cannot reach it, and only the
// returned handle can stop it.
void Append(TweenList* list, const Tween& t) {
    if (list) list->push_back(t);
}

// Returns the transform rather than the object, because that is what the tween calls take. The
// name goes into the error, so pass the public method's name.
Transform* Need(GameObject* obj, const char* what) {
    if (!obj) throw NullReferenceError(std::string(what) + ": the object is null");
    return obj->transform();
}

// A time-only tween: an integer held at 0 from 0 to 0.
Tween TimeTween(float seconds) {
    // The value does not change, so what matters is the duration and the callbacks that DelayToDo,
    // TweenUpdate and TweenFixedUpdate attach.
    return tw::Virtual<int>(0, 0, seconds, [](int) {}).SetEase(Ease::Linear);
}

}  // namespace

// The wait is a tween, so killing it through the handle or the list drops the action without
// running it. An empty action is allowed and makes a plain wait.
Tween MyTool::DelayToDo(Action delayToDo, float delayTime, TweenList* tweenList) {
    Tween t = TimeTween(delayTime);
    t.OnComplete([delayToDo = std::move(delayToDo)] {
        if (delayToDo) delayToDo();
    });
    Append(tweenList, t);
    return t;
}

// Gives no handle back, so the list is the caller's way to stop it. That is why the list is a
// reference here and not an optional pointer.
void MyTool::TweenIntNum(int startValue, int endValue, float duration, std::function<void(int)> onUpdate,
                         Action onFinish, TweenList& allTweens) {
    // The setter writes this slot and the update callback reads it. It is shared because both
    // lambdas outlive this call, and it starts at startValue so that an early update has a sound
    // value to report.
    auto held = std::make_shared<int>(startValue);
    Tween t = tw::Virtual<int>(startValue, endValue, duration, [held](int v) { *held = v; }).SetEase(Ease::Linear);
    t.OnUpdate([held, onUpdate = std::move(onUpdate)] {
        if (onUpdate) onUpdate(*held);
    });
    t.OnComplete([onFinish = std::move(onFinish)] {
        if (onFinish) onFinish();
    });
    allTweens.push_back(t);
}

// Works like TweenIntNum, but hands back the tween and accepts a null list. The finish action runs
// on completion, not when the tween is killed.
Tween MyTool::TweenFloatNum(float startValue, float endValue, float duration, std::function<void(float)> onUpdate,
                            Action onFinish, TweenList* allTweens) {
    auto held = std::make_shared<float>(startValue);
    Tween t = tw::Virtual<float>(startValue, endValue, duration, [held](float v) { *held = v; }).SetEase(Ease::Linear);
    t.OnUpdate([held, onUpdate = std::move(onUpdate)] {
        if (onUpdate) onUpdate(*held);
    });
    t.OnComplete([onFinish = std::move(onFinish)] {
        if (onFinish) onFinish();
    });
    Append(allTweens, t);
    return t;
}

// The vector form of TweenFloatNum: all three components move linearly over the same duration.
Tween MyTool::TweenVector3(Vector3 startValue, Vector3 endValue, float duration, std::function<void(Vector3)> onUpdate,
                           Action onFinish, TweenList* allTweens) {
    auto held = std::make_shared<Vector3>(startValue);
    Tween t = tw::Virtual<Vector3>(startValue, endValue, duration, [held](Vector3 v) { *held = v; })
                  .SetEase(Ease::Linear);
    t.OnUpdate([held, onUpdate = std::move(onUpdate)] {
        if (onUpdate) onUpdate(*held);
    });
    t.OnComplete([onFinish = std::move(onFinish)] {
        if (onFinish) onFinish();
    });
    Append(allTweens, t);
    return t;
}

// Calls the action on each tween update for tweenTime seconds. The action gets no progress value,
// so it has to keep its own state.
Tween MyTool::TweenUpdate(Action onUpdate, float tweenTime, TweenList* tweenList, Action onComplete) {
    Tween t = TimeTween(tweenTime);
    t.OnUpdate([onUpdate = std::move(onUpdate)] {
        if (onUpdate) onUpdate();
    });
    t.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
    Append(tweenList, t);
    return t;
}

Tween MyTool::TweenFixedUpdate(Action onUpdate, float tweenTime, TweenList* tweenList, Action onComplete) {
    // Moves the tween to the fixed step, so that both the step action and the completion run at
    // the physics rate instead of the frame rate.
    Tween t = TimeTween(tweenTime).SetUpdate(UpdateType::Fixed);
    // The step action is required: calling an empty one is the caller's fault, reported as such.
    t.OnUpdate([onUpdate = std::move(onUpdate)] {
        // Tested when a step runs, not when the tween is made, so the error surfaces from the
        // tween update and not from the call to TweenFixedUpdate.
        if (!onUpdate) throw NullReferenceError("TweenFixedUpdate: no step action");
        onUpdate();
    });
    t.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
    Append(tweenList, t);
    return t;
}

namespace {

// Shared by the steps of one sequence and kept alive by the lambda of the pending delay. The entry
// times[i] is the wait after actions[i], and index is the action whose wait is running.
struct SequenceState {
    std::vector<MyTool::Action> actions;
    std::vector<float> times;
    MyTool::Action finish;
    TweenList* list = nullptr;
    size_t index = 0;
};

// Runs one action, then schedules itself again after that action's wait. With actions A and B and
// waits 1 and 2, A runs at 0, B at 1 and the finish at 3 seconds. Surplus waits are ignored.
void SequenceStep(const std::shared_ptr<SequenceState>& s) {
    if (s->index < s->actions.size()) {
        size_t i = s->index;
        // Both checks come before the call, so an action without a matching wait does not run.
        // They are made step by step, so a bad entry late in the lists shows up only when the
        // chain reaches it.
        if (!s->actions[i]) throw NullReferenceError("SequenceAction: an action is missing");
        if (i >= s->times.size()) throw std::out_of_range("SequenceAction: fewer waits than actions");
        s->actions[i]();
        // The owner's list outlives its pending delays: killing the list is what stops the chain.
        MyTool::DelayToDo(
            [s] {
                // The index advances when the wait ends, not when the action returns. Killing the
                // delay therefore leaves the chain stopped, with no later action and no finish.
                ++s->index;
                SequenceStep(s);
            },
            s->times[i], s->list);
    } else if (s->finish) {
        // Reached after the last wait. With no actions at all it runs at once, inside the call to
        // SequenceAction.
        s->finish();
    }
}

}  // namespace

// The first action runs before this returns, so whatever it uses must be ready. The list is kept
// by address and has to stay in place until the chain ends or is killed.
void MyTool::SequenceAction(std::vector<Action> actions, std::vector<float> eachActionTimes,
                            Action onSequenceActionFinish, TweenList& allTweens) {
    auto s = std::make_shared<SequenceState>();
    s->actions = std::move(actions);
    s->times = std::move(eachActionTimes);
    s->finish = std::move(onSequenceActionFinish);
    s->list = &allTweens;
    SequenceStep(s);
}

// Blinks by switching the object off and on, starting from visible. The object must stay valid
// only for this call: the delays hold a handle and test it before use.
Tween MyTool::ObjYiShanYiShanAni(GameObject* obj, float shineSpeed, TweenList* tweenList, float tweenTime,
                                 Action onComplete) {
    Need(obj, "ObjYiShanYiShanAni");
    obj->SetActive(true);
    Ref<GameObject> target(obj);
    // This is the length of one phase, not of a full blink: a speed of 2 gives 0.5 seconds on and
    // 0.5 off, so one blink a second. The speed must be above zero.
    float half = 1.0f / shineSpeed;
    // The two delays are given no list because the sequence takes them over. The caller's list
    // gets the sequence as a single entry, and killing that stops both.
    Tween hide = DelayToDo(
        [target] {
            if (target) target->SetActive(false);
        },
        half, nullptr);
    Tween show = DelayToDo(
        [target] {
            if (target) target->SetActive(true);
        },
        half, nullptr);
    // The loop count of -1 repeats without end, so the sequence does not complete by itself; the
    // delay below or the caller has to kill it.
    Tween seq = tw::Sequence();
    // A blink of a destroyed object is dropped with it instead of running for ever.
    seq.Append(hide).Append(show).SetLoops(-1, LoopType::Restart).SetTarget(obj);
    Append(tweenList, seq);
    // A tweenTime of -1 means blink until killed, and onComplete is then not used. Any other value
    // adds a second tween to the list, which ends the blink.
    if (tweenTime != -1) {
        DelayToDo(
            [seq, onComplete = std::move(onComplete)]() mutable {
                // Kill leaves the object in the phase it has reached: at speed 2 with a tweenTime
                // of 0.7 it is hidden. The action runs after the kill, so a state that it sets is
                // not overwritten by the blink.
                seq.Kill(false);
                if (onComplete) onComplete();
            },
            tweenTime, tweenList);
    }
    return seq;
}

// ---- transform tweens ----

namespace {

// Common tail of the transform tweens: sets loops and ease, attaches the action if there is one,
// and records the tween. The action runs after the last loop, not after each one, so with endless
// loops it does not run.
Tween Finish(Tween t, TweenList* list, MyTool::Action onComplete, int loops, LoopType loopType, Ease ease) {
    t.SetLoops(loops, loopType).SetEase(ease);
    if (onComplete)
        t.OnComplete([onComplete = std::move(onComplete)] { onComplete(); });
    Append(list, t);
    return t;
}

}  // namespace

// The target is in world space, whatever the parent. The false argument turns off snapping to
// whole units, here and in the other move tweens.
Tween MyTool::TweenWorldMove(GameObject* obj, Vector3 targetPos, float moveTime, TweenList* tweenList,
                             Action onComplete, int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DOMove(Need(obj, "TweenWorldMove"), targetPos, moveTime, false), tweenList,
                  std::move(onComplete), loopTime, loopType, ease);
}

// The target is relative to the parent, so the object still follows a parent that moves during the
// tween.
Tween MyTool::TweenLocalMove(GameObject* obj, Vector3 targetPos, float moveTime, TweenList* tweenList,
                             Action onComplete, int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DOLocalMove(Need(obj, "TweenLocalMove"), targetPos, moveTime, false), tweenList,
                  std::move(onComplete), loopTime, loopType, ease);
}

// Drives x alone, so a separate TweenLocalMoveY can run on the same object without the two
// overwriting each other.
Tween MyTool::TweenLocalMoveX(GameObject* obj, float targetX, float moveTime, TweenList* tweenList,
                              Action onComplete, int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DOLocalMoveX(Need(obj, "TweenLocalMoveX"), targetX, moveTime, false), tweenList,
                  std::move(onComplete), loopTime, loopType, ease);
}

// Takes no completion action, unlike the x version; a caller that needs one can set it on the
// returned tween.
Tween MyTool::TweenLocalMoveY(GameObject* obj, float targetY, float moveTime, TweenList* tweenList, int loopTime,
                              LoopType loopType, Ease ease) {
    return Finish(tw::DOLocalMoveY(Need(obj, "TweenLocalMoveY"), targetY, moveTime, false), tweenList, {}, loopTime,
                  loopType, ease);
}

// Angles are local Euler degrees. The fast mode turns the shorter way round, so going from 350 to
// 10 is a turn of 20 degrees and not of 340.
Tween MyTool::TweenLocalRota(GameObject* obj, Vector3 targetAngles, float moveTime, TweenList* tweenList,
                             int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DOLocalRotate(Need(obj, "TweenLocalRota"), targetAngles, moveTime, RotateMode::Fast), tweenList,
                  {}, loopTime, loopType, ease);
}

Tween MyTool::TweenWorldRota(GameObject* obj, Vector3 targetAngles, float moveTime, TweenList* tweenList,
                             int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DORotate(Need(obj, "TweenWorldRota"), targetAngles, moveTime, RotateMode::Fast), tweenList, {},
                  loopTime, loopType, ease);
}

Tween MyTool::TweenLocalScale(GameObject* obj, Vector3 targetScale, float tweenTime, TweenList* tweenList,
                              Action onComplete, int loopTime, LoopType loopType, Ease ease) {
    return Finish(tw::DOScale(Need(obj, "TweenLocalScale"), targetScale, tweenTime), tweenList, std::move(onComplete),
                  loopTime, loopType, ease);
}

// Moves and turns with two tweens of the same duration, loops and ease. The action is attached to
// the turn alone, so that it runs once and not twice. Both tweens go into the list; a caller
// working from the pair must kill both.
TweenPair MyTool::TweenWalkMove_World(GameObject* obj, Vector3 targetPos, Vector3 targetAngles, float moveTime,
                                      TweenList* tweenList, Action onComplete, int loopTime, LoopType loopType,
                                      Ease ease) {
    TweenPair p = tw::DOMoveAndRotate(Need(obj, "TweenWalkMove_World"), targetPos, targetAngles, moveTime);
    Finish(p.move, tweenList, {}, loopTime, loopType, ease);
    Finish(p.turn, tweenList, std::move(onComplete), loopTime, loopType, ease);
    return p;
}

// The same pairing in local space, without a completion action.
TweenPair MyTool::TweenWalkMove_Local(GameObject* obj, Vector3 targetPos, Vector3 targetAngles, float moveTime,
                                      TweenList* tweenList, int loopTime, LoopType loopType, Ease ease) {
    TweenPair p = tw::DOLocalMoveAndRotate(Need(obj, "TweenWalkMove_Local"), targetPos, targetAngles, moveTime);
    Finish(p.move, tweenList, {}, loopTime, loopType, ease);
    Finish(p.turn, tweenList, {}, loopTime, loopType, ease);
    return p;
}

// ---- path moves ----

Color MyTool::getCurrDoPathColor() {
    // Hands out seven colours in turn from a counter shared by all path moves, so paths started
    // one after another get different colours. At 7 it returns white and goes back to 1. A value
    // such as 0 falls to the default yellow and then moves on to 1.
    Color c;
    switch (curDoPathColorIndex) {
        case 1: c = Color::red(); break;
        case 2: c = Color::yellow(); break;
        case 3: c = Color::blue(); break;
        case 4: c = Color::green(); break;
        case 5: c = Color::grey(); break;
        case 6: c = Color::black(); break;
        case 7: c = Color::white(); break;
        default: c = Color::yellow(); break;
    }
    curDoPathColorIndex = curDoPathColorIndex >= 7 ? 1 : curDoPathColorIndex + 1;
    return c;
}

namespace {

enum class PathSpace { World, Local };

// Common body of the four normal path moves, which differ in space, path mode and rotation lock.
// The object is checked before a colour is taken, so a failed call does not use one up.
Tween PathMove(GameObject* obj, const std::vector<Vector3>& path, float moveTime, PathSpace space, PathMode mode,
               int resolution, AxisConstraint lockRotation, MyTool::WaypointAction onWaypointChange,
               MyTool::Action onComplete, TweenList* list, Ease ease, const char* what) {
    Transform* t = Need(obj, what);
    Color color = MyTool::getCurrDoPathColor();
    Tween p = space == PathSpace::World
                  ? tw::DOPath(t, path, moveTime, PathType::CatmullRom, mode, resolution, color)
                  : tw::DOLocalPath(t, path, moveTime, PathType::CatmullRom, mode, resolution, color);
    // The path is left open, with no position axis locked; lockRotation limits how following the
    // path may tilt the object.
    p.SetOptions(false, AxisConstraint::None, lockRotation).SetLookAt(0).SetEase(ease);
    if (onWaypointChange)
        p.OnWaypointChange([onWaypointChange = std::move(onWaypointChange)](int i) { onWaypointChange(i); });
    if (onComplete) p.OnComplete([onComplete = std::move(onComplete)] { onComplete(); });
    Append(list, p);
    return p;
}

}  // namespace

// Locks rotation about x and z, so the object turns about y to follow the path and stays upright
// on slopes.
Tween MyTool::DoWorldPathNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                WaypointAction onWaypointChange, Action onComplete, TweenList* allTweens, Ease ease) {
    return PathMove(doPathObj, path, moveTime, PathSpace::World, PathMode::Full3D, 10,
                    AxisConstraint::X | AxisConstraint::Z, std::move(onWaypointChange), std::move(onComplete),
                    allTweens, ease, "DoWorldPathNormal");
}

// The points are relative to the parent. No rotation axis is locked, so the object may also pitch
// and roll along the path.
Tween MyTool::DoLocalPathNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                WaypointAction onWaypointChange, Action onComplete, TweenList* tweenCoreList,
                                Ease ease) {
    return PathMove(doPathObj, path, moveTime, PathSpace::Local, PathMode::Full3D, 10, AxisConstraint::None,
                    std::move(onWaypointChange), std::move(onComplete), tweenCoreList, ease, "DoLocalPathNormal");
}

// Uses the side-scroller mode, which orients the object within a plane, as flat UI elements need.
// The points are local.
Tween MyTool::DoLocalPathNormal_UI(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                   WaypointAction onWaypointChange, Action onComplete, TweenList* tweenCoreList,
                                   Ease ease) {
    return PathMove(doPathObj, path, moveTime, PathSpace::Local, PathMode::Sidescroller2D, 10, AxisConstraint::None,
                    std::move(onWaypointChange), std::move(onComplete), tweenCoreList, ease, "DoLocalPathNormal_UI");
}

// The points are world positions, such as those GetDoPathsNodeWoldPos returns; otherwise the same
// as DoLocalPathNormal_UI.
Tween MyTool::DoWorldPathNormal_UI(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                   WaypointAction onWaypointChange, Action onComplete, TweenList* tweenCoreList,
                                   Ease ease) {
    return PathMove(doPathObj, path, moveTime, PathSpace::World, PathMode::Sidescroller2D, 10, AxisConstraint::None,
                    std::move(onWaypointChange), std::move(onComplete), tweenCoreList, ease, "DoWorldPathNormal_UI");
}

// Ends at the last waypoint by pausing itself, and runs onComplete from the waypoint callback
// instead of from tween completion. The tween therefore stays paused, not completed, until its
// owner kills it.
Tween MyTool::DoWorldPathNotNormal(GameObject* doPathObj, const std::vector<Vector3>& path, float moveTime,
                                   WaypointAction onWaypointChange, Action onComplete, TweenList* tweenCoreList,
                                   Ease ease) {
    Transform* t = Need(doPathObj, "DoWorldPathNotNormal");
    Color color = getCurrDoPathColor();
    Tween p = tw::DOPath(t, path, moveTime, PathType::CatmullRom, PathMode::Full3D, 5, color);
    p.SetLookAt(0).SetEase(ease);
    p.SetOptions(false, AxisConstraint::None, AxisConstraint::X | AxisConstraint::Z);
    Ref<GameObject> target(doPathObj);
    // Waypoint index that counts as the end: 3 for a path of 4 points.
    int last = static_cast<int>(path.size()) - 1;
    // The handle is known only once the tween exists: the callback reads it from a shared slot.
    auto self = std::make_shared<Tween>();
    p.OnWaypointChange([self, target, last, onWaypointChange = std::move(onWaypointChange),
                        onComplete = std::move(onComplete)](int index) {
        if (onWaypointChange) onWaypointChange(index);
        if (index != last) return;
        // Pause comes before the rotation is levelled, so that the path tween does not write its
        // own rotation over it.
        self->Pause();
        if (target) {
            // Keeps the heading and drops any tilt: (12, 90, 5) becomes (0, 90, 0).
            Vector3 e = target->transform()->localEulerAngles();
            target->transform()->localEulerAngles(Vector3(0, e.y, 0));
        }
        // Runs last, after onWaypointChange for the same index and with the object already
        // levelled, so it may start a new move from a settled pose.
        if (onComplete) onComplete();
    });
    *self = p;
    Append(tweenCoreList, p);
    return p;
}

// Gives the world positions of the direct children in sibling order, so that order is the order of
// travel. The positions are copied: moving a node later does not change a path already built.
std::vector<Vector3> MyTool::GetDoPathsNodeWoldPos(GameObject* parObj) {
    std::vector<Vector3> out;
    for (Transform* c : Need(parObj, "GetDoPathsNodeWoldPos")->children()) out.push_back(c->position());
    return out;
}

// Marks the whole tree static 10 seconds after the call. The delay goes into no list and its
// handle is dropped, so KillTweenList cannot cancel it.
void MyTool::SetObjAndAllChildsIsStatic(GameObject* obj) {
    Need(obj, "SetObjAndAllChildsIsStatic");
    Ref<GameObject> target(obj);
    DelayToDo(
        [target] {
            if (!target) return;
            // The tree is collected when the delay fires, so children added during the wait are
            // included and removed ones are not touched.
            std::vector<GameObject*> all;
            GetObjAllChild(target.get(), all);
            for (GameObject* g : all) g->isStatic = true;
        },
        10.0f, nullptr);
}
