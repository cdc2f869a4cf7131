// What each kind of tween changes: values through getters and setters, transforms, rotations, jumps and paths.
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using tw::detail::Kind;
using tw::detail::Manager;
using tw::detail::PathCurve;
using tw::detail::Plugin;
using tw::detail::Slot;

namespace {

float Snap(float v) { return std::nearbyint(v); }
Vector2 Snap(Vector2 v) { return {Snap(v.x), Snap(v.y)}; }
Vector3 Snap(Vector3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }
Vector4 Snap(Vector4 v) { return {Snap(v.x), Snap(v.y), Snap(v.z), Snap(v.w)}; }
// Channels are rounded like any other number, so a channel between 0 and 1 becomes one or the
// other.
Color Snap(Color c) { return {Snap(c.r), Snap(c.g), Snap(c.b), Snap(c.a)}; }

float Magnitude(Vector2 v) { return v.magnitude(); }
float Magnitude(Vector3 v) { return v.magnitude(); }
float Magnitude(Vector4 v) { return v.magnitude(); }
// Alpha counts as a fourth component, so a pure fade still has a distance.
float Magnitude(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

// A tweener slot on a transform whose plugin finds its target gone by itself.
Slot& NewTransformSlot(Manager& m, Transform* tr, float duration, bool snapping, uint32_t& id) {
    id = m.NewSlot(Kind::Tweener);
    Slot& s = m.slot(id);
    // Negative durations become 0, which EvaluateEase treats as complete.
    s.h->duration = duration > 0.0f ? duration : 0.0f;
    s.h->snapping = snapping;
    s.target = RefBase(tr);
    s.h->hasTarget = true;
    // The plugins built on this slot keep their own Ref to the transform and return false from
    // Startup or Apply once it is gone.
    s.h->pluginHoldsTarget = true;
    return s;
}

// ---- values through a getter and a setter ----

template <class T>
struct ValueBase : Plugin {
    // Until Startup runs, end holds the value as requested, which for a relative tween is an
    // amount to add. Startup makes it absolute and derives change.
    T start{}, end{}, change{};
    SmallFunction<void(T)> set;
};

// Value tween for the types without a specialisation. Startup fixes the range, and Apply computes
// a value in it and passes it to the setter.
template <class T>
struct ValuePlugin final : ValueBase<T> {
    SmallFunction<T()> get;

    // The from value serves as the start only when there is no getter; otherwise Startup replaces
    // it.
    ValuePlugin(SmallFunction<T()> g, SmallFunction<void(T)> s, T from, T to) : get(std::move(g)) {
        this->start = from;
        this->end = to;
        this->set = std::move(s);
    }

    bool Startup(Slot& s) override {
        // The start is read here and not at creation, so the tween begins from the value current
        // when it starts.
        if (get) World::Guard("tween getter", [this] { this->start = get(); });
        // A start of 2 with a relative end of 3 becomes an absolute end of 5.
        if (s.relative) this->end = this->start + this->end;
        this->change = this->end - this->start;
        return true;
    }
    // offset counts whole ranges already covered and e is the eased part of the present one. From
    // 0 to 10, offset 2 and e 0.5 give 25.
    bool Apply(Slot& s, double offset, float e) override {
        T v;
        // The end is assigned directly, because start + (end - start) can miss it by a rounding
        // error.
        if (offset == 0.0 && e == 1.0f)
            v = this->end;
        else
            v = this->start + this->change * static_cast<float>(offset + e);
        // Snapping comes last before the setter, so it rounds the exact end value too.
        if (s.h->snapping) v = Snap(v);
        if (this->set) World::Guard("tween setter", [this, &v] { this->set(v); });
        return true;
    }
    // Meaningful only after Startup, as change is zero before it.
    float Distance() const override { return Magnitude(this->change); }
};

// Integers follow the eased value rounded to the nearest, halves to the even one.
template <>
struct ValuePlugin<int> final : ValueBase<int> {
    SmallFunction<int()> get;

    ValuePlugin(SmallFunction<int()> g, SmallFunction<void(int)> s, int from, int to) : get(std::move(g)) {
        start = from;
        end = to;
        set = std::move(s);
    }

    // Same steps as the general plugin, in whole numbers.
    bool Startup(Slot& s) override {
        if (get) World::Guard("tween getter", [this] { start = get(); });
        if (s.relative) end = start + end;
        change = end - start;
        return true;
    }
    // The sum is done in double, since a float can't hold every int above 2^24. From 0 to 5, e =
    // 0.5 gives 2.5 and sets 2. Snapping isn't consulted because the result is already whole.
    bool Apply(Slot&, double offset, float e) override {
        int v = offset == 0.0 && e == 1.0f
                    ? end
                    : static_cast<int>(std::nearbyint(static_cast<double>(start) +
                                                      static_cast<double>(change) * (offset + static_cast<double>(e))));
        if (set) World::Guard("tween setter", [this, v] { set(v); });
        return true;
    }
    float Distance() const override { return static_cast<float>(change < 0 ? -change : change); }
};

// A float's values and setter sit among its tween's hot fields, so the clock's walk sets it in place.
template <>
struct ValuePlugin<float> final : Plugin {
    SmallFunction<float()> get;
    SmallFunction<void(float)> set;
    // Points at the tween's Hot record, where start and end live. It must stay valid as long as
    // the plugin, since Distance reads through it.
    const tw::detail::Hot* hot;

    ValuePlugin(SmallFunction<float()> g, SmallFunction<void(float)> s, const tw::detail::Hot* h)
        : get(std::move(g)), set(std::move(s)), hot(h) {}

    // Writes the range into the Hot record, not into the plugin. No change is stored; Distance
    // takes the difference when asked.
    bool Startup(Slot& s) override {
        tw::detail::Hot& h = *s.h;
        if (get) World::Guard("tween getter", [this, &h] { h.start = get(); });
        if (s.relative) h.end = h.start + h.end;
        return true;
    }
    // Goes through ApplyFloat with the Hot record, so the plugin keeps no second copy of the
    // arithmetic.
    bool Apply(Slot& s, double offset, float e) override {
        tw::detail::ApplyFloat(*s.h, offset, e);
        return true;
    }
    float Distance() const override { return std::fabs(hot->end - hot->start); }
};

// Creates a value tween: takes a slot, sets the duration and constructs the plugin for T. Float
// needs extra setup because its range and setter are also kept in the slot's Hot record.
template <class T>
Tween MakeValue(SmallFunction<T()> get, SmallFunction<void(T)> set, T from, T to, float duration) {
    Manager& m = Manager::Get();
    uint32_t id = m.NewSlot(Kind::Tweener);
    Slot& s = m.slot(id);
    tw::detail::Hot& h = *s.h;
    h.duration = duration > 0.0f ? duration : 0.0f;
    if constexpr (std::is_same_v<T, float>) {
        auto* p = m.Construct<ValuePlugin<float>>(s, std::move(get), std::move(set), &h);
        // Marks the record as a float tween, to match the start, end and setter filled in below.
        h.pluginKind = tw::detail::PluginKind::Float;
        h.start = from;
        h.end = to;
        // The setter is split into the function that invokes it and the data it works on, so it
        // can be called without going through the plugin.
        h.set = p->set.invoker();
        const std::size_t size = p->set.trivialSize();
        // A small setter reported with a nonzero trivial size is copied byte for byte into the
        // record. The size check keeps the copy inside setter.bytes.
        if (size > 0 && size <= sizeof(h.setter.bytes)) {
            std::memcpy(h.setter.bytes, p->set.target(), size);
            h.setterHere = true;
        } else {
            // Otherwise the record only points at the target held by p->set, so that setter must
            // not be replaced or moved while the tween uses it.
            h.setter.at = p->set.target();
        }
    } else {
        // Other types keep their range inside the plugin.
        m.Construct<ValuePlugin<T>>(s, std::move(get), std::move(set), from, to);
    }
    return m.Handle(id);
}

// ---- transform positions and scales ----

enum class Prop : uint8_t { Position, LocalPosition, LocalScale };

// Moves or scales a transform, as a whole vector or along one axis. Startup expands a single-axis
// goal to a full vector, so Apply can use the same interpolation for both.
struct TransformPlugin final : Plugin {
    Ref<Transform> t;
    Prop prop;
    int axis;  // -1: the whole vector
    Vector3 start, end, change;

    TransformPlugin(Transform* tr, Prop p, int a, Vector3 to) : t(tr), prop(p), axis(a), end(to) {}

    // Read and Write must cover the same property for each Prop, because Apply may write back
    // components it has just read.
    Vector3 Read(const Transform* tr) const {
        switch (prop) {
            case Prop::Position: return tr->position();
            case Prop::LocalPosition: return tr->localPosition();
            default: return tr->localScale();
        }
    }
    void Write(Transform* tr, Vector3 v) const {
        switch (prop) {
            case Prop::Position: tr->position(v); break;
            case Prop::LocalPosition: tr->localPosition(v); break;
            default: tr->localScale(v); break;
        }
    }
    bool Startup(Slot& s) override {
        Transform* tr = t.get();
        // A transform that no longer exists makes Startup report failure before anything is read
        // from it.
        if (!tr) return false;
        start = Read(tr);
        if (axis >= 0) {
            Vector3 full = start;
            // The other components are copied from the start, so their change is zero. From (1, 2,
            // 3), a relative 5 on axis 1 gives end (1, 7, 3) and a distance of 5.
            full[axis] = s.relative ? start[axis] + end[axis] : end[axis];
            end = full;
        } else if (s.relative) {
            end = start + end;
        }
        change = end - start;
        return true;
    }
    bool Apply(Slot& s, double offset, float e) override {
        Transform* tr = t.get();
        if (!tr) return false;
        // Takes the stored end at the finish of an unshifted run, so the transform lands exactly
        // on it.
        Vector3 v = offset == 0.0 && e == 1.0f ? end : start + change * static_cast<float>(offset + e);
        if (s.h->snapping) v = Snap(v);
        // Only the tweened axis is replaced in the transform's present value. Tweens on x and y
        // can therefore run together without undoing each other, and snapping leaves the other
        // axes alone.
        if (axis >= 0) {
            Vector3 cur = Read(tr);
            cur[axis] = v[axis];
            v = cur;
        }
        Write(tr, v);
        return true;
    }
    float Distance() const override { return change.magnitude(); }
};

Tween MakeTransform(Transform* tr, Prop prop, int axis, Vector3 end, float duration, bool snapping) {
    // A null transform gives an empty Tween before a slot is taken, so nothing is left to release.
    if (!tr) return {};
    Manager& m = Manager::Get();
    uint32_t id = 0;
    Slot& s = NewTransformSlot(m, tr, duration, snapping, id);
    m.Construct<TransformPlugin>(s, tr, prop, axis, end);
    return m.Handle(id);
}

// Carries a single-axis goal in vector form; TransformPlugin::Startup reads only the chosen
// component.
Vector3 AxisVector(int axis, float v) {
    Vector3 r;
    r[axis] = v;
    return r;
}

// ---- rotations ----

// The rotation q applied k times (k may be fractional), about its own axis.
Quaternion Power(Quaternion q, double k) {
    // q and -q are the same rotation; a non-negative w picks the form that turns by at most 180
    // degrees.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    // Rounding can push w slightly above 1, where acos has no result.
    float w = q.w > 1.0f ? 1.0f : q.w;
    float half = std::acos(w);
    float s = std::sin(half);
    // A rotation this small has no usable axis, and dividing by s would blow up the error.
    if (s < 1e-6f) return Quaternion::identity();
    Vector3 axis(q.x / s, q.y / s, q.z / s);
    // The half angle is doubled, then scaled by k: a 90 degree turn with k = 2.5 becomes 225
    // degrees.
    return Quaternion::AngleAxis(static_cast<float>(2.0 * half * Mathf::Rad2Deg * k), axis);
}

// Tells Startup where the goal is: angles in endEuler, a rotation in qGiven, or a world point that
// is also kept in endEuler.
enum class RotSource : uint8_t { Euler, Quat, LookAt };

// Rotates a transform either between two orientations or by adding up angles. Startup reduces each
// goal to qEnd for Fast mode or to changeEuler for the other modes, and Apply reads only the one
// that fits the mode.
struct RotationPlugin final : Plugin {
    Ref<Transform> t;
    bool local;
    RotateMode mode;
    RotSource source;
    AxisConstraint constraint = AxisConstraint::None;
    Vector3 endEuler, startEuler, changeEuler, up;
    Quaternion qStart, qEnd, qGiven;

    RotationPlugin(Transform* tr, bool isLocal, RotateMode m, RotSource src)
        : t(tr), local(isLocal), mode(m), source(src) {}

    bool Startup(Slot& s) override {
        Transform* tr = t.get();
        if (!tr) return false;
        qStart = local ? tr->localRotation() : tr->rotation();
        startEuler = qStart.eulerAngles();
        switch (source) {
            case RotSource::LookAt: {
                // The goal is a single orientation, so the tween runs between two quaternions
                // whatever mode was passed.
                mode = RotateMode::Fast;
                Vector3 dir = endEuler - tr->position();
                // A target at the transform's own position gives no direction, so the present
                // rotation is kept.
                Quaternion q = dir.sqrMagnitude() < 1e-12f ? qStart : Quaternion::LookRotation(dir, up);
                if (constraint != AxisConstraint::None) {
                    Vector3 e = q.eulerAngles();
                    const AxisConstraint axes[3] = {AxisConstraint::X, AxisConstraint::Y, AxisConstraint::Z};
                    // Axes outside the constraint get their starting angle back. With only Y
                    // allowed, the object turns about y and keeps its x and z angles.
                    for (int a = 0; a < 3; ++a)
                        if (!HasAxis(constraint, axes[a])) e[a] = startEuler[a];
                    q = Quaternion::Euler(e);
                }
                qEnd = q;
                break;
            }
            case RotSource::Quat:
                mode = RotateMode::Fast;
                // A relative rotation is multiplied on the right, so it is applied in the frame of
                // the starting rotation. Normalising keeps a goal of slightly wrong length from
                // distorting the result.
                qEnd = s.relative ? (qStart * qGiven).normalized() : qGiven.normalized();
                break;
            case RotSource::Euler:
                switch (mode) {
                    case RotateMode::Fast:
                        // Angles become an orientation here, so full turns are lost: from 0, a
                        // goal of 360 is no movement.
                        qEnd = Quaternion::Euler(s.relative ? startEuler + endEuler : endEuler);
                        break;
                    case RotateMode::FastBeyond360:
                        // The difference stays in degrees and is not reduced: from 10 to 730 is a
                        // change of 720, two full turns.
                        changeEuler = (s.relative ? startEuler + endEuler : endEuler) - startEuler;
                        break;
                    // In the axis-adding modes the given angles are themselves the amount to turn,
                    // whether or not the tween is relative.
                    default: changeEuler = endEuler; break;
                }
                break;
        }
        return true;
    }
    bool Apply(Slot&, double offset, float e) override {
        Transform* tr = t.get();
        if (!tr) return false;
        const float f = static_cast<float>(offset + e);
        Quaternion q;
        switch (mode) {
            case RotateMode::Fast:
                // The finish uses qEnd itself and avoids interpolation error.
                if (offset == 0.0 && e == 1.0f) {
                    q = qEnd;
                } else {
                    q = Quaternion::SlerpUnclamped(qStart, qEnd, e);
                    // Whole ranges already covered are added as a power of the start-to-end
                    // rotation. For a 90 degree turn, offset 2 and e 0.5 give 180 + 45 = 225
                    // degrees.
                    if (offset != 0.0) q = Power(qEnd * Quaternion::Inverse(qStart), offset) * q;
                }
                break;
            case RotateMode::FastBeyond360: q = Quaternion::Euler(startEuler + changeEuler * f); break;
            // The added turn stands left of qStart, so it is about the outer axes; the next case
            // puts it on the right, about the object's own starting axes.
            case RotateMode::WorldAxisAdd: q = Quaternion::Euler(changeEuler * f) * qStart; break;
            case RotateMode::LocalAxisAdd: q = qStart * Quaternion::Euler(changeEuler * f); break;
        }
        if (local)
            tr->localRotation(q);
        else
            tr->rotation(q);
        return true;
    }
    // Both branches are in degrees: the angle between two orientations, or the length of the angle
    // change, which can exceed 360.
    float Distance() const override {
        return mode == RotateMode::Fast ? Quaternion::Angle(qStart, qEnd) : changeEuler.magnitude();
    }
};

// Hands the new plugin back through out so the caller can fill in the goal. With a null transform
// out is left untouched, so callers set it to null first and test it.
Tween MakeRotation(Transform* tr, bool local, RotateMode mode, RotSource source, float duration,
                   RotationPlugin** out) {
    if (!tr) return {};
    Manager& m = Manager::Get();
    uint32_t id = 0;
    Slot& s = NewTransformSlot(m, tr, duration, false, id);
    *out = m.Construct<RotationPlugin>(s, tr, local, mode, source);
    return m.Handle(id);
}

// ---- jumps ----

struct JumpPlugin final : Plugin {
    Ref<Transform> t;
    bool local;
    float power;
    int jumps;
    Vector3 start, end, change;

    // Fewer than one jump counts as one, so the curve in Apply has at least one arc.
    JumpPlugin(Transform* tr, bool isLocal, Vector3 to, float p, int n)
        : t(tr), local(isLocal), power(p), jumps(n < 1 ? 1 : n), end(to) {}

    bool Startup(Slot& s) override {
        Transform* tr = t.get();
        if (!tr) return false;
        start = local ? tr->localPosition() : tr->position();
        // Made absolute from the position read just above, so a relative jump is measured from
        // where it starts.
        if (s.relative) end = start + end;
        change = end - start;
        return true;
    }
    bool Apply(Slot& s, double offset, float e) override {
        Transform* tr = t.get();
        if (!tr) return false;
        Vector3 v;
        if (offset == 0.0 && e == 1.0f) {
            v = end;  // lands exactly
        } else {
            // The base travels in a straight line and the arc is added to y afterwards.
            v = start + change * static_cast<float>(offset + e);
            // One parabola per jump, zero at each landing and jumpPower high in between.
            float u = e * static_cast<float>(jumps);
            // With 2 jumps, e = 0.25 gives frac 0.5 and the full height, and e = 0.5 gives frac 0,
            // a landing. The height depends on e alone, so a later range repeats the same arcs
            // from a shifted base.
            float frac = u - std::floor(u);
            v.y += power * 4.0f * frac * (1.0f - frac);
        }
        if (s.h->snapping) v = Snap(v);
        if (local)
            tr->localPosition(v);
        else
            tr->position(v);
        return true;
    }
    // Straight distance from start to end; the arcs are not counted.
    float Distance() const override { return change.magnitude(); }
};

Tween MakeJump(Transform* tr, bool local, Vector3 end, float power, int jumps, float duration, bool snapping) {
    // Returns an empty Tween without taking a slot when there is no transform.
    if (!tr) return {};
    Manager& m = Manager::Get();
    uint32_t id = 0;
    Slot& s = NewTransformSlot(m, tr, duration, snapping, id);
    m.Construct<JumpPlugin>(s, tr, local, end, power, jumps);
    return m.Handle(id);
}

}  // namespace

// ---- paths ----

namespace tw::detail {

// Moves a transform along a curve at an even rate of distance. Startup assembles the points and
// builds the curve; Apply then places the object, optionally turns it and reports the waypoints it
// has passed. The curve is acquired from the Manager in the constructor and released in the
// destructor.
struct PathPlugin final : Plugin {
    Ref<Transform> t;
    bool local;
    PathType type;
    PathMode mode;
    int resolution;
    // Read by Startup when the points are assembled, so it has to be set before that.
    bool closed = false;
    bool lookAt = false;
    bool hasForward = false;
    bool hasUp = false;
    AxisConstraint lockPosition = AxisConstraint::None;
    AxisConstraint lockRotation = AxisConstraint::None;
    float lookAhead = 0.0f;
    // Distance at the last update. A negative value means none yet, so the waypoint at distance 0
    // still counts as passed on the first update.
    float lastDistance = -1.0f;
    Vector3 forward, up;
    Color color;
    uint32_t pathIndex = 0;
    PathCurve* curve = nullptr;

