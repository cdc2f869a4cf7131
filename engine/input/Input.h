#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Keyboard keys (and the three mouse buttons as keys). Values follow the usual ASCII-based numbering so that
// content written with key numbers reads the same keys.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

// The key's name as written in code ("Space", "A", "Alpha1", "LeftArrow"); "" for an unnamed value.
std::string KeyCodeName(KeyCode key);
// Reads a key name case-insensitively; also takes a single letter or digit ("a", "7").
std::optional<KeyCode> ParseKeyCode(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position;       // screen pixels, y up from the bottom
    Vector2 deltaPosition;  // movement since the previous frame (zero when it began)
    float deltaTime = 0;    // time since the touch last moved
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// One thing a source reports for the frame being sampled, applied in order.
struct InputEvent {
    enum class Kind {
        PointerMove,  // the pointer moves to position; the move counts as pointer movement
        PointerWarp,  // the pointer is placed at position without moving (a finger landing)
        ButtonDown,   // mouse button `index` goes down
        ButtonUp,
        KeyDown,
        KeyUp,
        TouchDown,  // finger `index` lands at position
        TouchMove,
        TouchUp,
    };
    Kind kind = Kind::PointerMove;
    int index = 0;  // mouse button or finger id
    KeyCode key = KeyCode::None;
    Vector2 position;
};

// What feeds the input module: sampled exactly once per frame, at the start of the frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events of the frame being sampled.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

// Pointer, touches, keys and axes as game code reads them. State changes only when a frame starts
// (World's Input phase), so "down this frame" holds for exactly one frame.
class Input {
public:
    // ---- pointer ----
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector3 mousePosition();              // screen pixels, y up from the bottom, z 0
    static Vector2 mousePositionDelta();         // pointer movement this frame, pixels

    // ---- touches ----
    static int touchCount();
    // Touch i of this frame, oldest first; a default touch (fingerId -1) outside the range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // On the desktop: the mouse's button 0 shows as finger 0 while held (and in the frame it is released).
    static inline bool simulateTouchFromMouse = false;
    // On a touch screen: the first touch also drives mouse button 0 and the pointer, as phones do.
    static inline bool simulateMouseWithTouches = true;

    // ---- keys ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any key or mouse button went down this frame

    // ---- axes ----
    // "Mouse X"/"Mouse Y": pointer movement this frame in pixels times 0.1.
    // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows): -1..1, smoothed towards
    // the keys' target at 3 units per second, back to 0 at 3 per second, snapping to 0 on a reversal.
    // An unknown axis answers 0 and logs an error once per name.
    static float GetAxis(const std::string& axisName);
    // The same without smoothing: -1, 0 or 1 for the key axes; the mouse axes are never smoothed.
    static float GetAxisRaw(const std::string& axisName);
    static constexpr float mouseAxisSensitivity = 0.1f;
    static constexpr float keyAxisSensitivity = 3.0f;
    static constexpr float keyAxisGravity = 3.0f;

    // ---- source and listeners ----
    // Installs the source sampled each frame (nullptr: none; the state then stays as it is, with the
    // per-frame flags cleared). Registers the frame hook on first use.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source();
    // Called once per frame after sampling with the primary pointer's state (button 0 held) and position.
    // Listeners belong to modules and survive Reset().
    using PointerListener = std::function<void(bool down, Vector2 position)>;
    static int AddPointerListener(PointerListener listener);
    static void RemovePointerListener(int id);

    // Samples the source and updates the state; the frame hook calls this once per frame.
    static void SampleFrame();
    // Registers the Input-phase hook once (safe to call again).
    static void EnsureHooked();
    // Forgets the source and every held button, key and touch, and restores the simulation switches.
    static void Reset();
};

// A source driven by a script, for tests and the autoplayer. Actions are queued at a cursor: the next
// sampled frame, moved on by Wait(). An optional per-frame callback may queue actions for the frame
// being sampled.
class ScriptedInput : public InputSource {
public:
    // The finger lands at position (no pointer movement counted) and button goes down.
    ScriptedInput& PointerDown(Vector2 position, int button = 0);
    // Button goes down where the pointer is.
    ScriptedInput& PointerDown(int button = 0);
    ScriptedInput& PointerUp(int button = 0);
    // The pointer moves to position; the move counts as movement (axes, deltas).
    ScriptedInput& PointerMove(Vector2 position);
    // Places the pointer without counting movement.
    ScriptedInput& PointerWarp(Vector2 position);
    // Moves the pointer from where the script last put it to `to` in equal steps, one per frame, over
    // `frames` frames starting at the cursor; the cursor ends on the last step's frame.
    ScriptedInput& DragTo(Vector2 to, int frames);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    // Key down at the cursor, up one frame later (the cursor moves to the release frame).
    ScriptedInput& KeyPress(KeyCode key);
    ScriptedInput& TouchDown(int fingerId, Vector2 position);
    ScriptedInput& TouchMove(int fingerId, Vector2 position);
    ScriptedInput& TouchUp(int fingerId);
    ScriptedInput& Push(const InputEvent& event);
    // Moves the cursor `frames` frames on.
    ScriptedInput& Wait(int frames = 1);

    // Called at each sample before that frame's queued actions are handed over.
    void OnFrame(std::function<void(ScriptedInput&)> callback) { onFrame_ = std::move(callback); }
    // Drops every queued action and the callback.
    void Clear();
    // True when nothing is queued for this or any later frame.
    bool idle() const;
    int framesSampled() const { return static_cast<int>(sampled_); }

    void Poll(std::vector<InputEvent>& events) override;

private:
    int64_t At() const { return cursor_ > sampled_ ? cursor_ : sampled_; }
    struct Timed {
        int64_t frame;
        InputEvent event;
    };
    std::vector<Timed> queue_;
    std::function<void(ScriptedInput&)> onFrame_;
    int64_t sampled_ = 0;  // samples taken so far; the frame being sampled has this index
    int64_t cursor_ = 0;
    Vector2 lastPosition_;
};

}  // namespace engine
