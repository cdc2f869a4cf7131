/*
 * Converts between screen pixels, world positions and progress texts for games played by dragging
 * a finger.
 */
#include "screens/TouchToWorld.h"

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "foundation/MyTool.h"

using namespace engine;

namespace screens {

// On a 540 x 1200 screen, (100, 100) becomes (50, 50).
Vector2 ReferenceOffset(float x, float y) {
    return {x * static_cast<float>(Screen::width) / 1080.0f, y * static_cast<float>(Screen::height) / 2400.0f};
}

Vector2 PointerPosition() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}

void FollowScreenPoint(GameObject* obj, Vector2 screenPoint) {
    Camera* cam = Camera::main();
    if (!obj || !cam) return;
    float depth = cam->WorldToScreenPoint(obj->transform()->position()).z;
    obj->transform()->position(cam->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, depth)));
}

std::string PercentText(float progress) {
    // Kept in float on purpose: 0.58f times 100 rounds to 58, whereas in double it stays just
    // below and would truncate to 57.
    const float hundredths = MyTool::GetFloatSubXiaoShu(progress, 2) * 100.0f;
    return std::to_string(static_cast<int32_t>(hundredths)) + "%";
}

}  // namespace screens
