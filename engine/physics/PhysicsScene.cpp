#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace detail {

namespace {

bool SameKey(const float* a, const float* b, int n) {
    uint32_t diff = 0;
    for (int i = 0; i < n; ++i) diff |= std::bit_cast<uint32_t>(a[i]) ^ std::bit_cast<uint32_t>(b[i]);
    return diff == 0;
}

// A collider's transform chain, from its own transform up to the root, held inline for the usual depths. Its
// transforms are watched: a change of any of them marks the collider for a rebuild.
class Chain {
public:
    size_t size() const { return size_; }
    const Transform* operator[](size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    void clear() {
        size_ = 0;
        more_.clear();
    }
    void push(const Transform* t) {
        if (size_ < kInline)
            inline_[size_] = t;
        else
            more_.push_back(t);
        ++size_;
    }

private:
    static constexpr size_t kInline = 6;
    const Transform* inline_[kInline] = {};
    std::vector<const Transform*> more_;
    size_t size_ = 0;
};

// Fields read at every refresh come first; the world shape is read only when something is tested.
struct State {
    Collider* owner = nullptr;
    uint32_t serial = 0;
    bool dirty = true;    // switched on, or a transform of its chain changed: rebuilt at the next refresh
    int32_t liveIndex = -1;  // place in Scene::live while active
    int32_t polledIndex = -1;  // place in Scene::polled while active, for shapes that depend on outside data
    bool active = false;  // live at the last refresh
    bool valid = false;   // shape and bounds match the chain and key below
    bool hasBody = false;
    // Broad phase: bodiless colliders live in grid cells, or in the oversize list when they span too many.
    bool inGrid = false, oversize = false;
    bool inBodyList = false;
    int keyLen = -1;
    uint64_t bodyEpoch = 0;
    float key[8] = {};
    Chain chain;
    Ref<Rigidbody> body;
    Bounds bounds;
    int cell0[3] = {}, cell1[3] = {};
    uint64_t stamp = 0;
    // Body colliders: where the shape's centre stood when contacts were last found, the start of its next sweep.
    bool hasSweptFrom = false;
    Vector3 sweptFrom;
    WorldShape shape;
};

template <class C>
struct Pair {
    uint64_t key;
    C* a;
    C* b;
    bool trigger;
    bool alive;
};

// The contacts of the last step, in a fixed order; forgetting a pair leaves a dead entry until the next step.
// Looked up by key through a sorted index; both keep their room from step to step.
template <class C>
struct PairSet {
    std::vector<Pair<C>> list;
    std::vector<std::pair<uint64_t, uint32_t>> index;  // (key, place in list), by key
    // The live pair of that key, or null.
    Pair<C>* Find(uint64_t k) {
        auto it = std::lower_bound(index.begin(), index.end(), std::pair<uint64_t, uint32_t>(k, 0));
        if (it == index.end() || it->first != k) return nullptr;
        Pair<C>* p = &list[it->second];
        return p->alive ? p : nullptr;
    }
    void Forget(const C* c) {
        for (auto& p : list)
            if (p.alive && (p.a == c || p.b == c)) p.alive = false;
    }
    // Takes next's pairs (each key once); next is left with the old ones' room.
    void Replace(std::vector<Pair<C>>& next) {
        list.swap(next);
        next.clear();
        index.clear();
        for (size_t i = 0; i < list.size(); ++i) index.emplace_back(list[i].key, static_cast<uint32_t>(i));
        std::sort(index.begin(), index.end());
    }
    void Clear() {
        list.clear();
        index.clear();
    }
};

uint64_t PairKey(uint32_t s1, uint32_t s2) {
    return s1 < s2 ? (uint64_t(s1) << 32) | s2 : (uint64_t(s2) << 32) | s1;
}

constexpr float kCellSize = 4.0f;
constexpr long kMaxStaticCells = 64;      // a bigger collider goes to the oversize list
constexpr long kMaxQueryCells = 4096;     // a bigger body scans the bodiless colliders instead
constexpr int kCoordLimit = (1 << 20) - 1;

int CellCoord(float v) {
    float c = std::floor(v / kCellSize);
    if (!(c == c)) return 0;
    return static_cast<int>(std::clamp(c, float(-kCoordLimit), float(kCoordLimit)));
}

uint64_t CellKey(int x, int y, int z) {
    auto part = [](int v) { return uint64_t(uint32_t(v + (1 << 20)) & 0x1FFFFF); };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

void CellRange(const Bounds& b, int lo[3], int hi[3]) {
    Vector3 mn = b.min(), mx = b.max();
    for (int i = 0; i < 3; ++i) {
        lo[i] = CellCoord(mn[i]);
        hi[i] = CellCoord(mx[i]);
    }
}

long CellCount(const int lo[3], const int hi[3]) {
    return long(hi[0] - lo[0] + 1) * long(hi[1] - lo[1] + 1) * long(hi[2] - lo[2] + 1);
}

enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct Contact {
    Collider* a;
    Collider* b;
    uint64_t key;
    bool trigger;
    // Touching at the end of the step; otherwise a trigger the body's motion crossed during the step.
    bool touching;
    // Within the step (0 its start, 1 its end): when the body's motion met the other side and left it again.
    float enterTime, exitTime;
    Vector3 point, normal;  // collisions: normal from b towards a
};

struct Event {
    EventType type;
    Ref<Collider> a, b;
    uint64_t key;
    Vector3 point, normal;
    // Reports are sorted by time within the step, then by rank: exits of ended contacts, then enters and stays,
    // then the exits of triggers crossed within the step (so each comes after its own enter).
    float time;
    int rank;
    bool crossed;  // of a trigger entered and left within this step
    uint32_t order = 0;  // place in the step's list before sorting, so the sort keeps the order of equals
};

struct Event2D {
    bool enter;
    Ref<Collider2D> a, b;
    uint64_t key;
};

struct Scene {
    std::vector<State> states;  // by collider slot
    std::vector<Rigidbody*> bodies;
    uint64_t bodyEpoch = 1;
    std::unordered_map<uint64_t, std::vector<Collider*>> cells;
    std::vector<Collider*> oversize;
    // Cells ever used since the grid was last empty (rays are clipped to them).
    int gridLo[3] = {0, 0, 0}, gridHi[3] = {-1, -1, -1};
    // Live colliders that belong to a body, as of the last refresh.
    std::vector<Collider*> bodyColliders;
    // The transforms of the colliders' chains, watched on a channel of their own, and who depends on each.
    struct Watch {
        RefBase handle;
        std::vector<Collider*> colliders;
    };
    std::unordered_map<const Transform*, Watch> watches;
    int channel = TransformChanges::OpenChannel();
    std::vector<TransformChanges::Entry> changed;
    // Slots of the states marked dirty since the last refresh (a slot may be listed twice, or be stale).
    std::vector<uint32_t> dirty;
    // The live colliders by slot. A shape field written through its setter marks its collider dirty, so only
    // the live colliders whose shape depends on outside data (meshes) are compared at every sync: those are
    // listed with the key their cached shape was built from.
    struct PolledKey {
        Collider* owner;
        int len;
        float key[8];
    };
    std::vector<uint32_t> live;
    std::vector<PolledKey> polled;
    uint64_t refreshedEpoch = 0;  // the body epoch of the last refresh of every live collider
    PairSet<Collider> pairs;
    // Triggers crossed within the step being reported: not touching at its end, but their reports stay valid
    // until either side is switched off.
    PairSet<Collider> crossed;
    std::vector<Collider2D*> colliders2D;
    std::vector<Rigidbody2D*> bodies2D;
    PairSet<Collider2D> pairs2D;
    uint32_t nextSerial = 1;
    uint64_t stamp = 0;
    bool simulating = false;
    bool syncing = false;
    uint32_t ignore[32] = {};
    // Scratch kept between steps to avoid allocations.
    std::vector<uint32_t> dynamic;
    std::vector<uint32_t> candidates;
    std::vector<Contact> contacts;
    std::vector<Event> events;
    std::vector<Pair<Collider>> nextPairs, crossedPairs;
    std::vector<char> seen;
    std::vector<Ref<Behaviour>> receivers;  // the behaviours a contact report goes to
    struct Item2D {
        Collider2D* c;
        uint32_t serial;
        Rigidbody2D* body;
        Rect r;
    };
    std::vector<Item2D> live2D;
    std::vector<Pair<Collider2D>> nextPairs2D;
    std::vector<Event2D> events2D, enters2D;
};

Scene& S() {
    static Scene* s = new Scene();  // never destroyed: colliders may outlive static destruction
    return *s;
}

State& StateOf(const Collider* c) { return S().states[PhysicsAccess::slot(const_cast<Collider&>(*c))]; }

void MarkDirty(uint32_t slot) {
    State& s = S().states[slot];
    if (s.dirty) return;
    s.dirty = true;
    S().dirty.push_back(slot);
}

void SetPolled(State& s, bool polled) {
    if ((s.polledIndex >= 0) == polled) return;
    auto& keys = S().polled;
    if (polled) {
        s.polledIndex = static_cast<int32_t>(keys.size());
        keys.push_back({s.owner, s.keyLen, {}});
        std::copy(s.key, s.key + 8, keys.back().key);
        return;
    }
    const auto at = static_cast<size_t>(s.polledIndex);
    keys[at] = keys.back();
    StateOf(keys[at].owner).polledIndex = static_cast<int32_t>(at);
    keys.pop_back();
    s.polledIndex = -1;
}

void SetLive(State& s, bool live) {
    SetPolled(s, live && PhysicsAccess::ShapeFromOutside(*s.owner));
    if ((s.liveIndex >= 0) == live) return;
    auto& list = S().live;
    if (live) {
        s.liveIndex = static_cast<int32_t>(list.size());
        list.push_back(PhysicsAccess::slot(*s.owner));
        return;
    }
    const auto at = static_cast<size_t>(s.liveIndex);
    list[at] = list.back();
    S().states[list[at]].liveIndex = static_cast<int32_t>(at);
    list.pop_back();
    s.liveIndex = -1;
}

void GridRemove(State& s) {
    Scene& sc = S();
    if (s.oversize) {
        std::erase(sc.oversize, s.owner);
        s.oversize = false;
    }
    if (!s.inGrid) return;
    for (int x = s.cell0[0]; x <= s.cell1[0]; ++x)
        for (int y = s.cell0[1]; y <= s.cell1[1]; ++y)
            for (int z = s.cell0[2]; z <= s.cell1[2]; ++z) {
                auto it = sc.cells.find(CellKey(x, y, z));
                if (it == sc.cells.end()) continue;
                std::erase(it->second, s.owner);
                if (it->second.empty()) sc.cells.erase(it);
            }
    s.inGrid = false;
    if (sc.cells.empty()) sc.gridLo[0] = 0, sc.gridHi[0] = -1;
}

void GridPlace(State& s) {
    int lo[3], hi[3];
    CellRange(s.bounds, lo, hi);
    if (s.inGrid && std::equal(lo, lo + 3, s.cell0) && std::equal(hi, hi + 3, s.cell1)) return;
    GridRemove(s);
    Scene& sc = S();
    if (CellCount(lo, hi) > kMaxStaticCells) {
        sc.oversize.push_back(s.owner);
        s.oversize = true;
        return;
    }
    bool first = sc.gridHi[0] < sc.gridLo[0];
    for (int i = 0; i < 3; ++i) {
        sc.gridLo[i] = first ? lo[i] : std::min(sc.gridLo[i], lo[i]);
        sc.gridHi[i] = first ? hi[i] : std::max(sc.gridHi[i], hi[i]);
    }
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z) sc.cells[CellKey(x, y, z)].push_back(s.owner);
    std::copy(lo, lo + 3, s.cell0);
    std::copy(hi, hi + 3, s.cell1);
    s.inGrid = true;
}

void ForgetContacts(const Collider* c) {
    S().pairs.Forget(c);
    S().crossed.Forget(c);
}

void SetInBodyList(State& s, bool in) {
    if (s.inBodyList == in) return;
    s.inBodyList = in;
    s.hasSweptFrom = false;
    if (in)
        S().bodyColliders.push_back(s.owner);
    else
        std::erase(S().bodyColliders, s.owner);
}

void Deactivate(State& s) {
    bool was = s.active;
    s.active = false;
    SetLive(s, false);
    s.valid = false;
    s.hasBody = false;
    SetInBodyList(s, false);
    GridRemove(s);
    s.hasSweptFrom = false;
    // Switched off or deactivated: its contacts are forgotten without exit, so coming back reports enter again.
    if (was) ForgetContacts(s.owner);
}

void WatchChain(Collider* c, const Chain& chain) {
    Scene& sc = S();
    for (size_t i = 0; i < chain.size(); ++i) {
        const Transform* t = chain[i];
        Scene::Watch& w = sc.watches[t];
        // New, or the address of a destroyed transform taken by another.
        if (w.handle.getObject() != t) {
            w.handle = RefBase(t);
            TransformChanges::Watch(const_cast<Transform&>(*t), sc.channel, true);
        }
        w.colliders.push_back(c);
    }
}

void UnwatchChain(const Collider* c, const Chain& chain) {
    Scene& sc = S();
    for (size_t i = 0; i < chain.size(); ++i) {
        auto it = sc.watches.find(chain[i]);
        if (it == sc.watches.end()) continue;
        auto& list = it->second.colliders;
        if (auto at = std::find(list.begin(), list.end(), c); at != list.end()) list.erase(at);
        if (!list.empty()) continue;
        if (Object* o = it->second.handle.getObject()) TransformChanges::Watch(*static_cast<Transform*>(o), sc.channel, false);
        sc.watches.erase(it);
    }
}

bool SameChain(const Chain& chain, const Transform* t) {
    for (size_t i = 0; i < chain.size(); ++i, t = t->parent())
        if (t != chain[i]) return false;
    return t == nullptr;
}

// Brings one collider's cached shape up to date: rebuilt when it was marked or its shape key changed.
void Refresh(size_t i) {
    Scene& sc = S();
    Collider* c = sc.states[i].owner;
    GameObject* go = c->gameObject();
    if (!go || !go->inWorld() || !c->enabled() || !go->activeInHierarchy()) {
        Deactivate(sc.states[i]);
        sc.states[i].dirty = false;
        return;
    }
    float key[8];
    int kn = PhysicsAccess::ShapeKey(*c, key);
    // A mesh source is foreign code; it may have added or removed colliders.
    if (i >= sc.states.size() || sc.states[i].owner != c) return;
    State& s = sc.states[i];
    bool rebuilt = false;
    if (s.dirty || !s.valid || kn != s.keyLen || !SameKey(key, s.key, kn)) {
        // Most rebuilds follow a move: the chain is the same and its watches stay.
        if (!SameChain(s.chain, go->transform())) {
            UnwatchChain(c, s.chain);
            s.chain.clear();
            for (const Transform* t = go->transform(); t; t = t->parent()) s.chain.push(t);
            WatchChain(c, s.chain);
        }
        PhysicsAccess::BuildShape(*c, go->transform()->worldPose(), s.shape);
        s.bounds = ShapeBounds(s.shape);
        std::copy(key, key + kn, s.key);
        s.keyLen = kn;
        if (s.polledIndex >= 0) {
            Scene::PolledKey& pk = sc.polled[static_cast<size_t>(s.polledIndex)];
            std::copy(s.key, s.key + 8, pk.key);
            pk.len = kn;
        }
        s.valid = true;
        rebuilt = true;
    }
    s.dirty = false;
    if (rebuilt || s.bodyEpoch != sc.bodyEpoch) {
        s.body = go->GetComponentInParent<Rigidbody>();
        s.bodyEpoch = sc.bodyEpoch;
        // A body's destruction moves the epoch on, so this stays true only while the body lives.
        s.hasBody = s.body.get() != nullptr;
    }
    s.active = true;
    SetLive(s, true);
    SetInBodyList(s, s.hasBody);
    if (s.hasBody)
        GridRemove(s);
    else if (rebuilt || (!s.inGrid && !s.oversize))
        GridPlace(s);
}

// Whether the shape key of the polled collider at place i of Scene::polled differs from the one its cached
// shape was built from.
bool KeyChanged(size_t i) {
    Scene& sc = S();
    Collider* c = sc.polled[i].owner;
    float key[8];
    int kn = PhysicsAccess::ShapeKey(*c, key);
    // A mesh source is foreign code; it may have added or removed colliders.
    if (i >= sc.polled.size() || sc.polled[i].owner != c) return false;
    const Scene::PolledKey& pk = sc.polled[i];
    return kn != pk.len || !SameKey(key, pk.key, kn);
}

// Brings the cached shapes up to date: those whose chain moved, that were switched on or whose shape fields
// were written (the dirty list), every live one when a body came or went, and the polled ones whose key
// changed. Switched off stays off until a notice marks it.
void Sync() {
    Scene& sc = S();
    if (sc.syncing) return;
    sc.syncing = true;
    TransformChanges::Take(sc.channel, sc.changed);
    for (const TransformChanges::Entry& e : sc.changed) {
        auto it = sc.watches.find(e.transform);
        if (it == sc.watches.end()) continue;
        for (Collider* c : it->second.colliders) MarkDirty(PhysicsAccess::slot(*c));
    }
    // A refresh may run foreign code (a mesh source) and change the lists: walk them by index or on a copy.
    for (size_t i = 0; i < sc.polled.size(); ++i)
        if (KeyChanged(i)) MarkDirty(PhysicsAccess::slot(*sc.polled[i].owner));
    if (sc.refreshedEpoch != sc.bodyEpoch) {
        // A body came or went: every live collider looks for its body again.
        sc.refreshedEpoch = sc.bodyEpoch;
        std::vector<std::pair<uint32_t, const Collider*>> live;
        for (uint32_t slot : sc.live) live.emplace_back(slot, sc.states[slot].owner);
        for (auto [slot, c] : live)
            if (slot < sc.states.size() && sc.states[slot].owner == c) Refresh(slot);
    }
    for (size_t i = 0; i < sc.dirty.size(); ++i) {
        uint32_t slot = sc.dirty[i];
        if (slot < sc.states.size() && sc.states[slot].dirty) Refresh(slot);
    }
    // Only a refresh cut short by foreign code leaves a collider dirty.
    std::erase_if(sc.dirty, [&sc](uint32_t slot) { return slot >= sc.states.size() || !sc.states[slot].dirty; });
    sc.syncing = false;
}

bool LayersIgnored(int a, int b) { return (S().ignore[a & 31] >> (b & 31)) & 1u; }

// How far a body collider moved since contacts were last found; zero when it was not swept (just switched on,
// or placed farther than a sweep reaches).
Vector3 Motion(const State& s) {
    if (!s.hasSweptFrom) return {};
    Vector3 m = s.shape.center - s.sweptFrom;
    float limit = Physics::maxSweepDistance;
    return m.sqrMagnitude() <= limit * limit ? m : Vector3{};
}

Bounds SweptBounds(const State& s, Vector3 motion) {
    Bounds b = s.bounds;
    if (motion.sqrMagnitude() > 0) b.Encapsulate(Bounds(s.bounds.center - motion, s.bounds.size()));
    return b;
}

// A crossing must end clearly before the end of the step; one that reaches it is left to the overlap test at the
// end (and, when that says apart, to the next step's sweep), so no contact is reported twice.
constexpr float kCrossingMargin = 1e-4f;

// A's motion is relative to B (B stands still).
void TestPair(const State& A, const State& B, Vector3 motion, std::vector<Contact>& out) {
    Collider* a = A.owner;
    Collider* b = B.owner;
    if (LayersIgnored(a->gameObject()->layer, b->gameObject()->layer)) return;
    bool trigger = a->isTrigger || b->isTrigger;
    // Only triggers are swept: collisions stay a test of the poses at the end of the step.
    bool swept = trigger && motion.sqrMagnitude() > 0;
    bool touching = A.bounds.Intersects(B.bounds) && ShapesOverlap(A.shape, B.shape);
    float t0 = 1, t1 = 1;
    if (swept) {
        if (!SweptBounds(A, motion).Intersects(B.bounds)) return;
        float s0, s1;
        if (SweepInterval(A.shape, motion, B.shape, s0, s1)) {
            t0 = s0, t1 = s1;
            if (!touching && t1 >= 1 - kCrossingMargin) return;
        } else if (!touching) {
            return;
        }
    } else if (!touching) {
        return;
    }
    Contact ct{a, b, PairKey(A.serial, B.serial), trigger, touching, touching ? std::min(t0, 1.0f) : t0, t1, {}, {}};
    if (!ct.trigger) {
        Vector3 onB = ShapeClosestPoint(B.shape, A.shape.center);
        Vector3 onA = ShapeClosestPoint(A.shape, onB);
        ct.point = (onA + onB) * 0.5f;
        Vector3 n = A.shape.center - onB;
        if (n.sqrMagnitude() < 1e-12f) n = A.shape.center - B.shape.center;
        ct.normal = n.normalized();
    }
    out.push_back(ct);
}

void FindContacts(std::vector<Contact>& out) {
    Scene& sc = S();
    out.clear();
    auto& dyn = sc.dynamic;
    dyn.clear();
    for (Collider* c : sc.bodyColliders) dyn.push_back(PhysicsAccess::slot(*c));
    auto bySerial = [&sc](uint32_t x, uint32_t y) { return sc.states[x].serial < sc.states[y].serial; };
    std::sort(dyn.begin(), dyn.end(), bySerial);
    auto& cand = sc.candidates;
    for (size_t di = 0; di < dyn.size(); ++di) {
        State& d = sc.states[dyn[di]];
        ++sc.stamp;
        cand.clear();
        auto take = [&](Collider* c) {
            uint32_t slot = PhysicsAccess::slot(*c);
            State& s = sc.states[slot];
            if (s.stamp == sc.stamp || !s.active || s.hasBody) return;
            s.stamp = sc.stamp;
            cand.push_back(slot);
        };
        Vector3 motion = Motion(d);
        int lo[3], hi[3];
        CellRange(SweptBounds(d, motion), lo, hi);
        if (CellCount(lo, hi) > kMaxQueryCells) {
            for (State& s : sc.states) take(s.owner);
        } else {
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z) {
                        auto it = sc.cells.find(CellKey(x, y, z));
                        if (it == sc.cells.end()) continue;
                        for (Collider* c : it->second) take(c);
                    }
            for (Collider* c : sc.oversize) take(c);
        }
        std::sort(cand.begin(), cand.end(), bySerial);
        for (uint32_t slot : cand) TestPair(d, sc.states[slot], motion, out);
        // Bodies against each other; colliders of one body never touch each other.
        for (size_t dj = di + 1; dj < dyn.size(); ++dj) {
            State& e = sc.states[dyn[dj]];
            if (e.body.get() != d.body.get()) TestPair(d, e, motion - Motion(e), out);
        }
    }
    // The poses just tested start the next step's sweeps.
    for (uint32_t slot : dyn) {
        sc.states[slot].sweptFrom = sc.states[slot].shape.center;
        sc.states[slot].hasSweptFrom = true;
    }
}

bool Live(const Collider* c) { return c && IsLive(*c); }

// Calls fn on each active and enabled behaviour of the collider's object and, when the collider belongs to a
// child of its body, of the body's object; stops as soon as the contact is no longer valid.
template <class C, class Valid, class Fn>
void DeliverToSide(C* self, Valid&& valid, Fn&& fn) {
    Ref<GameObject> targets[2] = {Ref<GameObject>(self->gameObject()), nullptr};
    auto* rb = self->attachedRigidbody();
    if (rb && rb->gameObject() != self->gameObject()) targets[1] = Ref<GameObject>(rb->gameObject());
    for (auto& target : targets) {
        GameObject* go = target.get();
        if (!go) continue;
        // The callbacks may add or remove components: they go to the behaviours there now, held by handle in a
        // list kept between reports (a report is never told from inside another).
        std::vector<Ref<Behaviour>>& behaviours = S().receivers;
        behaviours.clear();
        for (const auto& comp : go->components())
            if (auto* b = ComponentCast<Behaviour>(comp.get())) behaviours.emplace_back(b);
        for (size_t i = 0; i < behaviours.size(); ++i) {
            if (!valid()) return;
            Behaviour* b = behaviours[i].get();
            if (b && b->isActiveAndEnabled()) fn(b);
        }
    }
}

// Fills the report's one contact in place: reports are told one at a time (a step is never run from inside one),
// so the same report serves them all and its contact list keeps its room.
const Collision& MakeCollision(Collider* self, Collider* other, Vector3 point, Vector3 normal) {
    static Collision& col = *new Collision();
    col.contacts.clear();
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    Vector3 vSelf, vOther;
    if (Rigidbody* r = self->attachedRigidbody()) vSelf = r->velocity;
    if (Rigidbody* r = other->attachedRigidbody()) vOther = r->velocity;
    col.relativeVelocity = vOther - vSelf;
    col.contacts.push_back({point, normal, Ref<Collider>(self), Ref<Collider>(other)});
    return col;
}

void Dispatch(const std::vector<Event>& events) {
    Scene& sc = S();
    for (const Event& ev : events) {
        auto valid = [&ev, &sc] {
            Collider* a = ev.a.get();
            Collider* b = ev.b.get();
            if (!Live(a) || !Live(b)) return false;
            if (ev.crossed) {
                Pair<Collider>* p = sc.crossed.Find(ev.key);
                return p && p->alive;
            }
            if (ev.type == EventType::TriggerExit || ev.type == EventType::CollisionExit) return true;
            Pair<Collider>* p = sc.pairs.Find(ev.key);
            return p && p->alive;
        };
        if (!valid()) continue;
        // One contact is told to both sides: a callback that switches a collider off (a runner's contact handler
        // does so with what it touched) forgets the pair for the rest of the step, not for the other side of
        // this same report. Only a collider destroyed meanwhile stops it.
        auto bothThere = [&ev] { return ev.a.get() && ev.b.get(); };
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? ev.a : ev.b;
            const Ref<Collider>& otherRef = side == 0 ? ev.b : ev.a;
            Collider* self = selfRef.get();
            if (!self || !bothThere()) break;
            Vector3 normal = side == 0 ? ev.normal : -ev.normal;
            DeliverToSide(self, bothThere, [&](Behaviour* b) {
                Collider* other = otherRef.get();
                switch (ev.type) {
                    case EventType::TriggerEnter:
                        if (Watchers::triggerEnter) World::Guard("a watcher", [&] { Watchers::triggerEnter(b, other); });
                        World::Guard("OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
                        break;
                    case EventType::TriggerStay:
                        World::Guard("OnTriggerStay", [&] { b->OnTriggerStay(other); });
                        break;
                    case EventType::TriggerExit:
                        World::Guard("OnTriggerExit", [&] { b->OnTriggerExit(other); });
                        break;
                    case EventType::CollisionEnter:
                    case EventType::CollisionExit: {
                        Collider* me = selfRef.get();
                        if (!me || !other) return;
                        const Collision& col = MakeCollision(me, other, ev.point, normal);
                        if (ev.type == EventType::CollisionEnter)
                            World::Guard("OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
                        else
                            World::Guard("OnCollisionExit", [&] { b->OnCollisionExit(col); });
                        break;
                    }
                }
            });
        }
    }
}

void Step3D() {
    Scene& sc = S();
    Sync();
    FindContacts(sc.contacts);
    std::vector<Event>& events = sc.events;
    std::vector<Pair<Collider>>& next = sc.nextPairs;
    std::vector<Pair<Collider>>& crossed = sc.crossedPairs;
    events.clear();
    next.clear();
    crossed.clear();
    // Per old pair: 1 goes on, 2 changed between trigger and collision (forgotten), 3 left during the step.
    std::vector<char>& seen = sc.seen;
    seen.assign(sc.pairs.list.size(), 0);
    for (const Contact& ct : sc.contacts) {
        Pair<Collider>* old = sc.pairs.Find(ct.key);
        bool continuing = old && old->alive && old->trigger == ct.trigger;
        if (!ct.touching) {
            if (continuing) {
                seen[old - sc.pairs.list.data()] = 3;
                events.push_back({EventType::TriggerExit, ct.a, ct.b, ct.key, {}, {}, ct.exitTime, 0, false});
            } else {
                crossed.push_back({ct.key, ct.a, ct.b, true, true});
                events.push_back({EventType::TriggerEnter, ct.a, ct.b, ct.key, {}, {}, ct.enterTime, 1, true});
                events.push_back({EventType::TriggerExit, ct.a, ct.b, ct.key, {}, {}, ct.exitTime, 2, true});
            }
            continue;
        }
        if (old) seen[old - sc.pairs.list.data()] = continuing ? 1 : 2;
        next.push_back({ct.key, ct.a, ct.b, ct.trigger, true});
        if (ct.trigger)
            events.push_back({continuing ? EventType::TriggerStay : EventType::TriggerEnter, ct.a, ct.b, ct.key, {}, {},
                              continuing ? 1.0f : ct.enterTime, 1, false});
        else if (!continuing)
            events.push_back({EventType::CollisionEnter, ct.a, ct.b, ct.key, ct.point, ct.normal, 1, 1, false});
    }
    // Pairs that stopped touching while both sides are still live end with an exit; the others are forgotten.
    for (size_t i = 0; i < sc.pairs.list.size(); ++i) {
        const Pair<Collider>& p = sc.pairs.list[i];
        if (!p.alive || seen[i] == 1 || seen[i] == 3) continue;
        if (seen[i] == 2 || !StateOf(p.a).active || !StateOf(p.b).active) continue;
        Vector3 point, normal;
        if (!p.trigger) {
            point = (StateOf(p.a).shape.center + StateOf(p.b).shape.center) * 0.5f;
            normal = (StateOf(p.a).shape.center - StateOf(p.b).shape.center).normalized();
        }
        events.push_back({p.trigger ? EventType::TriggerExit : EventType::CollisionExit, p.a, p.b, p.key, point, normal,
                          0, 0, false});
    }
    // In the order the motion met them; at one moment exits first, so a runner crossing from one trigger into
    // the next leaves before it enters.
    // (A plain sort with the list's order as the last key: stable without the buffer a stable sort allocates.)
    for (size_t i = 0; i < events.size(); ++i) events[i].order = static_cast<uint32_t>(i);
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.time != y.time) return x.time < y.time;
        return x.rank != y.rank ? x.rank < y.rank : x.order < y.order;
    });
    sc.pairs.Replace(next);
    sc.crossed.Replace(crossed);
    Dispatch(events);
    sc.crossed.Clear();
    events.clear();  // the reports' handles go with the step
}

