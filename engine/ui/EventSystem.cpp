/*
 * Finds what lies under the pointer and turns successive down/up samples into press, click, drag
 * and selection calls. A hook in the input phase refits the canvases, polls the pointer source and
 * hands the sample to the first enabled event system, whose Process runs the hit test and then
 * Press, Release and Drag in that order. Hits come from the cached drawn lists plus registered ray
 * casters, and one comparison ranks them all. Handlers run in the middle of these steps and may
 * destroy objects or the event system itself, so state is held by handle and checked again after
 * calls. The same drawn lists also serve to paint overlay UI into screen captures.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/CallbackList.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHooks.h"

namespace engine {

namespace {

// Kept in the order of enabling, which is what decides current(). Being local to the function, the
// list is built on first use and does not depend on static initialization order.
std::vector<Ref<EventSystem>>& systems() {
    static std::vector<Ref<EventSystem>> s;
    return s;
}

// Empty until SetPointerSource is called; the input hook tests for that before polling.
EventSystem::PointerSource& source() {
    static EventSystem::PointerSource s;
    return s;
}

CallbackList<EventSystem::Raycaster>& casters() {
    static CallbackList<EventSystem::Raycaster> c;
    return c;
}

// Appends one root canvas's hits in drawing order, bottom first; RaycastAll sorts them later. A
// canvas in a camera mode for which no event camera is found is tested like an overlay, with
// screen pixels as world positions.
void GraphicRaycast(const ui_detail::DrawnCanvas& drawn, Vector2 pos, std::vector<RaycastResult>& out) {
    Canvas* root = drawn.canvas.get();
    if (!root) return;
    Camera* cam = root->eventCamera();
    bool overlay = root->renderMode() == RenderMode::ScreenSpaceOverlay || !cam;
    // A camera canvas can be hit only inside the part of the screen its camera covers.
    if (cam && !cam->pixelRect().Contains(pos)) return;
    Ray ray = RectTransformUtility::ScreenPointToRay(overlay ? nullptr : cam, pos);
    int index = 0;
    for (const ui_detail::DrawnGraphic& d : drawn.graphics) {
        Graphic* g = d.graphic.get();
        // Destroyed meanwhile, or its destruction asked for this frame: no longer drawn.
        if (!g || g->destroyRequested()) continue;
        if (!g->raycastTarget() || !g->Raycast(pos, overlay ? nullptr : cam)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.canvas = Ref<Canvas>(root);
        r.depth = d.depth;
        r.sortingOrder = d.sortingOrder;
        r.screenPosition = pos;
        r.casterId = root->GetInstanceID();
        if (!overlay) {
            // Meets the ray with the graphic's plane: distance = fwd·(position - origin) /
            // fwd·direction. With fwd and direction both (0, 0, 1), the origin at z 0 and the
            // graphic at z 100, that is 100 / 1 = 100; a graphic at z -5 gives -5 and is dropped.
            // A ray parallel to the plane would divide by zero, so it counts as distance 0.
            Vector3 fwd = g->transform()->forward();
            float denom = Vector3::Dot(fwd, ray.direction);
            float dist = denom != 0.0f ? Vector3::Dot(fwd, g->transform()->position() - ray.origin) / denom : 0.0f;
            if (dist < 0) continue;  // behind the camera
            r.distance = dist;
            r.worldPosition = ray.GetPoint(dist);
            r.hasCamera = true;
            r.cameraDepth = cam->depth();
        } else {
            r.worldPosition = Vector3(pos.x, pos.y, 0);
            // Camera hits keep the INT_MIN defaults of these two fields, so in Topmost an overlay
            // hit with any higher sorting order ranks before them.
            r.sortOrderPriority = root->sortingOrder();
            r.renderOrderPriority = root->renderOrder();
        }
        // Counted after the rejections, so it numbers this canvas's accepted hits from 0; it is
        // the last tie-break in Topmost.
        r.index = index++;
        out.push_back(r);
    }
}

// True when a ranks above b. Between casters, camera depth decides if both hits have a camera,
// then the overlay priorities. After that the canvas sorting order outweighs depth: on one root, a
// hit of order 5 and depth 1 beats one of order 0 and depth 9.
bool Topmost(const RaycastResult& a, const RaycastResult& b) {
    if (a.casterId != b.casterId) {
        if (a.hasCamera && b.hasCamera && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortOrderPriority != b.sortOrderPriority) return a.sortOrderPriority > b.sortOrderPriority;
        if (a.renderOrderPriority != b.renderOrderPriority) return a.renderOrderPriority > b.renderOrderPriority;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth restarts at 0 for each root canvas, so it says nothing about hits from different
    // casters.
    if (a.casterId == b.casterId && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Screen captures show the overlay canvases' images and raw images as flat pictures.
void PaintUi(Texture2D& frame, float scale) {
    // The UI is drawn into a render target that starts as a copy of the frame, so it lands on top
    // of the captured scene; the result is read back into the frame at the end.
    auto rt = std::make_unique<RenderTexture>(frame.width(), frame.height());
    rt->Create();
    rt->uploaded() = frame.cpuPixels();
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::active(rt.get());
    GL::PushMatrix();
    // Drawing coordinates are now frame pixels with y = 0 at the bottom, matching overlay world
    // positions once multiplied by scale.
    GL::LoadPixelMatrix(0, static_cast<float>(frame.width()), 0, static_cast<float>(frame.height()));
    // One pixel, refilled with the tint for each graphic that has no texture.
    auto tinted = std::make_unique<Texture2D>(1, 1);
    // Bottom first, as the hit test ranks overlay canvases: the lower sorting order, then the earlier enabled.
    std::vector<const ui_detail::DrawnCanvas*> overlays;
    // The pointers refer into the cached list itself, so nothing may cause Drawn() to rebuild it
    // until painting is done.
    for (const ui_detail::DrawnCanvas& drawn : ui_detail::Drawn())
        if (Canvas* root = drawn.canvas.get(); root && root->renderMode() == RenderMode::ScreenSpaceOverlay)
            overlays.push_back(&drawn);
    // The sort must be stable: Drawn() lists the roots in render order, and canvases of equal
    // sorting order have to keep it.
    std::stable_sort(overlays.begin(), overlays.end(), [](const auto* a, const auto* b) {
        return a->canvas->sortingOrder() < b->canvas->sortingOrder();
    });
    for (const ui_detail::DrawnCanvas* drawn : overlays) {
        for (const ui_detail::DrawnGraphic& d : drawn->graphics) {
            Graphic* g = d.graphic.get();
            if (!g || g->destroyRequested()) continue;
            RectTransform* r = g->rectTransform();
            if (!r) continue;
            auto c = r->GetWorldCorners();
            // Takes the upright box around the four corners, so a rotated graphic is painted
            // unrotated at its bounding size. Corners at x 10 and 110 with scale 2 give x0 = 20
            // and x1 = 220.
            float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) * scale, x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) * scale;
            float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}) * scale, y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y}) * scale;
            const Texture* tex = nullptr;
            Rect uv(0, 0, 1, 1);
            if (auto* img = dynamic_cast<Image*>(g)) {
                // Filled images keep their left or bottom part: x0 = 20 and x1 = 220 with a fill
                // amount of 0.25 move x1 to 70.
                if (img->type() == ImageType::Filled && img->fillMethod() == FillMethod::Horizontal)
                    x1 = x0 + (x1 - x0) * img->fillAmount();
                if (img->type() == ImageType::Filled && img->fillMethod() == FillMethod::Vertical)
                    y1 = y0 + (y1 - y0) * img->fillAmount();
                if (Sprite* s = img->sprite(); s && s->texture()) {
                    tex = s->texture();
                    Rect sr = s->rect();
                    // Turns the sprite's rectangle from texture pixels into fractions: (64, 0, 32,
                    // 32) in a 128 x 64 texture becomes (0.5, 0, 0.25, 0.5).
                    uv = Rect(sr.x / tex->width(), sr.y / tex->height(), sr.width / tex->width(), sr.height / tex->height());
                }
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                tex = raw->texture();
                uv = raw->uvRect();
            } else {
                continue;  // text is not rasterised
            }
            Color tint = g->color();
            if (!tex) {
                tinted->Fill(tint);
                tinted->Apply();
                tex = tinted.get();
                uv = Rect(0, 0, 1, 1);
            } else if (tint != Color::white()) {
                // Multiply the texture by the tint in a scratch copy.
                auto copy = std::make_unique<Texture2D>(tex->width(), tex->height());
                std::vector<Color> px;
                px.reserve(tex->uploaded().size());
                for (Color32 k : tex->uploaded()) px.push_back(Color(k) * tint);
                copy->SetPixels(px);
                copy->Apply();
                // Drawn here because the scratch copy is freed when this block ends. The height is
                // negative on purpose: y0 = 10 and y1 = 60 give a yMin of 60 and a height of -50.
                Graphics::DrawTexture(Rect(x0, y1, x1 - x0, y0 - y1), copy.get(), uv);
                continue;
            }
            // The rectangle's yMin edge shows the texture's top: give the top edge as yMin.
            Graphics::DrawTexture(Rect(x0, y1, x1 - x0, y0 - y1), tex, uv);
        }
    }
    // Matrix and active target are global drawing state, so both go back to what the caller had.
    GL::PopMatrix();
    RenderTexture::active(previous);
    std::vector<Color> px;
    px.reserve(rt->uploaded().size());
    for (Color32 k : rt->uploaded()) px.push_back(k);
    frame.SetPixels(px);
}

}  // namespace

namespace ui_detail {
// Registers the hooks once per process, however often event systems are enabled. They are not
// removed here, so they capture nothing and look up the source and the current system on each
// call.
void EnsureHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    World::AddHook(FramePhase::Input, [] {
        // Refits before polling, so the canvases are current even in frames without a pointer.
        Canvas::ForceUpdateCanvases();
        if (source()) {
            bool down = false;
            Vector2 pos;
            if (source()(down, pos)) EventSystem::ProcessPointer(down, pos);
        }
    });
    Screen::AddSizeListener([] { Canvas::ForceUpdateCanvases(); });
    ScreenCapture::AddPainter(PaintUi);
}
}  // namespace ui_detail

// Other components need only exist and not be awaiting destruction; behaviours must also be active
// and enabled. Execute asks twice, when collecting handlers and just before each call, because an
// earlier handler may have changed the answer.
bool ExecuteEvents::ShouldSend(const Component* c) {
    if (!c || c->destroyRequested()) return false;
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}

// A copy starts with no pointer state and no selection.
EventSystem::EventSystem(const EventSystem& other)
    : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold), sendNavigationEvents(other.sendNavigationEvents) {}

// Visits the two settings only; pointer state and selection are left out.
void EventSystem::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("pixelDragThreshold", pixelDragThreshold);
    v("sendNavigationEvents", sendNavigationEvents);
}

void EventSystem::OnEnable() {
    ui_detail::EnsureHooks();
    // Removing itself first avoids a duplicate entry, and dead handles go at the same time. A
    // system enabled again joins at the back, so another enabled one stays current.
    std::erase_if(systems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    systems().emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(systems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    // A press in progress is abandoned without events.
    pointer_ = PointerEventData();
    // With this cleared, a pointer still held down when the system is enabled again counts as a
    // new press. The selection is not reset here.
    wasDown_ = false;
    seenPointer_ = false;
    hitValid_ = false;
}

EventSystem* EventSystem::current() {
    for (auto& r : systems())
        if (EventSystem* e = r.get(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void EventSystem::ProcessPointer(bool down, Vector2 screenPos) {
    if (EventSystem* e = current()) e->Process(down, screenPos);
}

void EventSystem::SetPointerSource(PointerSource s) {
    ui_detail::EnsureHooks();
    source() = std::move(s);
}

// Answers the id that RemoveRaycaster takes. While any caster is registered, Process repeats the
// hit test on each call.
int EventSystem::AddRaycaster(Raycaster caster) { return casters().Add(std::move(caster)); }

void EventSystem::RemoveRaycaster(int id) { casters().Remove(id); }

// Replaces the contents of results. The canvases use only the position from data, while the extra
// casters get all of it and append to the same list.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    for (const ui_detail::DrawnCanvas& drawn : ui_detail::Drawn()) GraphicRaycast(drawn, data.position, results);
    casters().Walk([&](Raycaster& fn) { World::Guard("ray caster", [&] { fn(data, results); }); });
    if (results.size() > 1) std::stable_sort(results.begin(), results.end(), Topmost);  // (one needs no buffer)
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPos) const {
    PointerEventData data;
    data.position = screenPos;
    std::vector<RaycastResult> out;
    RaycastAll(data, out);
    return out;
}

// The new selection is stored before anyone is told, so OnDeselect handlers already see it, and a
// nested call with the same object returns at once.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    Ref<GameObject> old = selected_;
    selected_ = Ref<GameObject>(go);
    auto notify = [](GameObject* target, bool select) {
        // Handles are collected first, since one Selectable's handler may destroy another or
        // change the component list being walked.
        std::vector<Ref<Selectable>> list;
        for (Selectable* s : target->GetComponents<Selectable>()) list.emplace_back(s);
        for (auto& r : list)
            if (Selectable* s = r.get()) World::Guard("selection", [s, select] { select ? s->OnSelect() : s->OnDeselect(); });
    };
    if (GameObject* o = old.get()) notify(o, false);
    // The deselected control's handlers may have moved the selection or destroyed the object.
    if (GameObject* now = selected_.get(); now && now == go) notify(now, true);
}

void EventSystem::Process(bool down, Vector2 pos) {
    Ref<EventSystem> self(this);
    Canvas::ForceUpdateCanvases();
    // The first sample has no earlier position to compare with, so its delta is zero rather than a
    // jump from the origin.
    pointer_.delta = seenPointer_ ? pos - pointer_.position : Vector2::zero();
    pointer_.position = pos;
    seenPointer_ = true;
    // Press and release are the edges between two samples, so a call yields at most one of them;
    // up, down, down, up gives a press on the second and a release on the fourth.
    bool pressed = down && !wasDown_;
    bool released = !down && wasDown_;
    wasDown_ = down;

    // The hit test reruns only when the pointer moved or something under any point may have changed; screens
    // read what is under a finger every frame, so a change under a still finger is seen at the next frame.
    // Other ray casters and camera canvases depend on more than the UI says, so with them it always runs.
    const bool moved = pos.x != hitPosition_.x || pos.y != hitPosition_.y;
    if (!hitValid_ || moved || ui_detail::HitVersion() != hitVersion_ || !casters().empty() ||
        ui_detail::AnyCameraCanvas()) {
        RaycastAll(pointer_, hits_);
        pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult() : hits_.front();
        hits_.clear();
        hitValid_ = true;
        hitPosition_ = pos;
        // When no change channel is free, each read of the version raises it, so the stored value
        // never matches the next read and the test runs every time.
        hitVersion_ = ui_detail::HitVersion();
    }
    // A copy, not a reference into pointer_: a handler that disables this system resets pointer_
    // while Press or Release is still using the object.
    Ref<GameObject> over = pointer_.pointerCurrentRaycast.gameObject;

    if (pressed) Press(over);
    if (!self) return;
    if (released) Release(over);
    if (!self) return;
    // Not reached with movement in the press frame, because Press zeroes the delta. In the release
    // frame it is skipped, so the last move of a drag brings OnEndDrag but no OnDrag.
    if (down) Drag();
}

void EventSystem::Press(const Ref<GameObject>& over) {
    Ref<EventSystem> self(this);
    PointerEventData& p = pointer_;
    p.eligibleForClick = true;
    p.delta = Vector2::zero();
    p.dragging = false;
    // Set before the handlers run, so an OnPointerDown handler can clear it to make the drag start
    // at the first movement.
    p.useDragThreshold = true;
    p.used = false;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // Pressing anything that is not the selected control clears the selection.
    if (ExecuteEvents::GetEventHandler<Selectable>(over.get()) != selected_.get()) SetSelectedGameObject(nullptr);
    if (!self) return;

    GameObject* pressedGo =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over.get(), p, &IPointerDownHandler::OnPointerDown);
    if (!self) return;
    // An object that handles clicks but not presses still becomes the pressed object, otherwise
    // Release would have nothing to click.
    if (!pressedGo) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());

    float now = Time::unscaledTime;
    // Counts quick presses on the same object, each timed from the one before: presses at 1.0, 1.2
    // and 1.6 seconds count 1, 2 and 1, as the last gap of 0.4 is not under 0.3.
    if (pressedGo && pressedGo == p.lastPress.get())
        p.clickCount = now - p.clickTime < 0.3f ? p.clickCount + 1 : 1;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = Ref<GameObject>(pressedGo);
    p.rawPointerPress = over;
    // The drag target is fixed at the press and may be an ancestor of the pressed object; it hears
    // nothing until Drag sees enough movement.
    p.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.get()));
}

// Sends up, then click, then end of drag, and clears each part of the state after its handlers
// have run, so they can still read it.
void EventSystem::Release(const Ref<GameObject>& over) {
    Ref<EventSystem> self(this);
    PointerEventData& p = pointer_;
    GameObject* press = p.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
    if (!self) return;
    // A click needs the release to resolve to the pressed object. Pressing one button and
    // releasing over another gives the first its OnPointerUp and neither a click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    // Read again because OnPointerUp may have destroyed the object.
    press = p.pointerPress.get();
    if (press && press == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
    if (!self) return;
    p.eligibleForClick = false;
    // Remembered for the click count of the next press. It is empty if a drag took the press away,
    // so that next press counts 1.
    p.lastPress = p.pointerPress;
    p.pointerPress = Ref<GameObject>();
    p.rawPointerPress = Ref<GameObject>();
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
    if (!self) return;
    p.dragging = false;
    p.pointerDrag = Ref<GameObject>();
}

void EventSystem::Drag() {
    Ref<EventSystem> self(this);
    PointerEventData& p = pointer_;
    GameObject* drag = p.pointerDrag.get();
    if (!p.IsPointerMoving() || !drag) return;
    if (!p.dragging) {
        float t = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, moving (6, 7) from the press
        // gives 85 < 100 and no drag; (6, 8) gives 100 and starts it.
        if (!p.useDragThreshold || (p.pressPosition - p.position).sqrMagnitude() >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
            if (!self) return;
            // Set after the call, so OnBeginDrag still sees dragging as false. The first OnDrag
            // follows in the same pass.
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // A drag taken by another object than the pressed one ends the press without a click.
    if (GameObject* press = p.pointerPress.get(); press && press != p.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        if (!self) return;
        p.eligibleForClick = false;
        // With the press emptied, later passes do not repeat OnPointerUp, and Release sends
        // neither up nor click.
        p.pointerPress = Ref<GameObject>();
        p.rawPointerPress = Ref<GameObject>();
    }
    // Looked up again, since OnBeginDrag or OnPointerUp may have destroyed the drag target.
    if (GameObject* d = p.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, p, &IDragHandler::OnDrag);
}

}  // namespace engine
