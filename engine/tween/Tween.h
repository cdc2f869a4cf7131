#pragma once
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace engine {

class Transform;

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop runs back, eased at mirrored time
    Incremental,  // each loop starts where the previous one ended
};

// Which clock advances a tween: the per-frame clock (after Update) or the fixed-step clock (after FixedUpdate).
enum class UpdateType : uint8_t { Normal, Fixed };

enum class RotateMode : uint8_t {
    Fast,           // to the end rotation the shortest way
    FastBeyond360,  // Euler angles interpolated as given, so (0, 0, 360) is a full turn
    WorldAxisAdd,   // the end value is added about the world axes
    LocalAxisAdd,   // the end value is added about the object's own axes
};

enum class PathType : uint8_t { Linear, CatmullRom };

// How a path tween orients its object (once SetLookAt asked for it).
enum class PathMode : uint8_t {
    Ignore,          // never turns the object
    Full3D,          // forward axis along the path
    TopDown2D,       // turns about z only, up axis along the path (x-y plane)
    Sidescroller2D,  // turns about z only, right axis along the path (x-y plane)
};

enum class AxisConstraint : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
constexpr AxisConstraint operator|(AxisConstraint a, AxisConstraint b) {
    return static_cast<AxisConstraint>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAxis(AxisConstraint set, AxisConstraint axis) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(axis)) != 0;
}

using TweenCallback = SmallFunction<void()>;
using TweenCallbackInt = SmallFunction<void(int)>;

// A handle to one tween or sequence. It is generation-checked: once the tween is killed or has completed, every
// query answers "not active" and every call does nothing. Setters return the handle for chaining.
class Tween {
public:
    Tween() = default;

    // ---- state ----
    // True from creation until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused (a new tween plays by itself).
    bool IsPlaying() const;
    bool IsSequence() const;
    // True once the first update has read the start values.
    bool IsStarted() const;
    // Seconds of one loop (speed-based tweens: known once started).
    float Duration() const;
    // Seconds played since the tween started, delay included.
    float Elapsed() const;
    int Loops() const;
    int CompletedLoops() const;
    bool operator==(const Tween& o) const { return id_ == o.id_ && generation_ == o.generation_; }

    // ---- control ----
    // Stops the tween at once. With complete, it first jumps to its end and runs its completion callbacks
    // (endless loops jump to the end of the current loop and never complete). Ended tweens ignore it.
    void Kill(bool complete = false);
    Tween& Pause();
    Tween& Play();
    Tween& TogglePause();

    // ---- settings (set them before the tween starts, in the call that made it) ----
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    // loops: -1 plays for ever; 1 (the default) plays once.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // End values are offsets from the start values.
    Tween& SetRelative(bool relative = true);
    // The duration argument was a speed: units (degrees for rotations) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    // Values are rounded to whole units.
    Tween& SetSnapping(bool snapping = true);
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    Tween& SetUpdate(bool ignoreTimeScale);
    // Also kills the tween (silently) when this object is destroyed; Kill(target) finds it by this object too.
    Tween& SetTarget(const Object* target);

    // ---- callbacks (each runs from the tween clock's update, guarded, never inside the call that made the tween) ----
    Tween& OnStart(TweenCallback fn);
    // Every update while playing, the last one included (it carries the end value), before the completion.
    Tween& OnUpdate(TweenCallback fn);
    // Once per finished loop.
    Tween& OnStepComplete(TweenCallback fn);
    // Once after the last loop; never for endless loops or killed tweens.
    Tween& OnComplete(TweenCallback fn);
    // Path tweens: each waypoint index passed (0 is the start point).
    Tween& OnWaypointChange(TweenCallbackInt fn);

    // ---- path tweens ----
    // Locked position axes keep their current values; locked rotation axes keep the current Euler angles.
    Tween& SetOptions(bool closePath, AxisConstraint lockPosition = AxisConstraint::None,
                      AxisConstraint lockRotation = AxisConstraint::None);
    // Orients the object along the path, looking `lookAhead` (a fraction of the path, 0 the smallest) ahead.
    // forwardDirection is the object's own axis that faces along the path; up the world up.
    Tween& SetLookAt(float lookAhead, std::optional<Vector3> forwardDirection = std::nullopt,
                     std::optional<Vector3> up = std::nullopt);
    Color PathColor() const;
    // Arc length of the path (known once started).
    float PathLength() const;
    // Point at a fraction of the arc length (constant speed); the start point before the tween started.
    Vector3 PathPointAt(float percent) const;

    // ---- sequences (add tweens that were just made; a sequence cannot change once it started) ----
    Tween& Append(Tween t);
    // At the start time of the item added last.
    Tween& Join(Tween t);
    Tween& Insert(float atPosition, Tween t);
    // Moves everything already in by the tween's length.
    Tween& Prepend(Tween t);
    Tween& AppendInterval(float seconds);
    Tween& PrependInterval(float seconds);
    Tween& AppendCallback(TweenCallback fn);
    Tween& PrependCallback(TweenCallback fn);
    Tween& InsertCallback(float atPosition, TweenCallback fn);

