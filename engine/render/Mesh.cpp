/*
 * Builds triangle meshes and keeps their derived data, bounds and normals, in step with the
 * vertices and indices. New hands the mesh to World and returns a plain pointer, and the quad and
 * cube builders fill that mesh through the public setters. Vertices must be set before triangles,
 * because the index check compares against the current vertex count. Loaded content bypasses the
 * setters, so OnLoaded repeats the check and rebuilds the bounds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Mesh* Mesh::New(const std::string& name) {
    auto m = std::make_unique<Mesh>();
    Mesh* p = m.get();
    p->name = name;
    World::Adopt(std::move(m));
    return p;
}

Mesh* Mesh::NewQuad(float w, float h, const std::string& name) {
    Mesh* m = New(name);
    float x = w * 0.5f, y = h * 0.5f;
    m->vertices({{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}});
    m->uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // The winding decides the facing: (v2 - v0) x (v1 - v0) points along -Z here, so swapping two
    // indices would turn the quad round.
    m->triangles({0, 2, 1, 2, 3, 1});
    m->RecalculateNormals();
    return m;
}

Mesh* Mesh::NewCube(float size, const std::string& name) {
    Mesh* m = New(name);
    float s = size * 0.5f;
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Six faces, four vertices each, so every face has its own 0..1 texture coordinates.
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // The helper axis must not be parallel to n, or the cross products collapse to zero. Top
        // and bottom faces therefore use right, the others up.
        Vector3 u = Mathf::Abs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        Vector3 a = Vector3::Cross(n, u), b = Vector3::Cross(a, n);
        int base = static_cast<int>(v.size());
        v.push_back((n - a - b) * s);
        v.push_back((n + a - b) * s);
        v.push_back((n - a + b) * s);
        v.push_back((n + a + b) * s);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        t.insert(t.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    m->vertices(v);
    m->uv(uv);
    m->triangles(t);
    m->RecalculateNormals();
    return m;
}

void Mesh::VisitFields(FieldVisitor& v) {
    v("vertices", vertices_);
    v("uv", uv_);
    v("normals", normals_);
    v("triangles", triangles_);
}

namespace {
bool CheckTriangles(const std::vector<int>& t, int vertexCount) {
    if (t.size() % 3 != 0) {
        Debug::LogError("Mesh.triangles: the index count must be a multiple of 3");
        return false;
    }
    for (int i : t)
        if (i < 0 || i >= vertexCount) {
            Debug::LogError("Mesh.triangles: an index is outside the vertex list");
            return false;
        }
    return true;
}
}  // namespace

// A refused list leaves the previous triangles in place.
void Mesh::triangles(const std::vector<int>& t) {
    if (CheckTriangles(t, vertexCount())) triangles_ = t;
}

void Mesh::OnLoaded() {
    // There is no earlier valid list to keep here, so a bad one is dropped whole.
    if (!CheckTriangles(triangles_, vertexCount())) triangles_.clear();
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex, not zero, keeps the origin out of the box: x values 2 and 5
    // give 2..5.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& p : vertices_) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Vertices replaced by fewer after the triangles were set leave indices behind.
        const int count = vertexCount();
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in a shared vertex's normal.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.normalized();
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    triangles_.clear();
    bounds_ = Bounds();
}

}  // namespace engine