// ---- 2D ----

Rigidbody2D* Body2D(const Collider2D* c) { return c->attachedRigidbody(); }

void Step2D(float dt) {
    Scene& sc = S();
    // Moving a body runs no game code, so the list cannot change meanwhile.
    for (Rigidbody2D* rb : sc.bodies2D) {
        GameObject* go = rb->gameObject();
        if (!go || !go->inWorld() || !go->activeInHierarchy()) continue;
        if (!rb->isKinematic) rb->velocity += Physics2D::gravity * rb->gravityScale * dt;
        if (rb->velocity.sqrMagnitude() > 0) rb->position(rb->position() + rb->velocity * dt);
    }
    using Item = Scene::Item2D;
    std::vector<Item>& live = sc.live2D;
    live.clear();
    for (Collider2D* c : sc.colliders2D) {
        if (!IsLive(*c)) {
            continue;
        }
        live.push_back({c, PhysicsAccess::serial(*c), Body2D(c), c->worldRect()});
    }
    std::sort(live.begin(), live.end(), [](const Item& x, const Item& y) { return x.serial < y.serial; });
    auto touch = [](const Rect& a, const Rect& b) {
        return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
    };
    std::vector<Pair<Collider2D>>& next = sc.nextPairs2D;
    next.clear();
    for (const Item& d : live) {
        if (!d.body) continue;
        for (const Item& o : live) {
            if (o.c == d.c || (o.body && (o.body == d.body || o.serial < d.serial))) continue;
            if (!d.c->isTrigger && !o.c->isTrigger) continue;
            if (!touch(d.r, o.r)) continue;
            next.push_back({PairKey(d.serial, o.serial), d.c, o.c, true, true});
        }
    }
    std::vector<Event2D>& events = sc.events2D;
    std::vector<Event2D>& enters = sc.enters2D;
    events.clear();
    enters.clear();
    std::vector<char>& seen = sc.seen;
    seen.assign(sc.pairs2D.list.size(), 0);
    for (const auto& p : next) {
        Pair<Collider2D>* old = sc.pairs2D.Find(p.key);
        if (old && old->alive)
            seen[old - sc.pairs2D.list.data()] = 1;
        else
            enters.push_back({true, p.a, p.b, p.key});
    }
    for (size_t i = 0; i < sc.pairs2D.list.size(); ++i) {
        const auto& p = sc.pairs2D.list[i];
        if (!p.alive || seen[i]) continue;
        if (!IsLive(*p.a) || !IsLive(*p.b)) continue;
        events.push_back({false, p.a, p.b, p.key});
    }
    events.insert(events.end(), enters.begin(), enters.end());
    sc.pairs2D.Replace(next);
    for (const Event2D& ev : events) {
        auto valid = [&ev, &sc] {
            Collider2D* a = ev.a.get();
            Collider2D* b = ev.b.get();
            if (!a || !b || !IsLive(*a) || !IsLive(*b)) return false;
            if (!ev.enter) return true;
            auto* p = sc.pairs2D.Find(ev.key);
            return p && p->alive;
        };
        if (!valid()) continue;
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? ev.a : ev.b).get();
            const Ref<Collider2D>& otherRef = side == 0 ? ev.b : ev.a;
            if (!self || !valid()) break;
            DeliverToSide(self, valid, [&](Behaviour* b) {
                Collider2D* other = otherRef.get();
                if (ev.enter)
                    World::Guard("OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
                else
                    World::Guard("OnTriggerExit2D", [&] { b->OnTriggerExit2D(other); });
            });
        }
    }
}

