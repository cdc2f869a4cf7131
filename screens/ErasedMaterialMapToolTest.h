#pragma once
// The pixel-erasing wiping tool: the finger erases the dirt texture itself along its stroke (transparent
// stamps on the surface named "qiCheWuZhi") and the car is clean once no check cube is left. A scene may carry
// it in place of ErasedMaterialMapTool; it shows no progress and hands nothing back.
#include <cstdint>
#include <vector>

#include "screens/ErasedMaterialMapTool.h"

class ErasedMaterialMapToolTest : public WipeToolBase {
    RW_COMPONENT(ErasedMaterialMapToolTest, WipeToolBase)
    // The stamp's side and the press's ellipse radii, in texture pixels.
    static constexpr int32_t kStampSize = 32;
    static constexpr int32_t kPressRadiusX = 30;
    static constexpr int32_t kPressRadiusY = 25;

    // Erases an ellipse of the texture (kept inside it); the caller applies.
    static void EraseEllipse(engine::Texture2D* texture, int32_t centerX, int32_t centerY, int32_t radiusX,
                             int32_t radiusY);
    // Puts the dirt texture back as it was.
    void ResumeMaterialMap();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPressHits(const std::vector<engine::RaycastHit>& hits) override;
    void OnHeldHits(const std::vector<engine::RaycastHit>& hits) override;

private:
    // A transparent stamp with its lower-left corner at a texture coordinate; the parts off the texture are
    // dropped.
    void StampAt(engine::Vector2 uv);
};

// Makes its template's copy when first activated.
class EraseObjGameControl : public engine::Behaviour {
    RW_COMPONENT(EraseObjGameControl, engine::Behaviour)
    engine::Ref<engine::GameObject> gameTemplate;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("gameTemplate", gameTemplate);
    }

protected:
    void Start() override;
};
