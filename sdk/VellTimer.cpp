#include "sdk/VellTimer.h"

#include <algorithm>
#include <set>

#include "engine/platform/Application.h"

using namespace engine;

namespace {

// The stepper's own state beside the class's statics.
struct TimerState {
    // The timer object that steps (a copy of its component never does) and its component, only compared.
    Ref<GameObject> node;
    const VellTimer* stepper = nullptr;
    bool paused = false;
    // Position of the pass in progress; a removal at or before it moves it back so no timer is skipped.
    bool walking = false;
    int walk = -1;
    int lastPassFrame = -1;
};

TimerState& S() {
    static TimerState* s = new TimerState();  // lives for the whole run
    return *s;
}

}  // namespace

void VellTimer::EnsureNode() {
    // The stepper follows the application's pause state from the first timer on.
    static const int pauseListener = Application::AddPauseListener([](bool paused) { SetApplicationPaused(paused); });
    (void)pauseListener;
    if (_inited) return;
    GameObject* go = GameObject::Create("TimerNode");
    S().lastPassFrame = -1;
    S().node = go;
    S().stepper = go->AddComponent<VellTimer>();
    _inited = true;
}

int32_t VellTimer::SetInterval(float interval, Action func, int32_t times) {
    auto timer = std::make_shared<TimerComponent>();
    timer->func = std::move(func);
    timer->tm = 0;
    timer->life = interval;
    timer->count = times;
    timer->tag = ++_tagCount;
    _components.push_back(timer);
    EnsureNode();
    return timer->tag;
}

void VellTimer::CallerLate(float delay, const std::string& key, Action func) {
    if (lateChannel.count(key)) return;
    lateChannel.insert(key);
    SetTimeout(delay, std::move(func));
    _components.back()->lateKey = key;
}

void VellTimer::ClearTimer(int32_t tag) {
    auto& list = _components;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->tag != tag) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (S().walking && static_cast<int>(i) <= S().walk) --S().walk;
        return;
    }
}

void VellTimer::ClearTimers() {
    _components.clear();
    if (S().walking) S().walk = -1;
}

const VellTimer::TimerComponent* VellTimer::GetTimer(int32_t tag) {
    for (const auto& t : _components)
        if (t->tag == tag) return t.get();
    return nullptr;
}

size_t VellTimer::PendingCount() { return _components.size(); }

void VellTimer::SetApplicationPaused(bool paused) { S().paused = paused; }
bool VellTimer::IsApplicationPaused() { return S().paused; }

void VellTimer::ResetStatics() {
    TimerState& s = S();
    _components.clear();
    _tagCount = 1000;
    lateChannel.clear();
    s.paused = false;
    s.walking = false;
    s.walk = -1;
    s.lastPassFrame = -1;
    if (GameObject* go = s.node.get()) DestroyImmediate(go);
    s.node = nullptr;
    s.stepper = nullptr;
    _inited = false;
}

void VellTimer::Pass(float dt) {
    TimerState& s = S();
    if (_components.empty() || s.walking) return;
    s.walking = true;
    for (s.walk = 0; s.walk < static_cast<int>(_components.size()); ++s.walk) {
        std::shared_ptr<TimerComponent> timer = _components[static_cast<size_t>(s.walk)];
        timer->tm += dt;
        if (timer->tm < timer->life) continue;
        // At most one firing per pass; the surplus stays for the next one.
        timer->tm -= timer->life;
        if (timer->count == 1) {
            _components.erase(_components.begin() + s.walk);
            --s.walk;
            if (!timer->lateKey.empty()) lateChannel.erase(timer->lateKey);
        }
        if (timer->count > 0) --timer->count;
        // A failing action is logged; the other timers keep running.
        if (timer->func) World::Guard("VellTimer", [&] { timer->func(); });
    }
    s.walking = false;
    s.walk = -1;
}

void VellTimer::Start() {
    DontDestroyOnLoad(gameObject());
    Update();
}

void VellTimer::Update() {
    TimerState& s = S();
    if (s.paused || s.node.get() != gameObject()) return;
    // The start pass and the frame's pass fall in the same frame: one pass per frame.
    if (s.lastPassFrame == Time::frameCount) return;
    s.lastPassFrame = Time::frameCount;
    Pass(Time::deltaTime);
}


void VellTimer::OnDestroy() {
    // The timer object is gone (only a test's reset of the world does that): the next timer makes a new one.
    if (S().stepper != this) return;
    S().stepper = nullptr;
    _inited = false;
}
