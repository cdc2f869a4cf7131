#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Geometry.h"

namespace engine {

// Triangle mesh data: positions, texture coordinates, normals and index triples.
class Mesh : public Asset {
    RW_ASSET(Mesh, Asset)
    Mesh() = default;
    static Mesh* New(const std::string& name = "");
    // A world-owned unit quad in the XY plane facing -Z (UVs 0..1) and a unit cube centred on the origin.
    static Mesh* NewQuad(float width = 1, float height = 1, const std::string& name = "Quad");
    static Mesh* NewCube(float size = 1, const std::string& name = "Cube");

    void VisitFields(FieldVisitor& v) override;
    // Content sets the fields directly, so its triangles get the same check as the setter's.
    void OnLoaded() override;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void vertices(const std::vector<Vector3>& v) {
        vertices_ = v;
        RecalculateBounds();
    }
    const std::vector<Vector2>& uv() const { return uv_; }
    void uv(const std::vector<Vector2>& v) { uv_ = v; }
    const std::vector<Vector3>& normals() const { return normals_; }
    void normals(const std::vector<Vector3>& n) { normals_ = n; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Indices outside the vertex list are refused (logged), as the platform does.
    void triangles(const std::vector<int>& t);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return 1; }
    const Bounds& bounds() const { return bounds_; }
    void bounds(const Bounds& b) { bounds_ = b; }

    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace engine