void Integrate(float dt) {
    Scene& sc = S();
    // Moving a body runs no game code, so the list cannot change meanwhile.
    for (Rigidbody* rb : sc.bodies) {
        GameObject* go = rb->gameObject();
        if (!go || !go->inWorld() || !go->activeInHierarchy()) continue;
        PhysicsAccess::ApplyMoves(*rb);
        if (rb->isKinematic) continue;
        if (rb->useGravity) rb->velocity += Physics::gravity * dt;
        if (rb->constraints & FreezePositionX) rb->velocity.x = 0;
        if (rb->constraints & FreezePositionY) rb->velocity.y = 0;
        if (rb->constraints & FreezePositionZ) rb->velocity.z = 0;
        if (rb->velocity.sqrMagnitude() > 0) rb->position(rb->position() + rb->velocity * dt);
    }
}

bool QueryHitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// Entry and exit distances of the ray through the box [lo, hi]; false when it misses.
bool Slab(const Ray& ray, Vector3 lo, Vector3 hi, float& t0, float& t1) {
    t0 = 0;
    t1 = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o) / d, b = (hi[i] - o) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

constexpr long kMaxRayCells = 1024;  // a ray covering more cells tests every collider instead

// Calls fn(state, hit) for each collider the ray meets within maxDistance (its nearest hit).
template <class Fn>
void CastRay(const Ray& input, float maxDistance, int layerMask, QueryTriggerInteraction q, Fn&& fn) {
    if (!(maxDistance >= 0)) return;
    Ray ray(input.origin, input.direction);
    if (ray.direction.sqrMagnitude() == 0.0f) return;
    if (Physics::autoSyncTransforms) Sync();
    bool triggers = QueryHitsTriggers(q);
    Scene& sc = S();
    ++sc.stamp;
    auto consider = [&](State& s) {
        if (!s.active || s.stamp == sc.stamp) return;
        s.stamp = sc.stamp;
        // The bounds first: they sit in the scene's own array, the flags in scattered objects.
        float t;
        if (!s.bounds.IntersectRay(ray, t) || t > maxDistance) return;
        Collider* c = s.owner;
        if (c->isTrigger && !triggers) return;
        if (!((1u << (c->gameObject()->layer & 31)) & static_cast<uint32_t>(layerMask))) return;
        RaycastHit h;
        if (!RayShape(s.shape, *c, ray, maxDistance, h)) return;
        h.collider = Ref<Collider>(c);
        fn(s, h);
    };
    // Bodies and oversized colliders are few; the rest is found through the grid cells along the ray.
    for (Collider* c : std::vector<Collider*>(sc.bodyColliders)) consider(StateOf(c));
    for (Collider* c : std::vector<Collider*>(sc.oversize)) consider(StateOf(c));
    if (sc.gridHi[0] < sc.gridLo[0]) return;
    Vector3 gLo(sc.gridLo[0] * kCellSize, sc.gridLo[1] * kCellSize, sc.gridLo[2] * kCellSize);
    Vector3 gHi((sc.gridHi[0] + 1) * kCellSize, (sc.gridHi[1] + 1) * kCellSize, (sc.gridHi[2] + 1) * kCellSize);
    float t0, t1;
    if (!Slab(ray, gLo, gHi, t0, t1)) return;
    t1 = std::min(t1, maxDistance);
    if (t0 > t1) return;
    Bounds seg;
    seg.SetMinMax(Vector3::Min(ray.GetPoint(t0), ray.GetPoint(t1)), Vector3::Max(ray.GetPoint(t0), ray.GetPoint(t1)));
    int lo[3], hi[3];
    CellRange(seg, lo, hi);
    if (CellCount(lo, hi) > kMaxRayCells) {
        for (size_t i = 0; i < sc.states.size(); ++i)
            if (sc.states[i].inGrid) consider(sc.states[i]);
        return;
    }
    std::vector<Collider*> found;
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z) {
                auto it = sc.cells.find(CellKey(x, y, z));
                if (it != sc.cells.end()) found.insert(found.end(), it->second.begin(), it->second.end());
            }
    for (Collider* c : found) consider(StateOf(c));
}

}  // namespace

