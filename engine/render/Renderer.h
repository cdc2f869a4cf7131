#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What draws an object. Its shared materials are the assets it was given; material() and materials() hand out
// this renderer's own copies, made on first access (named original + " (Instance)") and kept from then on.
// The copies are destroyed with the renderer.
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;
    static constexpr const char* TypeName = "Renderer";
    const char* GetTypeName() const override { return TypeName; }
    void VisitFields(FieldVisitor& v) override;

    Material* material();
    void material(Material* m);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void sharedMaterial(Material* m);
    std::vector<Ref<Material>> materials();
    void materials(const std::vector<Ref<Material>>& m) { materials_ = m; }
    const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
    void sharedMaterials(const std::vector<Ref<Material>>& m) { materials_ = m; }
    // True when m is a copy this renderer made for itself.
    bool OwnsMaterial(const Material* m) const;

    // World-space box around what the renderer draws.
    virtual Bounds bounds() const;
    // Enabled, active, and inside the frustum of some enabled camera that sees its layer.
    bool isVisible() const;

    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void shadowCastingMode(ShadowCastingMode m) { shadowCastingMode_ = m; }
    bool receiveShadows() const { return receiveShadows_; }
    void receiveShadows(bool r) { receiveShadows_ = r; }
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int o) { sortingOrder_ = o; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void sortingLayerName(const std::string& n) { sortingLayerName_ = n; }

protected:
    Material* InstanceAt(size_t i);
    Bounds PointBounds() const;
    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> owned_;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
};

// Holds the mesh a mesh renderer draws; mesh() is this filter's own copy, made on first access.
class MeshFilter : public Component {
    RW_COMPONENT(MeshFilter, Component)
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {}
    void VisitFields(FieldVisitor& v) override;
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void sharedMesh(Mesh* m) { sharedMesh_ = Ref<Mesh>(m); }
    Mesh* mesh();
    void mesh(Mesh* m) { sharedMesh(m); }

private:
    Ref<Mesh> sharedMesh_;
    Ref<Mesh> owned_;
};

class MeshRenderer : public Renderer {
    RW_COMPONENT(MeshRenderer, Renderer)
    MeshRenderer() = default;
    Bounds bounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
    RW_COMPONENT(SkinnedMeshRenderer, Renderer)
    SkinnedMeshRenderer() = default;
    void VisitFields(FieldVisitor& v) override;
    Bounds bounds() const override;

    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void sharedMesh(Mesh* m) { sharedMesh_ = Ref<Mesh>(m); }
    Transform* rootBone() const { return rootBone_.get(); }
    void rootBone(Transform* t) { rootBone_ = Ref<Transform>(t); }
    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void bones(const std::vector<Ref<Transform>>& b) { bones_ = b; }
    // Bounds in the root bone's space; empty bounds fall back to the mesh's.
    Bounds localBounds() const { return localBounds_; }
    void localBounds(const Bounds& b) { localBounds_ = b; }
    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void updateWhenOffscreen(bool u) { updateWhenOffscreen_ = u; }

private:
    Ref<Mesh> sharedMesh_;
    Ref<Transform> rootBone_;
    std::vector<Ref<Transform>> bones_;
    Bounds localBounds_;
    bool updateWhenOffscreen_ = false;
};

class SpriteRenderer : public Renderer {
    RW_COMPONENT(SpriteRenderer, Renderer)
    SpriteRenderer() = default;
    void VisitFields(FieldVisitor& v) override;
    Bounds bounds() const override;

    Sprite* sprite() const { return sprite_.get(); }
    void sprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void flipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void flipY(bool f) { flipY_ = f; }

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
};

// A trail left behind a moving object: a point each time it moves far enough while emitting; points older than
// time seconds fade out. Points are taken at the end of every frame.
class TrailRenderer : public Renderer {
    RW_COMPONENT(TrailRenderer, Renderer)
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;
    void VisitFields(FieldVisitor& v) override;
    Bounds bounds() const override;

    float time() const { return time_; }
    void time(float t) { time_ = t; }
    float minVertexDistance() const { return minVertexDistance_; }
    void minVertexDistance(float d) { minVertexDistance_ = d; }
    bool emitting() const { return emitting_; }
    void emitting(bool e) { emitting_ = e; }
    float widthMultiplier() const { return widthMultiplier_; }
    void widthMultiplier(float w) { widthMultiplier_ = w; }
    float startWidth() const { return startWidth_; }
    void startWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void endWidth(float w) { endWidth_ = w; }
    Color startColor() const { return startColor_; }
    void startColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void endColor(Color c) { endColor_ = c; }

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const;
    void AddPosition(Vector3 p);
    // Removes every point; the trail starts again where the object is at the next sample.
    void Clear() {
        points_.clear();
        hasLast_ = false;
    }

    // Internal: one sampling step (the frame hook calls it).
    void Sample();
    static void SampleAll();

private:
    struct Point {
        Vector3 position;
        float time;
    };
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    float widthMultiplier_ = 1.0f, startWidth_ = 1.0f, endWidth_ = 1.0f;
    Color startColor_ = Color::white(), endColor_ = Color::white();
    std::vector<Point> points_;
    Vector3 last_;  // the last point added, even once it has faded
    bool hasLast_ = false;
};

}  // namespace engine