    PathPlugin(Transform* tr, bool isLocal, const std::vector<Vector3>& waypoints, PathType pt, PathMode pm, int res,
               Color c)
        : t(tr), local(isLocal), type(pt), mode(pm), resolution(res), color(c) {
        curve = Manager::Get().AcquirePath(pathIndex);
        // The waypoints are copied, so the caller's vector may go away before the tween starts.
        curve->given.assign(waypoints.begin(), waypoints.end());
    }
    // Pairs with AcquirePath in the constructor; curve must not be used after this.
    ~PathPlugin() override { Manager::Get().ReleasePath(pathIndex); }

    bool Startup(Slot&) override {
        Transform* tr = t.get();
        if (!tr) return false;
        const Vector3 from = local ? tr->localPosition() : tr->position();
        // The path begins where the transform is at start-up, so points is rebuilt from the given
        // waypoints and not simply extended.
        curve->points.clear();
        curve->points.push_back(from);
        // A first waypoint equal to the present position is skipped, since it would add a segment
        // of zero length.
        for (size_t i = 0; i < curve->given.size(); ++i)
            if (i > 0 || curve->given[i] != from) curve->points.push_back(curve->given[i]);
        // Closing repeats the starting point at the end; Evaluate relies on that duplicate to wrap
        // its neighbours.
        if (closed && curve->points.size() > 1) curve->points.push_back(from);
        curve->Build(type, closed, resolution);
        lastDistance = -1.0f;
        return true;
    }