    uint32_t id() const { return id_; }
    uint32_t generation() const { return generation_; }

private:
    friend struct TweenAccess;
    Tween(uint32_t id, uint32_t generation) : id_(id), generation_(generation) {}
    uint32_t id_ = 0;
    uint32_t generation_ = 0;
};

// The move and the turn of DOMoveAndRotate, over the same time.
struct TweenPair {
    Tween move;
    Tween turn;
};

namespace tw {

// The ease a new tween gets (sequences get Linear).
inline Ease defaultEase = Ease::OutQuad;

// ---- value tweens ----
namespace detail {
Tween NewValue(SmallFunction<int()> get, SmallFunction<void(int)> set, int from, int to, float duration);
Tween NewValue(SmallFunction<float()> get, SmallFunction<void(float)> set, float from, float to, float duration);
Tween NewValue(SmallFunction<Vector2()> get, SmallFunction<void(Vector2)> set, Vector2 from, Vector2 to, float duration);
Tween NewValue(SmallFunction<Vector3()> get, SmallFunction<void(Vector3)> set, Vector3 from, Vector3 to, float duration);
Tween NewValue(SmallFunction<Vector4()> get, SmallFunction<void(Vector4)> set, Vector4 from, Vector4 to, float duration);
Tween NewValue(SmallFunction<Color()> get, SmallFunction<void(Color)> set, Color from, Color to, float duration);
template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                                   std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;
}  // namespace detail

// Tweens any field through a getter and a setter: the getter is read once, at the first update. An int tween
// takes the eased value rounded to the nearest integer, halves to the even one.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
Tween To(Getter getter, Setter setter, std::type_identity_t<T> endValue, float duration) {
    static_assert(detail::kTweenable<T>, "tweenable values: int, float, Vector2, Vector3, Vector4, Color");
    return detail::NewValue(SmallFunction<T()>(std::move(getter)), SmallFunction<void(T)>(std::move(setter)), T{},
                            endValue, duration);
}

// A value tween that owns its value: onValue gets it at every update.
template <class T>
Tween Virtual(T from, std::type_identity_t<T> to, float duration, std::type_identity_t<SmallFunction<void(T)>> onValue) {
    static_assert(detail::kTweenable<T>, "tweenable values: int, float, Vector2, Vector3, Vector4, Color");
    return detail::NewValue(SmallFunction<T()>(), std::move(onValue), from, to, duration);
}

// Runs fn once, at the first update at which `delay` seconds have passed since this call (a delay of 0 or less:
// the next update). The tween measures time only; kill it to cancel the call.
Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale = false);

// An empty sequence (ease Linear) to Append, Join and Insert tweens into.
Tween Sequence();

// ---- transform tweens (an empty handle for a null transform) ----
Tween DOMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
// To world (DORotate) or local (DOLocalRotate) Euler angles in degrees.
Tween DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion endValue, float duration);
// Turns the forward axis towards a world point; axisConstraint keeps the rotation to those axes (Y: heading only).
Tween DOLookAt(Transform* t, Vector3 towards, float duration, AxisConstraint axisConstraint = AxisConstraint::None,
               Vector3 up = Vector3::up());
Tween DOScale(Transform* t, Vector3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);
// numJumps arcs of height jumpPower while moving to endValue; the object lands exactly on endValue.
Tween DOJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping = false);
Tween DOLocalJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping = false);
// The position and the rotation (Euler angles, the shortest way unless mode says otherwise) together.
TweenPair DOMoveAndRotate(Transform* t, Vector3 position, Vector3 eulerAngles, float duration,
                          RotateMode mode = RotateMode::Fast);
TweenPair DOLocalMoveAndRotate(Transform* t, Vector3 position, Vector3 eulerAngles, float duration,
                               RotateMode mode = RotateMode::Fast);
// Through the waypoints, starting at the object's position (prepended when it is not the first waypoint), at
// constant speed along the curve; resolution is the number of curve samples per segment.
Tween DOPath(Transform* t, const std::vector<Vector3>& waypoints, float duration,
             PathType pathType = PathType::CatmullRom, PathMode pathMode = PathMode::Full3D, int resolution = 10,
             std::optional<Color> gizmoColor = std::nullopt);
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& waypoints, float duration,
                  PathType pathType = PathType::CatmullRom, PathMode pathMode = PathMode::Full3D, int resolution = 10,
                  std::optional<Color> gizmoColor = std::nullopt);

// ---- the manager ----
// Kills every tween; returns how many.
int KillAll(bool complete = false);
// Kills the tweens of this target (the transform of a transform tween, or the object given to SetTarget).
int Kill(const Object* target, bool complete = false);
bool IsTweening(const Object* target);
// Tweens alive (sequences count as one, with their children).
int ActiveCount();
// Forgets every tween and frees the pools' contents (test isolation; inside a tween callback it acts as KillAll).
void Clear();
// Grows the pools so that this many tweens (and as many callbacks) need no allocation.
void Reserve(int tweens);
// Advances one clock by hand (benchmarks and tools; the frame loop calls it through its hooks).
void ManualUpdate(UpdateType clock, float deltaTime, float unscaledDeltaTime);

}  // namespace tw
}  // namespace engine
