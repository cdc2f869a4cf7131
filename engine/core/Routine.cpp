/*
 * Schedules coroutines as a list of entries, each holding an id, an owner and a stack of nested
 * coroutine handles. Start runs a routine to its first wait, then the frame and fixed steps resume
 * those whose wait is over. Routine code may start or stop routines while it runs, so an entry's
 * stack is moved out of the list during its turn and the entry is looked up again by id
 * afterwards. The stack owns its handles, and each must be destroyed exactly once.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

WaitAwaiter NextFrame() { return WaitAwaiter{{RoutineWait::Kind::Frame, 0, {}}}; }
WaitAwaiter WaitForSeconds(float s) { return WaitAwaiter{{RoutineWait::Kind::Seconds, double(Time::time) + s, {}}}; }
WaitAwaiter WaitForSecondsRealtime(float s) {
    return WaitAwaiter{{RoutineWait::Kind::Realtime, double(Time::realtimeSinceStartup) + s, {}}};
}
WaitAwaiter WaitForFixedUpdate() { return WaitAwaiter{{RoutineWait::Kind::FixedStep, 0, {}}}; }
WaitAwaiter WaitUntil(std::function<bool()> c) { return WaitAwaiter{{RoutineWait::Kind::Until, 0, std::move(c)}}; }
WaitAwaiter WaitWhile(std::function<bool()> c) {
    return WaitAwaiter{{RoutineWait::Kind::Until, 0, [c = std::move(c)] { return !c(); }}};
}

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(id_); }

namespace {

struct Running {
    uint64_t id;
    Ref<Behaviour> owner;
    std::vector<Routine::Handle> stack;  // nested routines, innermost last
};

std::vector<Running>& running() {
    static std::vector<Running> r;
    return r;
}
uint64_t nextId = 1;

void DestroyStack(Running& r) {
    // Innermost first, since a nested routine may refer to locals of the one awaiting it.
    for (auto it = r.stack.rbegin(); it != r.stack.rend(); ++it) it->destroy();
    r.stack.clear();
}

// Runs the innermost routine until it waits; false when the whole stack has ended.
bool Advance(Running& r) {
    while (!r.stack.empty()) {
        Routine::Handle h = r.stack.back();
        // Clears the child of the previous wait so that it cannot be pushed a second time.
        h.promise().child = {};
        try {
            h.resume();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in routine: ") + e.what());
            DestroyStack(r);
            return false;
        }
        // An exception thrown in the coroutine body is stored by its promise, so resume returns
        // normally and the error is picked up here. It ends the whole stack: an awaiting parent is
        // destroyed and gets no chance to catch it.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in routine: ") + e.what());
            } catch (...) {
                Debug::LogError("Exception in routine");
            }
            DestroyStack(r);
            return false;
        }
        if (h.done()) {
            h.destroy();
            r.stack.pop_back();
            continue;  // the parent goes on at once
        }
        // The child is still suspended at its start, so the loop resumes it at once. If A awaits B
        // and B awaits the next frame, the stack is A, B and only B's wait is tested from then on.
        if (h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().child) {
            r.stack.push_back(h.promise().child);
            continue;
        }
        return true;
    }
    return false;
}

// Needs a non-empty stack. Each kind of wait belongs to one phase, so a fixed step never releases
// a frame wait or the reverse.
bool Ready(const Running& r, bool fixedPhase) {
    const RoutineWait& w = r.stack.back().promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::FixedStep: return fixedPhase;
        case RoutineWait::Kind::Frame: return !fixedPhase;
        case RoutineWait::Kind::Seconds: return !fixedPhase && Time::time >= w.until - 1e-6;
        case RoutineWait::Kind::Realtime: return !fixedPhase && Time::realtimeSinceStartup >= w.until - 1e-6;
        case RoutineWait::Kind::Until: {
            if (fixedPhase) return false;
            try {
                return !w.condition || w.condition();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in routine condition: ") + e.what());
                // A condition that throws counts as met; otherwise it would throw and be logged
                // again each frame.
                return true;
            }
        }
        case RoutineWait::Kind::Child: return false;
    }
    return false;
}

void Step(bool fixedPhase) {
    auto& all = running();
    // Routines started during this step wait for the next one.
    size_t n = all.size();
    // Ids stay meaningful when a resumed routine grows or shrinks the list, which indices and
    // iterators do not.
    std::vector<uint64_t> ids;
    ids.reserve(n);
    for (size_t i = 0; i < n; ++i) ids.push_back(all[i].id);
    for (uint64_t id : ids) {
        auto it = std::find_if(all.begin(), all.end(), [id](const Running& r) { return r.id == id; });
        if (it == all.end() || it->stack.empty()) continue;
        Behaviour* owner = it->owner.get();
        // A routine whose owner is destroyed or inactive is ended here, not paused; enabling the
        // owner again does not bring it back.
        if (!owner || !owner->isActiveAndEnabled()) {
            DestroyStack(*it);
            continue;
        }
        if (!Ready(*it, fixedPhase)) continue;
        Running r = std::move(*it);
        // The emptied entry keeps the id in the list, so Stop and StopAll can still find it while
        // the routine runs.
        it->stack.clear();
        bool alive = Advance(r);
        // The step may have started or stopped routines; find our slot again.
        auto again = std::find_if(all.begin(), all.end(), [id](const Running& x) { return x.id == id; });
        // The routine was stopped during its own turn. Its coroutine could not be destroyed while
        // executing, so that happens now that it is suspended.
        if (again == all.end()) {
            DestroyStack(r);
            continue;
        }
        if (alive)
            again->stack = std::move(r.stack);
    }
    std::erase_if(all, [](const Running& r) { return r.stack.empty(); });
}

}  // namespace

RoutineHandle Routines::Start(Behaviour* owner, Routine routine) {
    // On these early returns the Routine parameter still owns the coroutine and destroys it; the
    // caller gets a handle with id 0.
    if (!owner || !routine.valid()) return {};
    if (!owner->isActiveAndEnabled()) {
        Debug::LogWarning("Routine could not be started because the behaviour is inactive");
        return {};
    }
    Running r{nextId++, Ref<Behaviour>(owner), {routine.release()}};
    uint64_t id = r.id;
    running().push_back(std::move(r));
    // The first segment runs inside the call; Stop may be called from it.
    Running mine = std::move(running().back());
    // Leaves an empty entry under this id, as in Step.
    running().back().stack.clear();
    bool alive = Advance(mine);
    auto& all = running();
    auto it = std::find_if(all.begin(), all.end(), [id](const Running& x) { return x.id == id; });
    // Either the routine ended in its first segment or its entry was removed meanwhile. The handle
    // returned still has a nonzero id, but IsRunning reports false for it.
    if (it == all.end() || !alive) {
        DestroyStack(mine);
        if (it != all.end()) all.erase(it);
        return RoutineHandle(id);
    }
    it->stack = std::move(mine.stack);
    return RoutineHandle(id);
}

void Routines::Stop(const RoutineHandle& h) {
    auto& all = running();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->id == h.id()) {
            // Taken out of the list before destruction, because destructors of the coroutine's
            // locals may call back into the scheduler.
            Running r = std::move(*it);
            all.erase(it);
            DestroyStack(r);
            return;
        }
}

void Routines::StopAll(const Behaviour* owner) {
    auto& all = running();
    std::vector<Running> stopped;
    for (auto it = all.begin(); it != all.end();) {
        // Also sweeps up routines whose owner no longer exists.
        if (it->owner.get() == owner || !it->owner) {
            stopped.push_back(std::move(*it));
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : stopped) DestroyStack(r);
}

void Routines::StepFrame() { Step(false); }
void Routines::StepFixed() { Step(true); }
bool Routines::IsRunning(uint64_t id) {
    // An entry with an empty stack is mid-turn or finished, so a routine asking about itself gets
    // false.
    for (const auto& r : running())
        if (r.id == id && !r.stack.empty()) return true;
    return false;
}
size_t Routines::Count() { return running().size(); }
void Routines::Clear() {
    auto& all = running();
    // The list is emptied first, so destructors that call back in find no old entries.
    std::vector<Running> old = std::move(all);
    all.clear();
    for (auto& r : old) DestroyStack(r);
}

}  // namespace engine