    void Orient(Transform* tr, float distance) const {
        const float len = curve->length;
        if (len <= 0.0f) return;
        // Looks at least a thousandth of the length ahead, so a look-ahead of 0 still yields two
        // distinct distances.
        const float ahead = std::max(lookAhead * len, len * 1e-3f);
        Vector3 a, b;
        if (distance + ahead <= len) {
            a = curve->PointAtDistance(distance);
            b = curve->PointAtDistance(distance + ahead);
        } else {
            // Near the end the window stops at the last full stretch. With length 10 and ahead 1,
            // distance 9.5 uses the points at 9 and 10, so the direction doesn't collapse.
            a = curve->PointAtDistance(len - ahead);
            b = curve->PointAtDistance(len);
        }
        Vector3 dir = b - a;
        // Coinciding points give no direction; the rotation is left as it was.
        if (dir.sqrMagnitude() < 1e-12f) return;
        const Vector3 current = local ? tr->localEulerAngles() : tr->eulerAngles();
        Quaternion q;
        if (mode == PathMode::Full3D) {
            const Vector3 u = hasUp ? up : Vector3::up();
            q = Quaternion::LookRotation(dir, u);
            // Undoes the turn that leads to the chosen forward direction, so that direction and
            // not the default one points along the path.
            if (hasForward) q = q * Quaternion::Inverse(Quaternion::LookRotation(forward, Vector3::up()));
            // Locked axes take back the angle the transform has now, not the one it had at the
            // start.
            if (lockRotation != AxisConstraint::None) {
                Vector3 e = q.eulerAngles();
                if (HasAxis(lockRotation, AxisConstraint::X)) e.x = current.x;
                if (HasAxis(lockRotation, AxisConstraint::Y)) e.y = current.y;
                if (HasAxis(lockRotation, AxisConstraint::Z)) e.z = current.z;
                q = Quaternion::Euler(e);
            }
        } else {
            // The 2D modes change only the z angle, so locking Z leaves nothing to do.
            if (HasAxis(lockRotation, AxisConstraint::Z)) return;
            // A side-scroller points its x axis along the path, so moving straight up gives 90
            // degrees. The other mode points its y axis: straight up gives 0, moving right gives
            // -90.
            float angle = mode == PathMode::Sidescroller2D ? std::atan2(dir.y, dir.x) : std::atan2(-dir.x, dir.y);
            q = Quaternion::Euler(current.x, current.y, angle * Mathf::Rad2Deg);
        }
        if (local)
            tr->localRotation(q);
        else
            tr->rotation(q);
    }

