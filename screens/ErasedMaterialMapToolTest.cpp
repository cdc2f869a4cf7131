/*
 * Erases the dirt by writing transparent pixels straight into its texture, with an ellipse at the
 * press and a line of square stamps along the stroke. Enabling takes a copy of the pixels first,
 * and both enabling and disabling write that copy back. The erased pixels do not decide when the
 * wipe is done: the same rays deactivate check cubes, and Update looks only at those.
 */
#include "screens/ErasedMaterialMapToolTest.h"

#include "foundation/MyTool.h"

using namespace engine;

namespace {

constexpr const char* kDirtSurface = "qiCheWuZhi";

// Texture coordinates run from 0 to 1, so 0.5 on a texture 512 pixels wide gives pixel 256.
Vector2 TexturePixels(const Texture2D* texture, Vector2 uv) {
    return {uv.x * static_cast<float>(texture->width()), uv.y * static_cast<float>(texture->height())};
}

}  // namespace

void ErasedMaterialMapToolTest::OnEnable() {
    inputOffset = wipe::InputOffset();
    isFinish = false;
    if (Texture2D* map = erasedMaterialMap.get()) {
        // The copy must be taken before the first erase, since it is the only source for restoring
        // the texture.
        originPixels = map->GetPixels();
        eraserTexturePixels.assign(static_cast<size_t>(kStampSize * kStampSize), Color::clear());
        ResumeMaterialMap();
    }
    canCheck = true;
}

// The strokes changed the texture object itself, so it is restored when the tool goes.
void ErasedMaterialMapToolTest::OnDisable() { ResumeMaterialMap(); }

void ErasedMaterialMapToolTest::ResumeMaterialMap() {
    Texture2D* map = erasedMaterialMap.get();
    // The copy must match the texture's present size; this also covers the case where no copy was
    // taken.
    if (!map || originPixels.size() != static_cast<size_t>(map->width()) * static_cast<size_t>(map->height())) return;
    map->SetPixels(originPixels);
    map->Apply();
}

void ErasedMaterialMapToolTest::Update() {
    if (!canCheck || isFinish) return;
    if (!StepFinger()) return;
    // Without a parent for the cubes, the first frame that StepFinger completes ends the wipe.
    if (checkCubeObjsPar && !MyTool::AreAllChildrenHidden(checkCubeObjsPar.get())) return;
    if (erasedObj) erasedObj->SetActive(false);
    isFinish = true;
    MyTool::DelayToDo([] {}, 1);
}

void ErasedMaterialMapToolTest::OnPressHits(const std::vector<RaycastHit>& hits) {
    Texture2D* map = erasedMaterialMap.get();
    for (const RaycastHit& hit : hits) {
        GameObject* obj = hit.gameObject();
        if (!map || !obj || obj->name != kDirtSurface) continue;
        // Kept as the start of the stroke, so the first held hit is joined to the place of the
        // press.
        hitPrima = hit;
        pixelUV = TexturePixels(map, hit.textureCoord);
        EraseEllipse(map, static_cast<int32_t>(pixelUV.x), static_cast<int32_t>(pixelUV.y), kPressRadiusX,
                     kPressRadiusY);
        map->Apply();
    }
    // Runs outside the loop, so the cubes are hidden even when the texture or the dirt surface is
    // missing.
    wipe::HideCheckCubes(hits);
}

void ErasedMaterialMapToolTest::OnHeldHits(const std::vector<RaycastHit>& hits) {
    Texture2D* map = erasedMaterialMap.get();
    for (const RaycastHit& hit : hits) {
        GameObject* obj = hit.gameObject();
        if (!map || !obj || obj->name != kDirtSurface) continue;
        // One stamp for about every three pixels of finger movement on the screen: a length of
        // 20.9 is cut to 20, and 20 / 3 gives 6.
        precisione = static_cast<int32_t>(mouseDeltaPosition.magnitude()) / 3;
        StampAt(hit.textureCoord);
        // With 6 steps t runs 0, 1/6, up to 5/6. It does not reach 1, because the stamp above
        // already covers the new end; with 0 steps that stamp is the only one.
        for (int32_t j = 0; j < precisione; ++j) {
            float t = Mathf::Clamp01(static_cast<float>(j) / static_cast<float>(precisione));
            StampAt(Vector2::Lerp(hitPrima.textureCoord, hit.textureCoord, t));
        }
        // Moved on only after the stamps are set, since they start from the old hit.
        hitPrima = hit;
        map->Apply();
    }
    wipe::HideCheckCubes(hits);
}

// The texture must not be null here; OnHeldHits tests it before calling.
void ErasedMaterialMapToolTest::StampAt(Vector2 uv) {
    Texture2D* map = erasedMaterialMap.get();
    pixelUV = TexturePixels(map, uv);
    // OnEnable fills the stamp only when it finds a texture, so one assigned later gets its stamp
    // here.
    if (eraserTexturePixels.size() != static_cast<size_t>(kStampSize * kStampSize))
        eraserTexturePixels.assign(static_cast<size_t>(kStampSize * kStampSize), Color::clear());
    // SetPixels drops whatever lies off the texture: a stamp near the right or top edge is clipped there.
    map->SetPixels(static_cast<int32_t>(pixelUV.x), static_cast<int32_t>(pixelUV.y), kStampSize, kStampSize,
                   eraserTexturePixels);
}

void ErasedMaterialMapToolTest::EraseEllipse(Texture2D* texture, int32_t centerX, int32_t centerY, int32_t radiusX,
                                             int32_t radiusY) {
    if (!texture || radiusX <= 0 || radiusY <= 0) return;
    // The box is cut to the texture's edges; if it lies wholly outside, a start exceeds its end
    // and the loops do not run.
    int32_t x0 = std::max(0, centerX - radiusX), x1 = std::min(texture->width() - 1, centerX + radiusX);
    int32_t y0 = std::max(0, centerY - radiusY), y1 = std::min(texture->height() - 1, centerY + radiusY);
    float rx2 = static_cast<float>(radiusX) * static_cast<float>(radiusX);
    float ry2 = static_cast<float>(radiusY) * static_cast<float>(radiusY);
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            float dx = static_cast<float>(x - centerX), dy = static_cast<float>(y - centerY);
            // With radii 30 and 25, an offset of (15, 20) gives 0.25 + 0.64 = 0.89 and is erased,
            // while (24, 20) gives 0.64 + 0.64 = 1.28 and stays.
            if (dx * dx / rx2 + dy * dy / ry2 <= 1) texture->SetPixel(x, y, Color::clear());
        }
    }
}

void EraseObjGameControl::Start() {
    if (!gameTemplate) return;
    // The copy is activated explicitly, so the template itself may be inactive.
    if (GameObject* copy = engine::Instantiate(gameTemplate.get())) copy->SetActive(true);
}