void PhysicsAccess::ApplyMoves(Rigidbody& rb) {
    if (rb.hasMovePosition_) {
        rb.hasMovePosition_ = false;
        rb.position(rb.movePosition_);
    }
    if (rb.hasMoveRotation_) {
        rb.hasMoveRotation_ = false;
        rb.rotation(rb.moveRotation_);
    }
}

void EnsurePhysicsHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddHook(FramePhase::Physics, [] {
        if (Physics::autoSimulation) Physics::Simulate(Time::fixedDeltaTime);
    });
}

void RegisterCollider(Collider* c) {
    EnsurePhysicsHook();
    Scene& sc = S();
    State s;
    s.owner = c;
    s.serial = sc.nextSerial++;
    PhysicsAccess::slot(*c) = static_cast<uint32_t>(sc.states.size());
    PhysicsAccess::serial(*c) = s.serial;
    sc.states.push_back(std::move(s));
    sc.dirty.push_back(PhysicsAccess::slot(*c));
}

void UnregisterCollider(Collider* c) {
    Scene& sc = S();
    uint32_t slot = PhysicsAccess::slot(*c);
    if (slot >= sc.states.size() || sc.states[slot].owner != c) return;
    UnwatchChain(c, sc.states[slot].chain);
    GridRemove(sc.states[slot]);
    SetInBodyList(sc.states[slot], false);
    SetLive(sc.states[slot], false);
    ForgetContacts(c);
    if (slot + 1 != sc.states.size()) {
        sc.states[slot] = std::move(sc.states.back());
        State& moved = sc.states[slot];
        PhysicsAccess::slot(*moved.owner) = slot;
        if (moved.liveIndex >= 0) sc.live[static_cast<size_t>(moved.liveIndex)] = slot;
        if (moved.dirty) sc.dirty.push_back(slot);
    }
    sc.states.pop_back();
    PhysicsAccess::slot(*c) = UINT32_MAX;
}

