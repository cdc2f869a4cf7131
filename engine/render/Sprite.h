#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot and a world scale (pixels per unit).
class Sprite : public Asset {
    RW_ASSET(Sprite, Asset)
    Sprite() = default;
    // A world-owned sprite; the pivot is given normalised (0..1 over the rectangle).
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    void VisitFields(FieldVisitor& v) override;
    // A sprite described without a rectangle covers its whole texture.
    void OnLoaded() override;

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return {rect_.x, rect_.y, rect_.z, rect_.w}; }
    // The pivot in pixels from the rectangle's lower-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.z, pivot_.y * rect_.w}; }
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's extent in its own units, around the pivot.
    Bounds bounds() const;
    // Texture coordinates of the rectangle (xMin, yMin, width, height).
    Rect textureRect() const { return rect(); }

private:
    Ref<Texture2D> texture_;
    Vector4 rect_;  // x, y, width, height in pixels
    Vector2 pivot_ = {0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
