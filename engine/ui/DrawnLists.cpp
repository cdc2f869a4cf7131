// The drawn lists of the live root canvases, kept between frames. Walking the UI trees every frame was most
// of an idle frame's cost; the lists now follow notices instead: the UI's own components say when what they
// draw or where they lie changed, the transforms of the UI trees are watched through a change channel, and
// reparenting anywhere is seen through the transforms' hierarchy count.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiHooks.h"

namespace engine::ui_detail {

namespace {

struct Cache {
    std::vector<DrawnCanvas> canvases;
    std::vector<Ref<Transform>> watched;
    std::vector<TransformChanges::Entry> moved;  // scratch
    bool stale = true;
    bool camera = false;
    uint64_t version = 1;
    uint64_t hierarchy = 0;
    int channel = -2;  // -2: not opened yet, -1: none free
};

Cache& C() {
    static Cache* c = new Cache();  // never destroyed: graphics may be switched off during static destruction
    return *c;
}

void Watch(Cache& c, Transform* t) {
    if (c.channel < 0 || TransformChanges::Watched(*t, c.channel)) return;
    TransformChanges::Watch(*t, c.channel, true);
    c.watched.emplace_back(t);
}

void Collect(Cache& c, GameObject* go, int sortingOrder, bool isRoot, int& depth, std::vector<DrawnGraphic>& out) {
    if (!go->activeSelf()) return;
    if (!isRoot)
        if (Canvas* nested = go->GetComponent<Canvas>()) {
            if (!nested->enabled()) return;  // a switched-off canvas draws nothing below it
            if (nested->overrideSorting()) sortingOrder = nested->sortingOrder();
        }
    Watch(c, go->transform());
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({Ref<Graphic>(g), depth++, sortingOrder});
    for (Transform* child : go->transform()->children()) Collect(c, child->gameObject(), sortingOrder, false, depth, out);
}

// Takes the channel's notices and the hierarchy count: a move makes the hits stale, a watched transform
// destroyed (replaced by a rect transform, say) or any reparenting makes the lists stale too.
void Poll(Cache& c) {
    if (c.channel == -1) {
        ++c.version;  // nothing tells us about moves: every hit test runs
    } else if (c.channel >= 0) {
        TransformChanges::Take(c.channel, c.moved);
        if (!c.moved.empty()) {
            ++c.version;
            for (const auto& e : c.moved)
                if (!e.handle.alive()) c.stale = true;
        }
    }
    if (Transform::hierarchyVersion() != c.hierarchy) {
        c.hierarchy = Transform::hierarchyVersion();
        c.stale = true;
    }
}

void Rebuild(Cache& c) {
    if (c.channel == -2) c.channel = TransformChanges::OpenChannel();
    for (const Ref<Transform>& r : c.watched)
        if (Transform* t = r.get()) TransformChanges::Watch(*t, c.channel, false);
    c.watched.clear();
    c.canvases.clear();
    c.camera = false;
    for (Canvas* root : Canvas::liveRootCanvases()) {
        // What holds a root canvas places it too (a world-space canvas under a scene object).
        for (Transform* p = root->transform()->parent(); p; p = p->parent()) Watch(c, p);
        DrawnCanvas& d = c.canvases.emplace_back();
        d.canvas = Ref<Canvas>(root);
        int depth = 0;
        Collect(c, root->gameObject(), root->sortingOrder(), true, depth, d.graphics);
        if (root->renderMode() != RenderMode::ScreenSpaceOverlay) c.camera = true;
    }
    c.stale = false;
    c.hierarchy = Transform::hierarchyVersion();
    ++c.version;
}

}  // namespace

const std::vector<DrawnCanvas>& Drawn() {
    Cache& c = C();
    Poll(c);
    if (c.stale) Rebuild(c);
    return c.canvases;
}

bool AnyCameraCanvas() {
    Drawn();
    return C().camera;
}

uint64_t HitVersion() {
    Drawn();
    return C().version;
}

void DrawnChanged() {
    C().stale = true;
    ++C().version;
}

void HitChanged() { ++C().version; }

}  // namespace engine::ui_detail