void ColliderSwitchedOn(Collider* c) {
    uint32_t slot = PhysicsAccess::slot(*c);
    if (slot < S().states.size() && S().states[slot].owner == c) MarkDirty(slot);
}

void ColliderShapeChanged(Collider* c) { ColliderSwitchedOn(c); }

void ColliderSwitchedOff(Collider* c) {
    uint32_t slot = PhysicsAccess::slot(*c);
    if (slot < S().states.size()) Deactivate(S().states[slot]);
    ForgetContacts(c);
}

void RegisterBody(Rigidbody* rb) {
    EnsurePhysicsHook();
    Scene& sc = S();
    PhysicsAccess::slot(*rb) = static_cast<uint32_t>(sc.bodies.size());
    sc.bodies.push_back(rb);
    ++sc.bodyEpoch;
}

void UnregisterBody(Rigidbody* rb) {
    Scene& sc = S();
    uint32_t slot = PhysicsAccess::slot(*rb);
    if (slot < sc.bodies.size() && sc.bodies[slot] == rb) {
        sc.bodies[slot] = sc.bodies.back();
        PhysicsAccess::slot(*sc.bodies[slot]) = slot;
        sc.bodies.pop_back();
    }
    ++sc.bodyEpoch;
}

void RegisterCollider2D(Collider2D* c) {
    EnsurePhysicsHook();
    Scene& sc = S();
    PhysicsAccess::slot(*c) = static_cast<uint32_t>(sc.colliders2D.size());
    PhysicsAccess::serial(*c) = sc.nextSerial++;
    sc.colliders2D.push_back(c);
}