    bool Apply(Slot& s, double offset, float e) override {
        Transform* tr = t.get();
        if (!tr) return false;
        const float len = curve->length;
        // The distance is held to the path, so eases that overshoot stop at its ends and don't run
        // past them.
        float distance = e >= 1.0f ? len : (e <= 0.0f ? 0.0f : e * len);
        Vector3 p = curve->PointAtDistance(distance);
        // Each whole range already covered shifts the path by the step from its first to its last
        // point. On a closed path these coincide and the shift is zero.
        if (offset != 0.0 && !curve->points.empty())
            p += (curve->points.back() - curve->points.front()) * static_cast<float>(offset);
        // Locked axes take the transform's present value, so something else may move them during
        // the tween.
        if (lockPosition != AxisConstraint::None) {
            Vector3 cur = local ? tr->localPosition() : tr->position();
            if (HasAxis(lockPosition, AxisConstraint::X)) p.x = cur.x;
            if (HasAxis(lockPosition, AxisConstraint::Y)) p.y = cur.y;
            if (HasAxis(lockPosition, AxisConstraint::Z)) p.z = cur.z;
        }
        if (s.h->snapping) p = Snap(p);
        if (local)
            tr->localPosition(p);
        else
            tr->position(p);
        if (lookAt && mode != PathMode::Ignore) Orient(tr, distance);

        // Waypoints passed since the last update, in the order they were passed.
        const float from = lastDistance;
        // Stored before the callbacks below, so the early returns leave it up to date.
        lastDistance = distance;
        const auto& wd = curve->waypointDistance;
        const int n = static_cast<int>(wd.size());
        Manager& m = Manager::Get();
        // A waypoint exactly at the new distance counts and one at the old distance doesn't, so
        // landing on it and moving on reports it once. With waypoints at 0, 5 and 10, going from 4
        // to 10 reports 1, then 2.
        if (distance >= from) {
            for (int i = 0; i < n; ++i)
                if (wd[i] > from && wd[i] <= distance)
                    if (!m.FireWaypoint(s, i)) return true;
        } else {
            // Moving backwards walks the list from the end: from 10 to 5 reports only waypoint 1.
            // When FireWaypoint returns false, the method leaves at once and doesn't touch the
            // plugin again.
            for (int i = n; i-- > 0;)
                if (wd[i] >= distance && wd[i] < from)
                    if (!m.FireWaypoint(s, i)) return true;
        }
        return true;
    }
    float Distance() const override { return curve->length; }
    // Forgets the progress, so the next pass reports waypoints from the first one again.
    void Rewind() override { lastDistance = -1.0f; }
};

namespace {
// Finds the path plugin behind a handle, or null when the handle doesn't resolve, isn't a tweener
// or holds another plugin. The path methods of Tween use this to do nothing or return a default on
// other tweens.
PathPlugin* PathOf(const Tween& t) {
    Slot* s = Manager::Get().Resolve(t);
    if (!s || s->h->kind != Kind::Tweener || !s->hasPlugin) return nullptr;
    return dynamic_cast<PathPlugin*>(s->plugin());
}
}  // namespace

}  // namespace tw::detail

namespace {

Tween MakePath(Transform* tr, bool local, const std::vector<Vector3>& waypoints, float duration, PathType type,
               PathMode mode, int resolution, std::optional<Color> color) {
    // The check comes before the plugin exists, so no curve is acquired for a null transform.
    if (!tr) return {};
    Manager& m = Manager::Get();
    uint32_t id = 0;
    Slot& s = NewTransformSlot(m, tr, duration, false, id);
    m.Construct<tw::detail::PathPlugin>(s, tr, local, waypoints, type, mode, resolution,
                                        color.value_or(Color::white()));
    return m.Handle(id);
}

}  // namespace

Tween& Tween::SetOptions(bool closePath, AxisConstraint lockPosition, AxisConstraint lockRotation) {
    if (auto* p = tw::detail::PathOf(*this)) {
        // Closing changes the points and the distance table built at start-up, so it is accepted
        // only before then. The locks are read on every Apply and may change at any time.
        if (!IsStarted()) p->closed = closePath;
        p->lockPosition = lockPosition;
        p->lockRotation = lockRotation;
    }
    return *this;
}

Tween& Tween::SetLookAt(float lookAhead, std::optional<Vector3> forwardDirection, std::optional<Vector3> up) {
    if (auto* p = tw::detail::PathOf(*this)) {
        p->lookAt = true;
        // The look-ahead is a fraction of the path length, held to 0 to 1: on a path of length 20,
        // 0.1 looks 2 units ahead.
        p->lookAhead = lookAhead < 0.0f ? 0.0f : (lookAhead > 1.0f ? 1.0f : lookAhead);
        // Omitting a direction clears one given by an earlier call, since the flag is set both
        // ways.
        p->hasForward = forwardDirection.has_value();
        if (forwardDirection) p->forward = *forwardDirection;
        p->hasUp = up.has_value();
        if (up) p->up = *up;
    }
    return *this;
}

Color Tween::PathColor() const {
    auto* p = tw::detail::PathOf(*this);
    return p ? p->color : Color::white();
}

// Measured along the curve and not between waypoints; 0 for a tween that isn't a path.
float Tween::PathLength() const {
    auto* p = tw::detail::PathOf(*this);
    return p ? p->curve->length : 0.0f;
}

Vector3 Tween::PathPointAt(float percent) const {
    auto* p = tw::detail::PathOf(*this);
    if (!p) return Vector3::zero();
    // Without assembled points the best answer is where the transform stands, in the same space
    // the path would use.
    if (p->curve->points.empty()) {
        Transform* tr = p->t.get();
        return tr ? (p->local ? tr->localPosition() : tr->position()) : Vector3::zero();
    }
    percent = percent < 0.0f ? 0.0f : (percent > 1.0f ? 1.0f : percent);
    // The percentage is of distance, not of waypoints: 0.5 on a path of length 8 is the point 4
    // units along.
    return p->curve->PointAtDistance(percent * p->curve->length);
}

namespace tw {

namespace detail {
// These overloads are the entry points to MakeValue, whose template is private to this source
// file. A further value type needs its own overload here as well as Snap and Magnitude.
Tween NewValue(SmallFunction<int()> g, SmallFunction<void(int)> s, int from, int to, float d) {
    return MakeValue<int>(std::move(g), std::move(s), from, to, d);
}
// The float overload takes the MakeValue branch that fills the Hot record.
Tween NewValue(SmallFunction<float()> g, SmallFunction<void(float)> s, float from, float to, float d) {
    return MakeValue<float>(std::move(g), std::move(s), from, to, d);
}
Tween NewValue(SmallFunction<Vector2()> g, SmallFunction<void(Vector2)> s, Vector2 from, Vector2 to, float d) {
    return MakeValue<Vector2>(std::move(g), std::move(s), from, to, d);
}
Tween NewValue(SmallFunction<Vector3()> g, SmallFunction<void(Vector3)> s, Vector3 from, Vector3 to, float d) {
    return MakeValue<Vector3>(std::move(g), std::move(s), from, to, d);
}
Tween NewValue(SmallFunction<Vector4()> g, SmallFunction<void(Vector4)> s, Vector4 from, Vector4 to, float d) {
    return MakeValue<Vector4>(std::move(g), std::move(s), from, to, d);
}
Tween NewValue(SmallFunction<Color()> g, SmallFunction<void(Color)> s, Color from, Color to, float d) {
    return MakeValue<Color>(std::move(g), std::move(s), from, to, d);
}
}  // namespace detail

// Axis -1 tweens the whole vector, so each update overwrites all three coordinates.
Tween DOMove(Transform* t, Vector3 v, float d, bool snap) { return MakeTransform(t, Prop::Position, -1, v, d, snap); }
// The single-axis forms write back the other two coordinates as they find them, so DOMoveX and
// DOMoveY can run on one transform together.
Tween DOMoveX(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::Position, 0, AxisVector(0, v), d, snap);
}
Tween DOMoveY(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::Position, 1, AxisVector(1, v), d, snap);
}
Tween DOMoveZ(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::Position, 2, AxisVector(2, v), d, snap);
}
// The local forms read and write the position relative to the parent.
Tween DOLocalMove(Transform* t, Vector3 v, float d, bool snap) {
    return MakeTransform(t, Prop::LocalPosition, -1, v, d, snap);
}
Tween DOLocalMoveX(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::LocalPosition, 0, AxisVector(0, v), d, snap);
}
Tween DOLocalMoveY(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::LocalPosition, 1, AxisVector(1, v), d, snap);
}
Tween DOLocalMoveZ(Transform* t, float v, float d, bool snap) {
    return MakeTransform(t, Prop::LocalPosition, 2, AxisVector(2, v), d, snap);
}
Tween DOScale(Transform* t, Vector3 v, float d) { return MakeTransform(t, Prop::LocalScale, -1, v, d, false); }
// One number scales all three axes to the same value, not in proportion to their present scale.
Tween DOScale(Transform* t, float v, float d) {
    return MakeTransform(t, Prop::LocalScale, -1, Vector3(v, v, v), d, false);
}
Tween DOScaleX(Transform* t, float v, float d) {
    return MakeTransform(t, Prop::LocalScale, 0, AxisVector(0, v), d, false);
}
Tween DOScaleY(Transform* t, float v, float d) {
    return MakeTransform(t, Prop::LocalScale, 1, AxisVector(1, v), d, false);
}
Tween DOScaleZ(Transform* t, float v, float d) {
    return MakeTransform(t, Prop::LocalScale, 2, AxisVector(2, v), d, false);
}

