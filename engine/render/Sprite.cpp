/*
 * Makes sprites from a rectangle of a texture, fills in missing values after loading and computes
 * a sprite's size in units.
 */
#include "engine/render/Sprite.h"

#include "engine/core/World.h"

namespace engine {

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    Sprite* p = s.get();
    p->texture_ = Ref<Texture2D>(texture);
    p->rect_ = {rect.x, rect.y, rect.width, rect.height};
    p->pivot_ = pivot;
    // bounds() divides by this value, so zero and negative values become 100.
    p->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    if (texture) p->name = texture->name;
    World::Adopt(std::move(s));
    return p;
}

void Sprite::VisitFields(FieldVisitor& v) {
    v("texture", texture_);
    v("rect", rect_);
    v("pivot", pivot_);
    v("pixelsPerUnit", pixelsPerUnit_);
}

void Sprite::OnLoaded() {
    if (pixelsPerUnit_ <= 0) pixelsPerUnit_ = 100.0f;
    if ((rect_.z <= 0 || rect_.w <= 0) && texture_)
        rect_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

// The pivot is the origin. 200 x 100 pixels at 100 per unit measure 2 x 1; a pivot of (0, 0) then
// puts the centre at (1, 0.5).
Bounds Sprite::bounds() const {
    Vector3 size(rect_.z / pixelsPerUnit_, rect_.w / pixelsPerUnit_, 0);
    Vector3 center((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0);
    return Bounds(center, size);
}

}  // namespace engine