void UnregisterCollider2D(Collider2D* c) {
    Scene& sc = S();
    uint32_t slot = PhysicsAccess::slot(*c);
    if (slot < sc.colliders2D.size() && sc.colliders2D[slot] == c) {
        sc.colliders2D[slot] = sc.colliders2D.back();
        PhysicsAccess::slot(*sc.colliders2D[slot]) = slot;
        sc.colliders2D.pop_back();
    }
    sc.pairs2D.Forget(c);
}

void Collider2DSwitchedOff(Collider2D* c) { S().pairs2D.Forget(c); }

void RegisterBody2D(Rigidbody2D* rb) {
    EnsurePhysicsHook();
    Scene& sc = S();
    PhysicsAccess::slot(*rb) = static_cast<uint32_t>(sc.bodies2D.size());
    sc.bodies2D.push_back(rb);
}

void UnregisterBody2D(Rigidbody2D* rb) {
    Scene& sc = S();
    uint32_t slot = PhysicsAccess::slot(*rb);
    if (slot < sc.bodies2D.size() && sc.bodies2D[slot] == rb) {
        sc.bodies2D[slot] = sc.bodies2D.back();
        PhysicsAccess::slot(*sc.bodies2D[slot]) = slot;
        sc.bodies2D.pop_back();
    }
}