Tween DORotate(Transform* t, Vector3 v, float d, RotateMode mode) {
    RotationPlugin* p = nullptr;
    Tween tw = MakeRotation(t, false, mode, RotSource::Euler, d, &p);
    // The goal is filled in after construction, in time for Startup to read it; p is still null
    // when the transform was null.
    if (p) p->endEuler = v;
    return tw;
}
Tween DOLocalRotate(Transform* t, Vector3 v, float d, RotateMode mode) {
    RotationPlugin* p = nullptr;
    // The true flag makes the plugin read and write the local rotation; the angles mean the same
    // as in DORotate.
    Tween tw = MakeRotation(t, true, mode, RotSource::Euler, d, &p);
    if (p) p->endEuler = v;
    return tw;
}
Tween DORotateQuaternion(Transform* t, Quaternion q, float d) {
    RotationPlugin* p = nullptr;
    Tween tw = MakeRotation(t, false, RotateMode::Fast, RotSource::Quat, d, &p);
    // Kept as given; Startup normalises it and, for a relative tween, combines it with the
    // starting rotation.
    if (p) p->qGiven = q;
    return tw;
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion q, float d) {
    RotationPlugin* p = nullptr;
    Tween tw = MakeRotation(t, true, RotateMode::Fast, RotSource::Quat, d, &p);
    if (p) p->qGiven = q;
    return tw;
}
Tween DOLookAt(Transform* t, Vector3 towards, float d, AxisConstraint axisConstraint, Vector3 up) {
    RotationPlugin* p = nullptr;
    Tween tw = MakeRotation(t, false, RotateMode::Fast, RotSource::LookAt, d, &p);
    if (p) {
        // endEuler carries a world point here, not angles. Startup turns it into a direction once,
        // from where the transform then stands, so later movement of either is not followed.
        p->endEuler = towards;
        p->constraint = axisConstraint;
        p->up = up;
    }
    return tw;
}

