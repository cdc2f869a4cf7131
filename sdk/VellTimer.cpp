#include "sdk/VellTimer.h"

#include <algorithm>
#include <set>

#include "engine/platform/Application.h"

using namespace engine;

namespace {

struct TimerState {
    std::vector<std::shared_ptr<VellTimer::TimerComponent>> components;
    int32_t tagCount = 1000;
    std::set<std::string> lateChannel;
    Ref<GameObject> node;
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
    if (S().node) return;
    GameObject* go = GameObject::Create("TimerNode");
    S().lastPassFrame = -1;
    go->AddComponent<VellTimer>();
    S().node = go;
}

int32_t VellTimer::SetInterval(float interval, Action func, int32_t times) {
    auto timer = std::make_shared<TimerComponent>();
    timer->func = std::move(func);
    timer->tm = 0;
    timer->life = interval;
    timer->count = times;
    timer->tag = ++S().tagCount;
    S().components.push_back(timer);
    EnsureNode();
    return timer->tag;
}

void VellTimer::CallerLate(float delay, const std::string& key, Action func) {
    if (S().lateChannel.count(key)) return;
    S().lateChannel.insert(key);
    const int32_t tag = SetTimeout(delay, std::move(func));
    S().components.back()->lateKey = key;
    (void)tag;
}

void VellTimer::ClearTimer(int32_t tag) {
    auto& list = S().components;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->tag != tag) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (S().walking && static_cast<int>(i) <= S().walk) --S().walk;
        return;
    }
}

void VellTimer::ClearTimers() {
    S().components.clear();
    if (S().walking) S().walk = -1;
}

const VellTimer::TimerComponent* VellTimer::GetTimer(int32_t tag) {
    for (const auto& t : S().components)
        if (t->tag == tag) return t.get();
    return nullptr;
}

size_t VellTimer::PendingCount() { return S().components.size(); }

void VellTimer::SetApplicationPaused(bool paused) { S().paused = paused; }
bool VellTimer::IsApplicationPaused() { return S().paused; }

void VellTimer::ResetStatics() {
    TimerState& s = S();
    s.components.clear();
    s.tagCount = 1000;
    s.lateChannel.clear();
    s.paused = false;
    s.walking = false;
    s.walk = -1;
    s.lastPassFrame = -1;
    if (GameObject* go = s.node.get()) DestroyImmediate(go);
    s.node = nullptr;
}

void VellTimer::Pass(float dt) {
    TimerState& s = S();
    if (s.components.empty() || s.walking) return;
    s.walking = true;
    for (s.walk = 0; s.walk < static_cast<int>(s.components.size()); ++s.walk) {
        std::shared_ptr<TimerComponent> timer = s.components[static_cast<size_t>(s.walk)];
        timer->tm += dt;
        if (timer->tm < timer->life) continue;
        // At most one firing per pass; the surplus stays for the next one.
        timer->tm -= timer->life;
        if (timer->count == 1) {
            s.components.erase(s.components.begin() + s.walk);
            --s.walk;
            if (!timer->lateKey.empty()) s.lateChannel.erase(timer->lateKey);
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

