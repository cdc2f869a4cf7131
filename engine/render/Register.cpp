/*
 * Puts the render module's component and asset types into the two registries and gives mesh
 * colliders a way to reach the mesh their object draws.
 */
#include "engine/render/Register.h"

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Render.h"

namespace engine {

namespace {
// A mesh collider without triangles of its own takes the mesh its object draws.
MeshView DrawnMesh(const MeshCollider& collider) {
    const GameObject* go = collider.gameObject();
    if (!go) return {};
    const Mesh* mesh = nullptr;
    // The filter is asked first; the skinned renderer counts only when there is no filter or the
    // filter holds no mesh. An object with both therefore collides with the filter's mesh.
    if (const auto* f = go->GetComponent<MeshFilter>()) mesh = f->sharedMesh();
    if (!mesh)
        if (const auto* s = go->GetComponent<SkinnedMeshRenderer>()) mesh = s->sharedMesh();
    if (!mesh) return {};
    return {mesh->vertices(), mesh->uv(), mesh->triangles()};
}
}  // namespace

void RegisterRenderTypes() {
    // Filled only while empty, so a source set earlier by other code stays in use.
    if (!MeshCollider::defaultMeshSource) MeshCollider::defaultMeshSource = DrawnMesh;
    TypeRegistry::Add<Camera>();
    TypeRegistry::Add<Light>();
    TypeRegistry::Add<MeshFilter>();
    TypeRegistry::Add<MeshRenderer>();
    TypeRegistry::Add<SkinnedMeshRenderer>();
    TypeRegistry::Add<SpriteRenderer>();
    TypeRegistry::Add<TrailRenderer>();
    TypeRegistry::Add<ParticleSystem>();
    TypeRegistry::Add<PostProcessLayer>();
    TypeRegistry::Add<PostProcessVolume>();
    AssetTypeRegistry::Add<Material>();
    AssetTypeRegistry::Add<Texture2D>();
    AssetTypeRegistry::Add<RenderTexture>();
    AssetTypeRegistry::Add<Sprite>();
    AssetTypeRegistry::Add<Mesh>();
    AssetTypeRegistry::Add<PostProcessProfile>();
}

}  // namespace engine