bool IsLive(const Collider& c) {
    GameObject* go = c.gameObject();
    return go && go->inWorld() && c.enabled() && go->activeInHierarchy();
}

bool IsLive(const Collider2D& c) {
    GameObject* go = c.gameObject();
    return go && go->inWorld() && c.enabled() && go->activeInHierarchy();
}

bool FreshShape(const Collider& c, WorldShape& out) {
    if (!IsLive(c)) return false;
    PhysicsAccess::BuildShape(c, c.transform()->worldPose(), out);
    return true;
}

}  // namespace detail

// ---- public queries and settings ----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    bool found = false;
    uint32_t bestSerial = 0;
    RaycastHit best;
    detail::CastRay(ray, maxDistance, layerMask, q, [&](const detail::State& s, const RaycastHit& h) {
        if (!found || h.distance < best.distance || (h.distance == best.distance && s.serial < bestSerial)) {
            best = h;
            bestSerial = s.serial;
            found = true;
        }
    });
    if (found) hit = best;
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<std::pair<uint32_t, RaycastHit>> hits;
    detail::CastRay(ray, maxDistance, layerMask, q,
                    [&](const detail::State& s, const RaycastHit& h) { hits.emplace_back(s.serial, h); });
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
    });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.second));
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    auto& m = detail::S().ignore;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return detail::LayersIgnored(a, b);
}

void Physics::SyncTransforms() { detail::Sync(); }

void Physics::Simulate(float step) {
    auto& sc = detail::S();
    if (sc.simulating) {
        Debug::LogWarning("Physics::Simulate called from inside a physics step; ignored");
        return;
    }
    sc.simulating = true;
    struct Done {
        ~Done() { detail::S().simulating = false; }
    } done;
    detail::Integrate(step);
    detail::Step3D();
    detail::Step2D(step);
}

// ---- small accessors ----

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    GameObject* g = gameObject.get();
    return g ? g->transform() : nullptr;
}

}  // namespace engine
