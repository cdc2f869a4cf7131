#pragma once
#include "engine/math/Vector.h"

namespace engine {

// Rotation quaternion; Euler angles are in degrees and applied Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Inline, with a turn about Y alone (a spin, a heading) as its short path: behaviours rotate every frame, and
    // a call passing the angles and the result through memory costs more than the turn. A zero angle is the
    // identity exactly.
    static Quaternion Euler(float ex, float ey, float ez) {
        float sy, cy;
        ::sincosf(ey * Mathf::Deg2Rad * 0.5f, &sy, &cy);
        if (ex == 0 && ez == 0) return {0, sy, 0, cy};
        return EulerXZ(ex, ez, sy, cy);
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // a * Euler(0, y, 0) from the half-angle's sine and cosine: the product with its zero terms left out.
    static Quaternion TurnedY(Quaternion a, float sy, float cy) {
        return {a.x * cy - a.z * sy, a.y * cy + a.w * sy, a.z * cy + a.x * sy, a.w * cy - a.y * sy};
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Inline: every rotation write normalises, and a call passes the quaternion through memory.
    static Quaternion Normalize(Quaternion q) {
        float m = std::sqrt(Dot(q, q));
        if (m < 1e-12f) return identity();
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Same rotation (within float error), whatever the sign.
    friend bool operator==(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 1.0f - 1e-6f; }
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
    std::string ToString() const;

private:
    // Euler's general case, the Y half-angle's sine and cosine already taken.
    static Quaternion EulerXZ(float ex, float ez, float sy, float cy);
};

}  // namespace engine
