/*
 * Turns events from an input source into the mouse, key, touch and axis state that game code
 * queries. A hook in the Input phase, added by the first SetSource or AddPointerListener call,
 * runs SampleFrame: it clears the one-frame flags, polls the source, applies the events in order,
 * links touch and mouse, steps the key axes and tells the pointer listeners. Queries read the one
 * shared InputState, so answers hold until the next sample or Reset. ScriptedInput is a source
 * that replays events queued by frame number.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
constexpr int kKeySlots = 512;

struct KeyAxis {
    float value = 0;
};

// held lasts from press to release; down and up mark changes and last until the next SampleFrame
// clears them. The key arrays follow the same rule. realTouches persists between frames, while
// touches is rebuilt from it in each sample.
struct InputState {
    std::shared_ptr<InputSource> source;
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeySlots> keyHeld{}, keyDown{}, keyUp{};
    Vector2 mouse, mouseDelta;
    bool mouseFromTouch = false;       // button 0 is currently held on behalf of a touch
    std::vector<int> landed;           // fingers that came down in the frame being sampled
    std::vector<Touch> realTouches;    // as the source reports them
    std::vector<Touch> touches;        // what game code sees: real ones, or the one made from the mouse
    KeyAxis horizontal, vertical;
    std::set<std::string> unknownAxesLogged;
    CallbackList<Input::PointerListener> listeners;
    std::vector<InputEvent> events;  // the frame's events from the source (kept for its room)
    int hookId = 0;
};

InputState& St() {
    static InputState* s = new InputState();  // lives through static destruction
    return *s;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
int KeySlot(KeyCode k) {
    int v = static_cast<int>(k);
    return v > 0 && v < kKeySlots ? v : -1;
}
int MouseKeyButton(KeyCode k) {
    int v = static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0);
    return ValidButton(v) ? v : -1;
}

// Flags record real changes, so a repeated press while held does nothing. A press and release
// within one frame leaves both down and up set with held false, which SampleFrame relies on to
// replay quick taps.
void SetButton(InputState& s, int b, bool pressed) {
    if (!ValidButton(b)) return;
    if (pressed && !s.held[b]) {
        s.held[b] = true;
        s.down[b] = true;
    } else if (!pressed && s.held[b]) {
        s.held[b] = false;
        s.up[b] = true;
    }
}

void SetKey(InputState& s, KeyCode k, bool pressed) {
    int slot = KeySlot(k);
    if (slot < 0) return;
    if (pressed && !s.keyHeld[slot]) {
        s.keyHeld[slot] = true;
        s.keyDown[slot] = true;
    } else if (!pressed && s.keyHeld[slot]) {
        s.keyHeld[slot] = false;
        s.keyUp[slot] = true;
    }
}

// Lifted fingers are passed over, so a finger that lifts and lands again in one frame gets a
// second entry with the same id.
Touch* FindTouch(std::vector<Touch>& ts, int id) {
    for (auto& t : ts)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Apply(InputState& s, const InputEvent& e, float dt) {
    switch (e.kind) {
        case InputEvent::Kind::PointerMove:
            // Measured before mouse is overwritten, and summed: from x 10, moves to 14 and then 20
            // in one frame give 4 + 6 = 10.
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            break;
        case InputEvent::Kind::PointerWarp:
            // A warp changes the position and adds no delta, so the jump does not show on the
            // Mouse X and Mouse Y axes.
            s.mouse = e.position;
            break;
        case InputEvent::Kind::ButtonDown:
            SetButton(s, e.index, true);
            break;
        case InputEvent::Kind::ButtonUp:
            SetButton(s, e.index, false);
            break;
        case InputEvent::Kind::KeyDown:
            SetKey(s, e.key, true);
            break;
        case InputEvent::Kind::KeyUp:
            SetKey(s, e.key, false);
            break;
        case InputEvent::Kind::TouchDown:
            if (Touch* t = FindTouch(s.realTouches, e.index)) {
                // A second landing of a finger that is already down is a move.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            } else {
                Touch fresh;
                fresh.fingerId = e.index;
                fresh.position = e.position;
                fresh.deltaTime = dt;
                fresh.phase = TouchPhase::Began;
                s.realTouches.push_back(fresh);
                s.landed.push_back(e.index);
            }
            break;
        case InputEvent::Kind::TouchMove:
            if (Touch* t = FindTouch(s.realTouches, e.index)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Kind::TouchUp:
            // The entry stays in the list at its last position for the rest of the frame and is
            // erased at the start of the next sample.
            if (Touch* t = FindTouch(s.realTouches, e.index)) t->phase = TouchPhase::Ended;
            break;
    }
}

// With a rate of 3 per second and dt 0.1, a value of 0.5 and a target of -1 first snap to 0, then
// move to -0.3. A target of 0 uses the gravity rate instead of the sensitivity.
void StepKeyAxis(KeyAxis& axis, float target, float dt) {
    // Reversing direction snaps through zero first, so a change of key answers at once.
    if (target != 0 && axis.value != 0 && (target > 0) != (axis.value > 0)) axis.value = 0;
    float rate = target != 0 ? Input::keyAxisSensitivity : Input::keyAxisGravity;
    axis.value = Mathf::MoveTowards(axis.value, target, rate * dt);
}

// Keys for the same direction count once, so D with RightArrow gives 1, and opposite directions
// cancel to 0.
float RawKeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    float v = 0;
    if (Input::GetKey(posA) || Input::GetKey(posB)) v += 1;
    if (Input::GetKey(negA) || Input::GetKey(negB)) v -= 1;
    return v;
}
float RawHorizontal() { return RawKeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow); }
float RawVertical() { return RawKeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow); }

bool AxisKnown(const std::string& name) {
    if (name == "Mouse X" || name == "Mouse Y" || name == "Horizontal" || name == "Vertical") return true;
    InputState& s = St();
    // insert reports true the first time a name appears, so a query repeated each frame logs one
    // error per name until Reset.
    if (s.unknownAxesLogged.insert(name).second) Debug::LogError("Input axis " + name + " is not set up");
    return false;
}

}  // namespace

// ---- sampling ----

void Input::SampleFrame() {
    InputState& s = St();
    const float dt = Time::unscaledDeltaTime;
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDelta = Vector2::zero();
    s.landed.clear();
    const bool heldBefore = s.held[0];

    // Touches that ended last frame are gone; the rest stand still until an event says otherwise.
    std::erase_if(s.realTouches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // deltaTime grows while a finger rests and drops back to one frame's dt when it moves: with dt
    // 0.02, a move followed by two still frames reads 0.06, and the next move reads 0.02.
    for (auto& t : s.realTouches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        t.deltaTime += dt;
    }

    std::vector<InputEvent>& events = s.events;
    events.clear();
    // A source that throws is logged, and the frame goes on with whatever events it had added
    // before the throw.
    if (s.source) World::Guard("input source", [&] { s.source->Poll(events); });
    for (const auto& e : events) Apply(s, e, dt);
    for (auto& t : s.realTouches)
        if (t.phase == TouchPhase::Moved) t.deltaTime = dt;

    // A phone: the first touch is also the mouse.
    if (simulateMouseWithTouches && (!s.realTouches.empty() || s.mouseFromTouch)) {
        // The front entry alone drives the mouse. If it lifts while another finger stays down, the
        // button goes up in this frame and down again in the next, when that finger has moved to
        // the front.
        const bool touching = !s.realTouches.empty() && s.realTouches.front().phase != TouchPhase::Ended &&
                              s.realTouches.front().phase != TouchPhase::Canceled;
        if (!s.realTouches.empty()) {
            const Touch& first = s.realTouches.front();
            // Landing far from the last pointer position gives no delta, so a tap does not read as
            // a drag.
            s.mouseDelta = first.phase == TouchPhase::Began ? Vector2::zero() : first.deltaPosition;
            s.mouse = first.position;
            // A finger that landed and lifted within this frame is a press and a release of the button.
            if (!touching && !s.held[0] &&
                std::find(s.landed.begin(), s.landed.end(), first.fingerId) != s.landed.end())
                SetButton(s, 0, true);
        }
        // For the tap above, this is the release that follows the press, leaving both down and up
        // set. With no touches left, it releases a button still held for a finger.
        SetButton(s, 0, touching);
        s.mouseFromTouch = touching;
    }

    // A copy, so the finger made from the mouse below never enters realTouches, where the next
    // sample would take it for a real touch and drive the mouse from it.
    s.touches = s.realTouches;
    // The desktop: button 0 shows as one finger while held and in the frame it is released.
    if (s.touches.empty() && simulateTouchFromMouse && (s.held[0] || s.up[0])) {
        Touch t;
        t.fingerId = 0;
        t.position = s.mouse;
        t.deltaTime = dt;
        // Release is tested before press, so a click that starts and ends within one frame shows
        // as Ended alone.
        if (s.up[0]) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = s.mouseDelta;
        } else if (s.down[0]) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = s.mouseDelta;
            t.phase = s.mouseDelta == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(t);
    }

    StepKeyAxis(s.horizontal, RawHorizontal(), dt);
    StepKeyAxis(s.vertical, RawVertical(), dt);

    // Listeners hear the held state; a button that went down and up within this frame is heard as each
    // state in turn, so a quick tap still presses and releases (and clicks) what lies under it.
    const bool held = s.held[0];
    std::array<bool, 3> states{held};
    size_t stateCount = 1;
    if (s.down[0] && s.up[0]) {
        // With both flags set, an unchanged held state means two steps: a tap from released is
        // heard as true, false. A changed one means three: down, up, down from released is heard
        // as true, false, true.
        states = held == heldBefore ? std::array<bool, 3>{!held, held} : std::array<bool, 3>{held, !held, held};
        stateCount = held == heldBefore ? 2 : 3;
    }
    const Vector2 pos = s.mouse;
    s.listeners.Walk([&](PointerListener& fn) {
        // Guarded call by call, so a listener that throws on the press still hears the release,
        // and the other listeners still run.
        for (size_t i = 0; i < stateCount; ++i) World::Guard("pointer listener", [&] { fn(states[i], pos); });
    });
}

void Input::EnsureHooked() {
    InputState& s = St();
    // A hookId of 0 means no hook yet. Reset leaves it alone, so sampling is not hooked twice.
    if (s.hookId == 0) s.hookId = World::AddHook(FramePhase::Input, [] { Input::SampleFrame(); });
}

// A null source is accepted and sampling goes on without events. Held buttons and keys carry over
// when the source changes.
void Input::SetSource(std::shared_ptr<InputSource> source) {
    EnsureHooked();
    St().source = std::move(source);
}

InputSource* Input::source() { return St().source.get(); }

int Input::AddPointerListener(PointerListener listener) {
    EnsureHooked();
    return St().listeners.Add(std::move(listener));
}

void Input::RemovePointerListener(int id) { St().listeners.Remove(id); }

// Drops the source and the sampled state without raising up flags. Listeners and the frame hook
// stay, so whoever added a listener must still remove it by id.
void Input::Reset() {
    InputState& s = St();
    s.source.reset();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouse = s.mouseDelta = Vector2::zero();
    s.mouseFromTouch = false;
    s.realTouches.clear();
    s.touches.clear();
    s.horizontal = s.vertical = KeyAxis{};
    s.unknownAxesLogged.clear();
    simulateTouchFromMouse = false;
    simulateMouseWithTouches = true;
}

// ---- queries ----

bool Input::GetMouseButton(int b) { return ValidButton(b) && St().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && St().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && St().up[b]; }
Vector3 Input::mousePosition() { return Vector3(St().mouse); }
Vector2 Input::mousePositionDelta() { return St().mouseDelta; }

int Input::touchCount() { return static_cast<int>(St().touches.size()); }
const std::vector<Touch>& Input::touches() { return St().touches; }
Touch Input::GetTouch(int index) {
    const auto& ts = St().touches;
    if (index < 0 || index >= static_cast<int>(ts.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(ts.size()) + ")");
        return Touch{};
    }
    return ts[static_cast<size_t>(index)];
}

// Mouse codes are redirected to the button state first, so Mouse0 also answers for a button held
// on behalf of a touch.
bool Input::GetKey(KeyCode k) {
    if (int b = MouseKeyButton(k); b >= 0) return GetMouseButton(b);
    int slot = KeySlot(k);
    return slot >= 0 && St().keyHeld[slot];
}
bool Input::GetKeyDown(KeyCode k) {
    if (int b = MouseKeyButton(k); b >= 0) return GetMouseButtonDown(b);
    int slot = KeySlot(k);
    return slot >= 0 && St().keyDown[slot];
}
bool Input::GetKeyUp(KeyCode k) {
    if (int b = MouseKeyButton(k); b >= 0) return GetMouseButtonUp(b);
    int slot = KeySlot(k);
    return slot >= 0 && St().keyUp[slot];
}
bool Input::anyKey() {
    const InputState& s = St();
    return std::ranges::any_of(s.held, [](bool b) { return b; }) ||
           std::ranges::any_of(s.keyHeld, [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    const InputState& s = St();
    return std::ranges::any_of(s.down, [](bool b) { return b; }) ||
           std::ranges::any_of(s.keyDown, [](bool b) { return b; });
}

// Mouse axes are the frame's movement times the sensitivity, not scaled by dt. The last return can
// assume Vertical because AxisKnown has turned other names away.
float Input::GetAxis(const std::string& name) {
    if (!AxisKnown(name)) return 0;
    const InputState& s = St();
    if (name == "Mouse X") return s.mouseDelta.x * mouseAxisSensitivity;
    if (name == "Mouse Y") return s.mouseDelta.y * mouseAxisSensitivity;
    if (name == "Horizontal") return s.horizontal.value;
    return s.vertical.value;
}

float Input::GetAxisRaw(const std::string& name) {
    if (!AxisKnown(name)) return 0;
    const InputState& s = St();
    if (name == "Mouse X") return s.mouseDelta.x * mouseAxisSensitivity;
    if (name == "Mouse Y") return s.mouseDelta.y * mouseAxisSensitivity;
    if (name == "Horizontal") return RawHorizontal();
    return RawVertical();
}

// ---- key names ----

namespace {
struct NamedKey {
    KeyCode key;
    const char* name;
};
// Keys whose names do not follow from a range in KeyCodeName. ParseKeyCode searches the same
// names, so an entry here serves both directions for codes below 512.
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Backspace, "Backspace"},   {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},         {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},           {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},           {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},           {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadEnter, "KeypadEnter"}, {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},   {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},   {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},   {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},       {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},         {KeyCode::Mouse2, "Mouse2"},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Letter codes are the lower-case ASCII values and digit codes the ASCII digits: 'a' gives "A",
// '7' gives "Alpha7", and four past F1 gives "F5". An empty string means the code has no name.
std::string KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    if (key == KeyCode::None) return "None";
    if (v >= 'a' && v <= 'z') return std::string(1, static_cast<char>(v - 'a' + 'A'));
    if (v >= '0' && v <= '9') return "Alpha" + std::string(1, static_cast<char>(v));
    if (v >= static_cast<int>(KeyCode::Keypad0) && v <= static_cast<int>(KeyCode::Keypad9))
        return "Keypad" + std::to_string(v - static_cast<int>(KeyCode::Keypad0));
    if (v >= static_cast<int>(KeyCode::F1) && v <= static_cast<int>(KeyCode::F12))
        return "F" + std::to_string(v - static_cast<int>(KeyCode::F1) + 1);
    for (const auto& n : kNamedKeys)
        if (n.key == key) return n.name;
    return "";
}

// One letter or digit maps straight to its code, so "7" and "alpha7" give the same key. Other
// names are found by building the name of each code from 1 to 511 in turn.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
    }
    for (int v = 1; v < kKeySlots; ++v) {
        std::string n = KeyCodeName(static_cast<KeyCode>(v));
        if (!n.empty() && EqualsNoCase(n, name)) return static_cast<KeyCode>(v);
    }
    return std::nullopt;
}

// ---- scripted source ----

ScriptedInput& ScriptedInput::Push(const InputEvent& event) {
    queue_.push_back({At(), event});
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(Vector2 position, int button) {
    // Warping first puts the press at the new position without a mouse delta.
    PointerWarp(position);
    return PointerDown(button);
}

ScriptedInput& ScriptedInput::PointerDown(int button) {
    return Push({.kind = InputEvent::Kind::ButtonDown, .index = button});
}

ScriptedInput& ScriptedInput::PointerUp(int button) {
    return Push({.kind = InputEvent::Kind::ButtonUp, .index = button});
}

ScriptedInput& ScriptedInput::PointerMove(Vector2 position) {
    lastPosition_ = position;
    return Push({.kind = InputEvent::Kind::PointerMove, .position = position});
}

ScriptedInput& ScriptedInput::PointerWarp(Vector2 position) {
    lastPosition_ = position;
    return Push({.kind = InputEvent::Kind::PointerWarp, .position = position});
}

// From x 0 to 40 in 4 frames, the moves go to 10, 20, 30 and 40, one per frame. No wait follows
// the last move, so a PointerUp queued next lands in that same frame.
ScriptedInput& ScriptedInput::DragTo(Vector2 to, int frames) {
    if (frames < 1) frames = 1;
    const Vector2 from = lastPosition_;
    for (int i = 1; i <= frames; ++i) {
        if (i > 1) Wait(1);
        PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    }
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    return Push({.kind = InputEvent::Kind::KeyDown, .key = key});
}

ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    return Push({.kind = InputEvent::Kind::KeyUp, .key = key});
}

// The one-frame wait lets the key read as held for a sample; what is queued next shares the
// release's frame.
ScriptedInput& ScriptedInput::KeyPress(KeyCode key) { return KeyDown(key).Wait(1).KeyUp(key); }

ScriptedInput& ScriptedInput::TouchDown(int fingerId, Vector2 position) {
    return Push({.kind = InputEvent::Kind::TouchDown, .index = fingerId, .position = position});
}

ScriptedInput& ScriptedInput::TouchMove(int fingerId, Vector2 position) {
    return Push({.kind = InputEvent::Kind::TouchMove, .index = fingerId, .position = position});
}

ScriptedInput& ScriptedInput::TouchUp(int fingerId) {
    return Push({.kind = InputEvent::Kind::TouchUp, .index = fingerId});
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    cursor_ = At() + (frames > 0 ? frames : 0);
    return *this;
}

void ScriptedInput::Clear() {
    queue_.clear();
    onFrame_ = nullptr;
    // Back to the frame sampled next, so earlier waits no longer delay new events. Buttons and
    // keys already held in Input stay held.
    cursor_ = sampled_;
}

bool ScriptedInput::idle() const { return queue_.empty(); }

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
    // Runs before the queue is read, so events it adds for the current frame go out in this same
    // call.
    if (onFrame_) {
        auto cb = onFrame_;  // the callback may replace itself
        cb(*this);
    }
    // Stable: actions of one frame keep the order they were queued in.
    for (const auto& t : queue_)
        if (t.frame <= sampled_) events.push_back(t.event);
    std::erase_if(queue_, [this](const Timed& t) { return t.frame <= sampled_; });
    ++sampled_;
}

}  // namespace engine
