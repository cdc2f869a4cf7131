/*
 * Stores a material's properties as separate lists of named colours, floats, vectors and textures,
 * plus a list of keywords. Lookups go through FindNamed, a linear search, and the setters
 * overwrite a match or append, so setting a name again adds no second entry. The lists are
 * independent: one name can sit in several of them. Both New functions hand the object to World
 * and return a plain pointer to it.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Material* Material::New(const std::string& name, const std::string& shaderName) {
    auto m = std::make_unique<Material>(shaderName);
    Material* p = m.get();
    p->name = name;
    // The raw pointer is taken before this move, because m is empty afterwards. Callers must not
    // delete it.
    World::Adopt(std::move(m));
    return p;
}

Material* Material::New(const Material* source) {
    if (!source) return nullptr;
    auto m = std::make_unique<Material>(*source);
    Material* p = m.get();
    World::Adopt(std::move(m));
    return p;
}

void Material::VisitFields(FieldVisitor& v) {
    v("shader", shader_);
    v("renderQueue", renderQueue_);
    v("colors", colors_);
    v("floats", floats_);
    v("vectors", vectors_);
    v("textures", textures_);
    v("keywords", keywords_);
}

namespace {
template <class V>
auto* FindNamed(V& list, const std::string& name) {
    for (auto& e : list)
        if (e.name == name) return &e;
    // The cast gives both returns the same type, const or not; decltype doesn't evaluate list[0],
    // so an empty list is fine. Don't keep the result across a push_back, which can move the
    // entries.
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

bool Material::HasColor(const std::string& n) const { return FindNamed(colors_, n) != nullptr; }
bool Material::HasFloat(const std::string& n) const { return FindNamed(floats_, n) != nullptr; }
bool Material::HasVector(const std::string& n) const { return FindNamed(vectors_, n) != nullptr; }
bool Material::HasTexture(const std::string& n) const { return FindNamed(textures_, n) != nullptr; }
bool Material::HasProperty(const std::string& n) const {
    return HasColor(n) || HasFloat(n) || HasVector(n) || HasTexture(n);
}

Color Material::GetColor(const std::string& n) const {
    if (auto* e = FindNamed(colors_, n)) return e->value;
    // A name stored only as a vector can be read as a colour, and GetVector does the reverse.
    // HasColor looks at colours alone, so it can be false while this finds a value.
    if (auto* e = FindNamed(vectors_, n)) return {e->value.x, e->value.y, e->value.z, e->value.w};
    return Color::clear();
}
void Material::SetColor(const std::string& n, Color c) {
    if (auto* e = FindNamed(colors_, n))
        e->value = c;
    else
        colors_.push_back({n, c});
}

float Material::GetFloat(const std::string& n) const {
    auto* e = FindNamed(floats_, n);
    return e ? e->value : 0.0f;
}
void Material::SetFloat(const std::string& n, float f) {
    if (auto* e = FindNamed(floats_, n))
        e->value = f;
    else
        floats_.push_back({n, f});
}

Vector4 Material::GetVector(const std::string& n) const {
    if (auto* e = FindNamed(vectors_, n)) return e->value;
    if (auto* e = FindNamed(colors_, n)) return e->value.ToVector4();
    return Vector4::zero();
}
void Material::SetVector(const std::string& n, Vector4 v) {
    if (auto* e = FindNamed(vectors_, n))
        e->value = v;
    else
        vectors_.push_back({n, v});
}

Texture* Material::GetTexture(const std::string& n) const {
    auto* e = FindNamed(textures_, n);
    return e ? e->value.get() : nullptr;
}
void Material::SetTexture(const std::string& n, Texture* t) {
    if (auto* e = FindNamed(textures_, n))
        e->value = Ref<Texture>(t);
    else
        textures_.push_back({n, Ref<Texture>(t)});
}

void Material::EnableKeyword(const std::string& k) {
    if (!IsKeywordEnabled(k)) keywords_.push_back(k);
}
void Material::DisableKeyword(const std::string& k) { std::erase(keywords_, k); }
bool Material::IsKeywordEnabled(const std::string& k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

void Material::CopyPropertiesFromMaterial(const Material* o) {
    if (!o || o == this) return;
    // Each list is replaced, not merged, so properties the source lacks vanish here. The shader
    // stays as it was.
    colors_ = o->colors_;
    floats_ = o->floats_;
    vectors_ = o->vectors_;
    textures_ = o->textures_;
    keywords_ = o->keywords_;
    renderQueue_ = o->renderQueue_;
}

std::vector<std::string> Material::GetPropertyNames() const {
    std::vector<std::string> out;
    // A name held in two lists appears twice in the result.
    for (auto& e : colors_) out.push_back(e.name);
    for (auto& e : floats_) out.push_back(e.name);
    for (auto& e : vectors_) out.push_back(e.name);
    for (auto& e : textures_) out.push_back(e.name);
    return out;
}

}  // namespace engine
