#pragma once
// Tweens of the properties that UI, rendering and audio components expose, for any class with the accessors
// named below (the classes themselves live in other modules). The target is held by handle: once it is destroyed
// the tween is killed silently.
#include <concepts>
#include <string>
#include <type_traits>

#include "engine/tween/Tween.h"

namespace engine::tw {

template <class T>
concept HasColor = std::is_base_of_v<Object, T> && requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.color(c);
};
template <class T>
concept HasVolume = std::is_base_of_v<Object, T> && requires(T& t, float v) {
    { t.volume() } -> std::convertible_to<float>;
    t.volume(v);
};
template <class T>
concept HasPitch = std::is_base_of_v<Object, T> && requires(T& t, float v) {
    { t.pitch() } -> std::convertible_to<float>;
    t.pitch(v);
};
template <class T>
concept HasFieldOfView = std::is_base_of_v<Object, T> && requires(T& t, float v) {
    { t.fieldOfView() } -> std::convertible_to<float>;
    t.fieldOfView(v);
};
template <class T>
concept HasMaterialProperties = std::is_base_of_v<Object, T> && requires(T& t, const std::string& n, Color c, float f) {
    { t.GetColor(n) } -> std::convertible_to<Color>;
    t.SetColor(n, c);
    { t.GetFloat(n) } -> std::convertible_to<float>;
    t.SetFloat(n, f);
};
template <class T>
concept HasAnchoredPosition = std::is_base_of_v<Object, T> && requires(T& t, Vector2 v) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.anchoredPosition(v);
};

namespace detail {
// A tween of one property reached through a handle to its owner.
template <class T, class V, class Get, class Set>
Tween PropertyTween(T* target, V endValue, float duration, Get get, Set set) {
    if (!target) return {};
    Ref<T> ref(target);
    return To([ref, get]() -> V { T* p = ref.get(); return p ? static_cast<V>(get(*p)) : V{}; },
              [ref, set](V v) { if (T* p = ref.get()) set(*p, v); }, endValue, duration)
        .SetTarget(target);
}
}  // namespace detail

// Colour of a UI graphic or a sprite renderer.
template <HasColor T>
Tween DOColor(T* target, Color endValue, float duration) {
    return detail::PropertyTween(target, endValue, duration, [](T& t) { return Color(t.color()); },
                                 [](T& t, Color c) { t.color(c); });
}

// Alpha of a UI graphic or a sprite renderer; the other channels are left as they are at each update.
template <HasColor T>
Tween DOFade(T* target, float endAlpha, float duration) {
    return detail::PropertyTween(target, endAlpha, duration, [](T& t) { return Color(t.color()).a; },
                                 [](T& t, float a) {
                                     Color c = t.color();
                                     c.a = a;
                                     t.color(c);
                                 });
}

// Volume of an audio source.
template <HasVolume T>
    requires(!HasColor<T>)
Tween DOFade(T* target, float endVolume, float duration) {
    return detail::PropertyTween(target, endVolume, duration, [](T& t) { return static_cast<float>(t.volume()); },
                                 [](T& t, float v) { t.volume(v); });
}

template <HasPitch T>
Tween DOPitch(T* target, float endPitch, float duration) {
    return detail::PropertyTween(target, endPitch, duration, [](T& t) { return static_cast<float>(t.pitch()); },
                                 [](T& t, float v) { t.pitch(v); });
}

template <HasFieldOfView T>
Tween DOFieldOfView(T* target, float endValue, float duration) {
    return detail::PropertyTween(target, endValue, duration,
                                 [](T& t) { return static_cast<float>(t.fieldOfView()); },
                                 [](T& t, float v) { t.fieldOfView(v); });
}

// A named colour property of a material.
template <HasMaterialProperties T>
Tween DOColor(T* material, Color endValue, const std::string& property, float duration) {
    return detail::PropertyTween(material, endValue, duration,
                                 [property](T& m) { return Color(m.GetColor(property)); },
                                 [property](T& m, Color c) { m.SetColor(property, c); });
}

// The alpha of a named colour property of a material.
template <HasMaterialProperties T>
Tween DOFade(T* material, float endAlpha, const std::string& property, float duration) {
    return detail::PropertyTween(material, endAlpha, duration,
                                 [property](T& m) { return Color(m.GetColor(property)).a; },
                                 [property](T& m, float a) {
                                     Color c = m.GetColor(property);
                                     c.a = a;
                                     m.SetColor(property, c);
                                 });
}

// A named float property of a material.
template <HasMaterialProperties T>
Tween DOFloat(T* material, float endValue, const std::string& property, float duration) {
    return detail::PropertyTween(material, endValue, duration,
                                 [property](T& m) { return static_cast<float>(m.GetFloat(property)); },
                                 [property](T& m, float v) { m.SetFloat(property, v); });
}

// The anchored position of a UI element.
template <HasAnchoredPosition T>
Tween DOAnchorPos(T* target, Vector2 endValue, float duration, bool snapping = false) {
    return detail::PropertyTween(target, endValue, duration, [](T& t) { return Vector2(t.anchoredPosition()); },
                                 [](T& t, Vector2 v) { t.anchoredPosition(v); })
        .SetSnapping(snapping);
}

template <HasAnchoredPosition T>
Tween DOAnchorPosX(T* target, float endValue, float duration, bool snapping = false) {
    return detail::PropertyTween(target, endValue, duration, [](T& t) { return Vector2(t.anchoredPosition()).x; },
                                 [](T& t, float x) {
                                     Vector2 v = t.anchoredPosition();
                                     v.x = x;
                                     t.anchoredPosition(v);
                                 })
        .SetSnapping(snapping);
}

template <HasAnchoredPosition T>
Tween DOAnchorPosY(T* target, float endValue, float duration, bool snapping = false) {
    return detail::PropertyTween(target, endValue, duration, [](T& t) { return Vector2(t.anchoredPosition()).y; },
                                 [](T& t, float y) {
                                     Vector2 v = t.anchoredPosition();
                                     v.y = y;
                                     t.anchoredPosition(v);
                                 })
        .SetSnapping(snapping);
}

}  // namespace engine::tw
