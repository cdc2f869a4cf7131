/*
 * Keeps a tree of local poses and derives world poses from it on demand. World-space setters
 * convert their target through the parent and store a local value; a changed value marks the
 * cached world poses of the subtree stale, and the next query rebuilds them from the parent's. The
 * same change puts a watched transform on the lists of its channels, which modules collect with
 * Take. Reparenting also keeps the world's root list and the active state of the moved subtree in
 * step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Copies the local pose alone: the copy starts without parent, children or watch bits, and with
// its world pose marked stale.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// The visitor gets the fields by reference and so bypasses the comparison in Store; the change is
// therefore noted even if it only read them.
void Transform::VisitFields(FieldVisitor& v) {
    v("localPosition", localPosition_);
    v("localRotation", localRotation_);
    v("localScale", localScale_);
    Changed();  // a visitor may have written them
}

namespace {
// One list per channel; bit i of open marks channel i as taken.
struct ChangeLists {
    std::vector<TransformChanges::Entry> lists[8];
    uint8_t open = 0;
};
ChangeLists& Lists() {
    static ChangeLists* l = new ChangeLists();  // never destroyed: transforms may outlive static destruction
    return *l;
}
}  // namespace

// Changed passes only the bits not yet in listed_, which keeps a transform to one entry per list
// until Take. For example channels 0b101 adds an entry to lists 0 and 2.
void Transform::List(uint8_t channels) {
    listed_ |= channels;
    for (int i = 0; i < 8; ++i)
        if (channels & (1u << i)) Lists().lists[i].push_back({this, RefBase(this)});
}

int TransformChanges::OpenChannel() {
    ChangeLists& l = Lists();
    for (int i = 0; i < 8; ++i)
        if (!(l.open & (1u << i))) {
            l.open |= static_cast<uint8_t>(1u << i);
            return i;
        }
    return -1;
}

// Switching a watch off stops new entries; one already in the channel's list stays there until the
// next Take.
void TransformChanges::Watch(Transform& t, int channel, bool on) {
    if (channel < 0 || channel > 7) return;
    const auto bit = static_cast<uint8_t>(1u << channel);
    t.watched_ = on ? t.watched_ | bit : t.watched_ & ~bit;
}

void TransformChanges::Take(int channel, std::vector<Entry>& out) {
    out.clear();
    if (channel < 0 || channel > 7) return;
    // The swap also leaves the cleared buffer of out with the channel, so a caller passing the
    // same vector each time reuses its memory.
    std::swap(out, Lists().lists[channel]);
    const auto bit = static_cast<uint8_t>(1u << channel);
    // Clearing the bit lets the next change list the transform again. The handle is tested because
    // the transform may be gone by now.
    for (const Entry& e : out)
        if (Object* o = e.handle.getObject()) static_cast<Transform*>(o)->listed_ &= static_cast<uint8_t>(~bit);
}

// Skipping a child that is already stale relies on its whole subtree being stale too. RefreshWorld
// keeps that true by refreshing the parent before it marks itself fresh.
void Transform::InvalidateWorld() {
    worldDirty_ = true;
    for (Transform* c : children_)
        if (!c->worldDirty_) c->InvalidateWorld();
}

// Carries the three scaled local axes through the parent's linear map one by one, so shear from a
// turned child under an unevenly scaled parent survives in linear, which rotation and scale alone
// cannot express. With a parent at (10, 0, 0), unrotated and scaled by 2, a child at local (1, 0,
// 0) lands at 10 + 2 * 1 = 12 on x.
const WorldPose& Transform::RefreshWorld() const {
    const Vector3 ls = localScale_;
    const Quaternion lr = localRotation_;
    const Vector3 c0 = lr * Vector3(ls.x, 0, 0), c1 = lr * Vector3(0, ls.y, 0), c2 = lr * Vector3(0, 0, ls.z);
    if (!parent_) {
        world_.position = localPosition_;
        world_.rotation = lr;
        world_.scale = ls;
        world_.linear[0] = c0;
        world_.linear[1] = c1;
        world_.linear[2] = c2;
    } else {
        const WorldPose& p = parent_->worldPose();
        world_.position = p.TransformPoint(localPosition_);
        world_.rotation = (p.rotation * lr).normalized();
        world_.scale = Vector3::Scale(p.scale, ls);
        world_.linear[0] = p.TransformVector(c0);
        world_.linear[1] = p.TransformVector(c1);
        world_.linear[2] = p.TransformVector(c2);
    }
    worldDirty_ = false;
    return world_;
}

void Transform::position(Vector3 p) { localPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// World rotation is parent * local, so the local one is the parent's inverse times q.
void Transform::rotation(Quaternion q) {
    Store(localRotation_, parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized());
}

// Multiplies the scales per axis and ignores rotations between levels: 2 on x under a parent with
// 3 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const WorldPose& w = worldPose();
    Matrix4x4 m;
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = w.linear[c].x;
        m.m[1][c] = w.linear[c].y;
        m.m[2][c] = w.linear[c].z;
    }
    m.m[0][3] = w.position.x;
    m.m[1][3] = w.position.y;
    m.m[2][3] = w.position.z;
    return m;
}

// Recurses to the root first, then undoes translation, rotation and scale level by level on the
// way back. For a parentless transform at x = 10 with scale 2, world x 12 gives (12 - 10) / 2 = 1.
// An axis with zero scale has no inverse and answers 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}


// As for points, but without the translation, since a vector has no position.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::LookAt(Vector3 p, Vector3 up) {
    Vector3 d = p - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // is.
    if (d.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(d, up));
}

void Transform::LookAt(const Transform* target, Vector3 up) {
    if (target) LookAt(target->position(), up);
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    position(point + q * (position() - point));
    rotation(q * rotation());
}

// TransformDirection applies rotation but no scale, so a move in Self space covers the length of v
// whatever the scale.
void Transform::Translate(Vector3 v, Space space) {
    if (space == Space::Self)
        position(position() + TransformDirection(v));
    else
        position(position() + v);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // A cycle would make every walk up the parents, such as root(), run forever.
    if (p && (p == this || p->IsChildOf(this))) {
        Debug::LogError("Cannot make a transform a child of itself or of its own descendant");
        return;
    }
    GameObject* go = gameObject();
    bool inWorld = go && go->inWorld();
    // The old active state and the world pose must be read before parent_ changes, as both depend
    // on the ancestors.
    bool wasActive = inWorld && go->activeInHierarchy();
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    // A transform in the world sits either in its parent's children or in the world's root list,
    // so leaving one and joining the other go together.
    if (parent_)
        std::erase(parent_->children_, this);
    else if (inWorld)
        World::RootRemoved(go);
    parent_ = p;
    ++hierarchyVersion_;
    Changed();
    if (go && go->activeCache_ >= 0) go->ForgetActive();
    if (p)
        p->children_.push_back(this);
    else if (inWorld)
        World::RootAdded(go);
    if (worldPositionStays) {
        // These setters convert through the new parent, so they must follow the link change. Scale
        // is divided per axis: a world scale of 6 under a parent of 3 becomes 2, and a zero parent
        // axis gives 0.
        position(wp);
        rotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Activation comes last because it runs game callbacks, which should find the links and the
    // pose finished.
    if (!inWorld) return;
    bool nowActive = go->activeInHierarchy();
    if (!wasActive && nowActive)
        World::ActivateSubtree(go);
    else if (wasActive && !nowActive)
        World::DeactivateSubtree(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Each path part picks the first direct child of that name, without backtracking: "arm/hand" fails
// if the first "arm" has no "hand", even when a second one does.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A parentless transform is looked up among the world's roots; one that is not listed there
// answers 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootTs;
    if (parent_) {
        list = &parent_->children_;
    } else {
        for (GameObject* g : World::roots()) rootTs.push_back(g->transform());
        list = &rootTs;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    auto& v = parent_->children_;
    std::erase(v, this);
    // The clamp follows the erase, so index counts among the other siblings: of four children
    // three remain, and any index of 3 or more puts this one last.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    ++hierarchyVersion_;
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself here; a null p answers false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::DetachChildren() {
    // Works on a copy because SetParent erases each child from children_.
    std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