// The end is a world position, and power is the height of each arc above the straight line.
Tween DOJump(Transform* t, Vector3 end, float power, int jumps, float d, bool snap) {
    return MakeJump(t, false, end, power, jumps, d, snap);
}
// Here the end and the arc's upward direction are in the parent's space.
Tween DOLocalJump(Transform* t, Vector3 end, float power, int jumps, float d, bool snap) {
    return MakeJump(t, true, end, power, jumps, d, snap);
}

TweenPair DOMoveAndRotate(Transform* t, Vector3 position, Vector3 euler, float d, RotateMode mode) {
    // Two separate tweens, created move first; each has its own handle, and both are empty for a
    // null transform.
    return {DOMove(t, position, d), DORotate(t, euler, d, mode)};
}
TweenPair DOLocalMoveAndRotate(Transform* t, Vector3 position, Vector3 euler, float d, RotateMode mode) {
    return {DOLocalMove(t, position, d), DOLocalRotate(t, euler, d, mode)};
}

Tween DOPath(Transform* t, const std::vector<Vector3>& waypoints, float d, PathType type, PathMode mode,
             int resolution, std::optional<Color> color) {
    // Waypoints are world positions and the path starts from the transform's world position.
    return MakePath(t, false, waypoints, d, type, mode, resolution, color);
}
Tween DOLocalPath(Transform* t, const std::vector<Vector3>& waypoints, float d, PathType type, PathMode mode,
                  int resolution, std::optional<Color> color) {
    // Waypoints are in the parent's space, so the path moves along with the parent.
    return MakePath(t, true, waypoints, d, type, mode, resolution, color);
}

}  // namespace tw
}  // namespace engine
