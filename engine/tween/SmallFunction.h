#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable with room for a few captures inline, so that the usual tween callback (a lambda
// capturing a pointer, a handle or a std::function) costs no heap allocation. Bigger callables go to the heap.
// An empty std::function or a null function pointer makes an empty SmallFunction.
template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    static constexpr std::size_t kInlineSize = 48;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        } else if constexpr (IsStdFunction<D>::value) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::table;
        }
    }

    SmallFunction(SmallFunction&& o) noexcept {
        if (o.ops_) {
            o.ops_->move(buffer_, o.buffer_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) {
                o.ops_->move(buffer_, o.buffer_);
                ops_ = o.ops_;
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    void reset() noexcept {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }
    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // False when the callable did not fit and lives on the heap.
    bool storedInline() const noexcept { return ops_ && ops_->isInline; }

    // The callable's entry point, to be called with the address of its bytes (`target()`). A small callable that
    // is trivially copyable and destructible (`trivialSize()` is its size, else 0) may have its bytes copied
    // elsewhere and be called there: a tween keeps its setter beside its hot fields that way.
    using Invoker = R (*)(void*, Args...);
    Invoker invoker() const noexcept { return ops_ ? ops_->invoke : nullptr; }
    void* target() noexcept { return buffer_; }
    std::size_t trivialSize() const noexcept { return ops_ ? ops_->trivialSize : 0; }

    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void*, Args...);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
        bool isInline;
        std::size_t trivialSize;
    };
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= kInlineSize && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    struct InlineOps {
        static R Invoke(void* p, Args... a) { return std::invoke(*static_cast<D*>(p), std::forward<Args>(a)...); }
        static void Move(void* dst, void* src) noexcept {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
        static constexpr std::size_t kTrivialSize =
            std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D> ? sizeof(D) : 0;
        static constexpr Ops table{&Invoke, &Move, &Destroy, true, kTrivialSize};
    };
    template <class D>
    struct HeapOps {
        static R Invoke(void* p, Args... a) { return std::invoke(**static_cast<D**>(p), std::forward<Args>(a)...); }
        static void Move(void* dst, void* src) noexcept { *static_cast<D**>(dst) = *static_cast<D**>(src); }
        static void Destroy(void* p) noexcept { delete *static_cast<D**>(p); }
        static constexpr Ops table{&Invoke, &Move, &Destroy, false, 0};
    };

    // The table first: a tween's setter and its captures then share a cache line with the tween's values.
    const Ops* ops_ = nullptr;
    alignas(void*) unsigned char buffer_[kInlineSize];
};

}  // namespace engine
