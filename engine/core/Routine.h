#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, Seconds, Realtime, FixedStep, Until, Child } kind = Kind::Frame;
    double until = 0;
    std::function<bool()> condition;
};

// A resumable routine (C++20 coroutine). Started with Behaviour::StartCoroutine; runs at once until its first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a nested step; the caller resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            parent.promise().wait.kind = RoutineWait::Kind::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle handle_;
};

// Awaitables.
//
// g++ 12 mis-destroys temporaries that have destructors inside a co_await expression (a lambda capturing a
// shared_ptr or a string by value is destroyed twice). Name such an awaiter first, or use the macros below:
//     RW_WAIT_UNTIL([req] { return req->isDone(); });
// Awaiters whose operands are plain numbers (NextFrame, WaitForSeconds) are safe to await directly.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
// Resume at the next frame's routine step.
WaitAwaiter NextFrame();
// Resume once this many seconds of scaled time have passed.
WaitAwaiter WaitForSeconds(float seconds);
WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resume after the next fixed step's physics.
WaitAwaiter WaitForFixedUpdate();
// Resume at the first routine step where the condition holds (checked every frame).
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);

#define RW_WAIT_UNTIL(...)                               \
    do {                                                 \
        auto rw_wait_ = ::engine::WaitUntil(__VA_ARGS__); \
        co_await rw_wait_;                               \
    } while (0)
#define RW_WAIT_WHILE(...)                               \
    do {                                                 \
        auto rw_wait_ = ::engine::WaitWhile(__VA_ARGS__); \
        co_await rw_wait_;                               \
    } while (0)

// Identifies a started routine, for StopCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool IsRunning() const;

private:
    uint64_t id_ = 0;
};

// The scheduler that steps every running routine.
class Routines {
public:
    static RoutineHandle Start(Behaviour* owner, Routine routine);
    static void Stop(const RoutineHandle& h);
    static void StopAll(const Behaviour* owner);
    static void StepFrame();  // frame, seconds, conditions
    static void StepFixed();  // fixed-step waits
    static bool IsRunning(uint64_t id);
    static size_t Count();
    static void Clear();
};

}  // namespace engine
