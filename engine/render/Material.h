#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

// A material record: a shader name, named colours, floats, vectors and textures, and shader keywords.
// Reading a property the material does not have answers zero (or no texture) and logs nothing.
class Material : public Asset {
    RW_ASSET(Material, Asset)
    Material() = default;
    explicit Material(const std::string& shaderName) : shader_(shaderName) {}
    // Copies every property, keyword and the name.
    Material(const Material& other) = default;

    // World-owned materials: a new one for a shader, or a copy of another (named as the original).
    static Material* New(const std::string& name, const std::string& shaderName = "Standard");
    static Material* New(const Material* source);

    void VisitFields(FieldVisitor& v) override;

    const std::string& shader() const { return shader_; }
    void shader(const std::string& s) { shader_ = s; }
    int renderQueue() const { return renderQueue_; }
    void renderQueue(int q) { renderQueue_ = q; }

    // The main colour is "_BaseColor" when the material has it, else "_Color"; the main texture is
    // "_BaseMap" when present, else "_MainTex".
    Color color() const { return GetColor(MainColorName()); }
    void color(Color c) { SetColor(MainColorName(), c); }
    Texture* mainTexture() const { return GetTexture(MainTextureName()); }
    void mainTexture(Texture* t) { SetTexture(MainTextureName(), t); }

    bool HasProperty(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    bool HasFloat(const std::string& name) const;
    bool HasVector(const std::string& name) const;
    bool HasTexture(const std::string& name) const;

    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float f);
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 v);
    Texture* GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture* t);

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void shaderKeywords(const std::vector<std::string>& k) { keywords_ = k; }

    // Takes every property and keyword of another material (the shader and name stay).
    void CopyPropertiesFromMaterial(const Material* other);
    // The names of all properties: colours, floats, vectors, then textures.
    std::vector<std::string> GetPropertyNames() const;

    struct NamedColor {
        std::string name;
        Color value;
        void VisitFields(FieldVisitor& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct NamedFloat {
        std::string name;
        float value = 0;
        void VisitFields(FieldVisitor& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct NamedVector {
        std::string name;
        Vector4 value;
        void VisitFields(FieldVisitor& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct NamedTexture {
        std::string name;
        Ref<Texture> value;
        void VisitFields(FieldVisitor& v) {
            v("name", name);
            v("value", value);
        }
    };

private:
    std::string MainColorName() const { return HasColor("_BaseColor") ? "_BaseColor" : "_Color"; }
    std::string MainTextureName() const { return HasTexture("_BaseMap") ? "_BaseMap" : "_MainTex"; }
    std::string shader_ = "Standard";
    int renderQueue_ = -1;
    std::vector<NamedColor> colors_;
    std::vector<NamedFloat> floats_;
    std::vector<NamedVector> vectors_;
    std::vector<NamedTexture> textures_;
    std::vector<std::string> keywords_;
};

// Scene-wide render state.
struct RenderSettings {
    static inline Ref<Material> skybox;
    static inline Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    static inline bool fog = false;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    static Material* skyboxMaterial() { return skybox.get(); }
};

// The render pipeline in use.
struct RenderPipeline {
    static inline float shadowDistance = 50.0f;
};

}  // namespace engine
