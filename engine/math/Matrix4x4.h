/*
 * Declares the 4x4 float transform that carries points and directions between spaces. A
 * default-constructed matrix is the identity, and the translate, scale and rotate builders all go
 * through TRS with neutral values for the other parts. Results are returned by value, so
 * operations leave their operands unchanged.
 */
#pragma once
#include "engine/math/Quaternion.h"

namespace engine {

// Column-vector convention: p' = M * p; m[row][col].
struct Matrix4x4 {
    // Row-major storage. TRS, Ortho and identity() rely on this identity default; changing it
    // would break them.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero() {
        Matrix4x4 r;
        for (auto& row : r.m)
            for (float& v : row) v = 0;
        return r;
    }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    static Matrix4x4 Rotate(Quaternion r) { return TRS(Vector3::zero(), r, Vector3::one()); }
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Indices are not checked; both must be 0 to 3.
    float operator()(int r, int c) const { return m[r][c]; }
    float& operator()(int r, int c) { return m[r][c]; }
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    Vector4 operator*(Vector4 v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Reads the translation column, which for a TRS matrix is exactly the t it was built from.
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
};

}  // namespace engine
