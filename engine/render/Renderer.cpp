/*
 * Keeps what each kind of renderer draws, works out its world-space box and tells whether a camera
 * can see it. A renderer starts with shared materials and swaps them for private copies when
 * material() or materials() is called; MeshFilter does the same with its mesh. isVisible() asks
 * the virtual bounds(), which falls back to a point at the object when there is nothing to
 * measure. Trails join a static list when constructed, and one end-of-frame hook samples them all.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// ---- Renderer ----

// A copy shares the original's materials (its copies included) but owns none of them.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      materials_(o.materials_),
      shadowCastingMode_(o.shadowCastingMode_),
      receiveShadows_(o.receiveShadows_),
      sortingOrder_(o.sortingOrder_),
      sortingLayerName_(o.sortingLayerName_) {}

// Only the copies in owned_ are destroyed; materials_ may also name shared assets that others
// still use.
Renderer::~Renderer() {
    // Deferred: destruction may be running inside the world's own bookkeeping.
    for (auto& r : owned_)
        if (Material* m = r.get()) World::Destroy(m, 0);
}

void Renderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("materials", materials_);
    v("shadowCastingMode", shadowCastingMode_);
    v("receiveShadows", receiveShadows_);
    v("sortingOrder", sortingOrder_);
    v("sortingLayerName", sortingLayerName_);
}

bool Renderer::OwnsMaterial(const Material* m) const {
    if (!m) return false;
    return std::any_of(owned_.begin(), owned_.end(), [m](const Ref<Material>& r) { return r.get() == m; });
}

// Returns the material in slot i, putting a copy in the slot first if it holds a shared one. The
// next call finds that copy in owned_ and returns it, so repeated access makes no further copies.
// A slot past the end or without a material gives null.
Material* Renderer::InstanceAt(size_t i) {
    if (i >= materials_.size()) return nullptr;
    Material* shared = materials_[i].get();
    if (!shared || OwnsMaterial(shared)) return shared;
    Material* copy = Material::New(shared);
    copy->name = shared->name + " (Instance)";
    materials_[i] = Ref<Material>(copy);
    // Drops entries whose material is gone, so owned_ does not fill up with dead references.
    std::erase_if(owned_, [](const Ref<Material>& r) { return !r; });
    owned_.emplace_back(copy);
    return copy;
}

Material* Renderer::material() { return InstanceAt(0); }

void Renderer::material(Material* m) { sharedMaterial(m); }

// Sets slot 0 alone, making it when the list is empty. A private copy that was there stays in
// owned_ and is still destroyed with the renderer.
void Renderer::sharedMaterial(Material* m) {
    if (materials_.empty())
        materials_.emplace_back(m);
    else
        materials_[0] = Ref<Material>(m);
}

std::vector<Ref<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) InstanceAt(i);
    return materials_;
}

Bounds Renderer::PointBounds() const {
    const Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
}

Bounds Renderer::bounds() const { return PointBounds(); }

bool Renderer::isVisible() const {
    const GameObject* go = gameObject();
    if (!enabled() || !go || !go->inWorld() || !go->activeInHierarchy()) return false;
    Bounds b = bounds();
    // One camera that sees the layer and whose frustum meets the box is enough. The mask has one
    // bit for each layer: layer 5 tests the value 32.
    for (Camera* cam : Camera::allCameras()) {
        if (!(cam->cullingMask() & (1 << (go->layer & 31)))) continue;
        if (GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(cam), b)) return true;
    }
    return false;
}

// ---- MeshFilter / MeshRenderer ----

void MeshFilter::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("sharedMesh", sharedMesh_);
}

// The copy goes into both sharedMesh_ and owned_, and their equality tells the next call not to
// copy again. Setting another mesh breaks the equality, so the call after that copies the new one.
Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh_.get();
    if (!shared || shared == owned_.get()) return shared;
    auto copy = std::make_unique<Mesh>(*shared);
    Mesh* p = copy.get();
    p->name = shared->name + " Instance";
    World::Adopt(std::move(copy));
    sharedMesh_ = Ref<Mesh>(p);
    owned_ = Ref<Mesh>(p);
    return p;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh() : nullptr;
    if (!m || !transform()) return PointBounds();
    return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("sharedMesh", sharedMesh_);
    v("rootBone", rootBone_);
    v("bones", bones_);
    v("localBoundsCenter", localBounds_.center);
    v("localBoundsExtents", localBounds_.extents);
    v("updateWhenOffscreen", updateWhenOffscreen_);
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* space = rootBone_ ? rootBone_.get() : transform();
    if (!space) return PointBounds();
    Bounds local = localBounds_;
    // Extents of zero mean that no box was set; the mesh's box is then used, placed by the same
    // root bone.
    if (local.extents.sqrMagnitude() <= 0) {
        if (!sharedMesh_) return PointBounds();
        local = sharedMesh_->bounds();
    }
    return TransformBounds(local, space->localToWorldMatrix());
}

// ---- SpriteRenderer ----

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("sprite", sprite_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_ || !transform()) return PointBounds();
    return TransformBounds(sprite_->bounds(), transform()->localToWorldMatrix());
}

// ---- TrailRenderer ----

namespace {
std::vector<TrailRenderer*>& trails() {
    static std::vector<TrailRenderer*> t;
    return t;
}
// The flag keeps it to one hook however many trails are made; a second hook would sample each
// trail twice a frame.
void HookTrails() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    World::AddHook(FramePhase::EndOfFrame, [] { TrailRenderer::SampleAll(); });
}
}  // namespace

TrailRenderer::TrailRenderer() {
    HookTrails();
    trails().push_back(this);
}

// A copy starts with an empty trail: neither points_ nor last_ is taken over. It must add itself
// to the list here, or SampleAll would pass it by.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o),
      time_(o.time_),
      minVertexDistance_(o.minVertexDistance_),
      emitting_(o.emitting_),
      widthMultiplier_(o.widthMultiplier_),
      startWidth_(o.startWidth_),
      endWidth_(o.endWidth_),
      startColor_(o.startColor_),
      endColor_(o.endColor_) {
    HookTrails();
    trails().push_back(this);
}

TrailRenderer::~TrailRenderer() { std::erase(trails(), this); }

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("time", time_);
    v("minVertexDistance", minVertexDistance_);
    v("emitting", emitting_);
    v("widthMultiplier", widthMultiplier_);
    v("startWidth", startWidth_);
    v("endWidth", endWidth_);
    v("startColor", startColor_);
    v("endColor", endColor_);
}

Vector3 TrailRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[size_t(i)].position : Vector3::zero();
}

// Adds a point whatever the distance or emitting_, and the next sample measures from it.
void TrailRenderer::AddPosition(Vector3 p) {
    points_.push_back({p, Time::time});
    last_ = p;
    hasLast_ = true;
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return PointBounds();
    Bounds b(points_[0].position, Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

// Old points go first, so a trail goes on fading while it is not emitting or its object is
// inactive. With time_ 5 at second 12, a point from 6.5 is dropped (5.5 > 5) and one from 7 stays.
void TrailRenderer::Sample() {
    float now = Time::time;
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
    const GameObject* go = gameObject();
    if (!emitting_ || !enabled() || !go || !go->inWorld() || !go->activeInHierarchy()) return;
    Vector3 here = transform()->position();
    if (!hasLast_ || Vector3::Distance(last_, here) >= minVertexDistance_) AddPosition(here);
}

void TrailRenderer::SampleAll() {
    // Sampling runs no game code, so the list cannot change meanwhile.
    for (TrailRenderer* t : trails()) t->Sample();
}

}  // namespace engine
