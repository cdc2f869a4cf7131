#pragma once
// The car-wash screen's wiping tool: the finger rubs the rag over the car, and every dirt piece whose check cube a
// ray through the touch point meets disappears; when no check cube is left the car is handed back to the runner.
// The car-wash trigger writes the car's dirt nodes, the rag and the scrub sound into it before the screen opens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"

// What the wiping tools share: their fields and the finger's press, hold and release.
class WipeToolBase : public engine::Behaviour {
public:
    using Super = engine::Behaviour;
    // Parent of the check cubes "checkCaChuCube_<n>".
    engine::Ref<engine::GameObject> checkCubeObjsPar;
    // The dirt node, hidden when the car is clean.
    engine::Ref<engine::GameObject> erasedObj;
    // The dirt texture the pixel-erasing tool wipes; the car-wash tool never changes it.
    engine::Ref<engine::Texture2D> erasedMaterialMap;
    bool isFinish = false;
    // Stamps between two ray casts, the transparent stamp, the previous hit on the dirt surface, the hit in
    // texture pixels and the texture as it was (the pixel-erasing tool's).
    int32_t precisione = 0;
    std::vector<engine::Color> eraserTexturePixels;
    engine::RaycastHit hitPrima;
    engine::Vector2 pixelUV;
    std::vector<engine::Color> originPixels;
    // Touch point of the previous ray cast, its movement since then, and the touch point at the press.
    engine::Vector2 lastMousePosition;
    engine::Vector2 mouseDeltaPosition;
    engine::Vector2 pressDownPos;
    bool canCheck = false;
    // The rag that follows the finger.
    engine::Ref<engine::GameObject> maBu;
    // Screen offset from the finger to the touch point, in pixels.
    engine::Vector2 inputOffset;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // One frame of the finger: on the press the hits under the touch point go to OnPressHits; while held, OnHeld
    // runs, the rag follows and, unless the touch point still sits where it was pressed or lies over the UI, the
    // hits go to OnHeldHits; then OnRelease on the release. Answers false when the frame stopped early (the press
    // over the UI, or a still or covered finger while held): the caller then skips its completion check.
    bool StepFinger();
    virtual void OnPressHits(const std::vector<engine::RaycastHit>&) {}
    virtual void OnHeld(engine::Vector2) {}
    virtual void OnHeldHits(const std::vector<engine::RaycastHit>& hits) { OnPressHits(hits); }
    virtual void OnRelease() {}
};

class ErasedMaterialMapTool : public WipeToolBase {
    RW_COMPONENT(ErasedMaterialMapTool, WipeToolBase)
    // Parent of the dirt pieces "1", "2", ...; check cube n belongs to piece n.
    engine::Ref<engine::GameObject> zangs;
    // The scrub sound; none while the sound is off.
    engine::Ref<engine::AudioSource> qiCheCaChuAudioSource;
    // Seconds the finger has rested, and the movement (pixels) that counts as rubbing.
    float timeSinceLastMove = 0;
    float moveThreshold = 0.1f;

    static constexpr float kRestBeforePause = 0.5f;
    static constexpr float kHandBackDelay = 1.0f;

    void VisitFields(engine::FieldVisitor& v) override;

    // Starts a wipe with the hand-over's nodes (the screen's activation calls it).
    void Init();
    // Progress text and bar, and the hand-back once no check cube is active.
    void checkedIsFinish();
    // The pixel-erasing tool's operations; this tool wipes by dirt pieces, not pixels.
    void ResumeMaterialMap() {}
    void Paint(int32_t, int32_t, bool) {}
    void EraseEllipse(engine::Texture2D*, int32_t, int32_t, int32_t, int32_t) {}

protected:
    void Update() override;
    void OnPressHits(const std::vector<engine::RaycastHit>& hits) override;
    void OnHeld(engine::Vector2 touch) override;
    void OnRelease() override;

private:
    // Hides dirt piece id under zangs (a missing piece is skipped).
    void CaChu(int32_t id);
    void HideTip();
    void PauseScrub();
};

namespace wipe {

// The touch point's offset from the finger: 180 reference pixels left and 182 up, scaled to the screen.
engine::Vector2 InputOffset();
// Every collider along the main camera's ray through a screen point, nearest first (none without a camera).
std::vector<engine::RaycastHit> RayAll(engine::Vector2 screenPoint);
// Deactivates every hit whose object is a check cube ("checkCaChuCube_" in its name) and answers the number each
// one's name carries (its second "_" part; 0 when that is not a number).
std::vector<int32_t> HideCheckCubes(const std::vector<engine::RaycastHit>& hits);

}  // namespace wipe
