#pragma once
// What the touch-to-world mini games share: the finger's offset on the reference screen, the object that
// follows the finger in the world, and the percentage texts of their progress bars.
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Math.h"

namespace screens {

// An offset given in pixels of the 1080 x 2400 reference screen, scaled per axis to the real screen.
engine::Vector2 ReferenceOffset(float x, float y);
// The pointer's screen position (pixels from the lower-left corner).
engine::Vector2 PointerPosition();
// Places an object at the world point under a screen point, at the object's current depth from the main camera
// (nothing without a camera or an object).
void FollowScreenPoint(engine::GameObject* obj, engine::Vector2 screenPoint);
// The bar's text for a progress 0..1: the progress with two decimals, read back, times 100, truncated, and "%",
// all in single precision (11 of 16 shows "69%", 7 of 12 "58%").
std::string PercentText(float progress);

}  // namespace screens
