#include "engine/render/Register.h"

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/render/Render.h"

namespace engine {

void RegisterRenderTypes() {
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
