#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

class Canvas;

// One thing under a screen point. Results sort topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Canvas> canvas;  // the root canvas of a UI hit; none for other ray casters
    float distance = 0;
    int depth = 0;         // draw order within the root canvas
    int sortingOrder = 0;  // of the (nested, overriding) canvas the hit belongs to
    int index = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;
    // Ordering between ray casters: overlay canvases by their sorting and render order, cameras by depth.
    int sortOrderPriority = INT_MIN;
    int renderOrderPriority = INT_MIN;
    bool hasCamera = false;
    float cameraDepth = 0;
    int casterId = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
    int layer() const { return gameObject ? gameObject->layer : 0; }
};

enum class InputButton { Left, Right, Middle };

// The state of the pointer that an event is about.
class PointerEventData {
public:
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerPress;     // what received the press (or would take the click)
    Ref<GameObject> rawPointerPress;  // what was under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    GameObject* pointerEnter() const { return pointerCurrentRaycast.gameObject.get(); }
};

// Pointer handlers that behaviours implement (alongside engine::Behaviour).
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Delivering an event to the components of an object. Disabled behaviours receive nothing.
struct ExecuteEvents {
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go) return false;
        for (const auto& c : go->components())
            if (ShouldSend(c.get()) && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor that handles H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Calls fn on every component of target that handles H; true when any did.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (ShouldSend(c.get()) && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
        for (auto& r : handlers) {
            Component* c = r.get();
            if (!c || !ShouldSend(c)) continue;
            H* h = dynamic_cast<H*>(c);
            World::Guard("pointer event", [&] { (h->*fn)(data); });
        }
        return !handlers.empty();
    }
    // Executes on the nearest handler at or above root; answers it.
    // Null when the handler's object did not survive the call.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
        Ref<GameObject> h(GetEventHandler<H>(root));
        if (h) Execute<H>(h.get(), data, fn);
        return h.get();
    }

private:
    static bool ShouldSend(const Component* c);
};

// Turns pointer state into UI events: press, drag (past a threshold), release and click, delivered to the
// topmost UI ray cast hit under the pointer (or its nearest handling ancestor), and keeps the selected object.
class EventSystem : public Behaviour {
    RW_COMPONENT(EventSystem, Behaviour)
    EventSystem() = default;
    EventSystem(const EventSystem& other);
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled event system, or null.
    static EventSystem* current();
    // The frame's pointer state for the current event system (the input module calls it once per frame).
    static void ProcessPointer(bool down, Vector2 screenPos);
    // A source polled once per frame at the start of the frame; answers false when there is no pointer.
    using PointerSource = std::function<bool(bool& down, Vector2& screenPos)>;
    static void SetPointerSource(PointerSource source);

    // Extra ray casters (for scene objects): they add their hits; the event system sorts all of them.
    using Raycaster = std::function<void(const PointerEventData& data, std::vector<RaycastResult>& out)>;
    static int AddRaycaster(Raycaster caster);
    static void RemoveRaycaster(int id);

    // Everything under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPos) const;
    bool IsPointerOverGameObject() const { return pointer_.pointerCurrentRaycast.isValid(); }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    const PointerEventData& pointer() const { return pointer_; }

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    void Process(bool down, Vector2 screenPos);

private:
    // Handlers may destroy anything, the object under the pointer included: it is held by handle.
    void Press(const Ref<GameObject>& over);
    void Release(const Ref<GameObject>& over);
    void Drag();
    PointerEventData pointer_;
    bool wasDown_ = false;
    bool seenPointer_ = false;
    Ref<GameObject> selected_;
    // The last hit test: where, and the UI's hit version then.
    bool hitValid_ = false;
    Vector2 hitPosition_;
    uint64_t hitVersion_ = 0;
    std::vector<RaycastResult> hits_;  // scratch, kept for its capacity
};

}  // namespace engine
