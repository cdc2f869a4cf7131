#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::ui_detail {

// Registers the UI's frame hook (canvas refit, pointer polling), its screen-size listener and its screen
// capture painter, once.
void EnsureHooks();

// A graphic of a root canvas in draw order, with the sorting order of the (nested) canvas it belongs to.
struct DrawnGraphic {
    Ref<Graphic> graphic;
    int depth;
    int sortingOrder;
};
struct DrawnCanvas {
    Ref<Canvas> canvas;
    std::vector<DrawnGraphic> graphics;
};

// The live root canvases in render order, each with its live graphics in draw order. The lists are kept
// between frames and rebuilt only when something they depend on changed: a graphic or canvas switched on or
// off, a canvas's sorting or mode, any reparenting or sibling reorder, a watched transform destroyed.
const std::vector<DrawnCanvas>& Drawn();
// True when a live root canvas casts through a camera: its hits then depend on the camera as well.
bool AnyCameraCanvas();

// A number that changes whenever what lies under a screen point may have changed: the drawn lists, a
// ray cast target switched, a rectangle resized, or any transform of the UI trees (or above their root
// canvases) moved.
uint64_t HitVersion();

// Notes for the caches above.
void DrawnChanged();
void HitChanged();

}  // namespace engine::ui_detail
