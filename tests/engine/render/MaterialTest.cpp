/*
 * Exercises named material properties and keywords, the private copies that renderers and mesh
 * filters make of shared assets, mesh triangle checks and colour conversion. The copy tests for
 * renderers start from MakeRig and follow a slot through its states: it holds the shared asset
 * until material() replaces it with a copy, and assigning a material starts that over. Statement
 * order matters in them, because merely reading material() changes what sharedMaterial() returns
 * next.
 */
#include "RenderFixture.h"

using namespace engine;

namespace {

TEST_F(RenderTest, MaterialPropertiesByName) {
    Material* m = Material::New("car", "Lit");
    // Reading a name that was never set yields clear, zero or null and must not create the
    // property, which is why HasProperty is asked after the reads.
    EXPECT_EQ(m->GetColor("_BaseColor"), Color::clear());
    EXPECT_EQ(m->GetFloat("_Fill"), 0.0f);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    EXPECT_FALSE(m->HasProperty("_Fill"));

    m->SetColor("_EmissionColor", Color(2, 1, 0.5f, 1));
    m->SetFloat("_Fill", 0.25f);
    m->SetVector("_Offset", {1, 2, 3, 4});
    Texture2D* tex = Texture2D::New(4, 4);
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(2, 1, 0.5f, 1));
    EXPECT_EQ(m->GetFloat("_Fill"), 0.25f);
    EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m->GetTexture("_MainTex"), tex);
    EXPECT_TRUE(m->HasProperty("_Fill"));

    // The main colour and texture are the pipeline's names when present.
    m->color(Color::red());
    // With _BaseColor not yet set, the main colour lands in _Color. Once _BaseColor is set below,
    // color() reads that one instead, so blue wins over the red still stored.
    EXPECT_EQ(m->GetColor("_Color"), Color::red());
    m->SetColor("_BaseColor", Color::blue());
    EXPECT_EQ(m->color(), Color::blue());
    EXPECT_EQ(m->mainTexture(), tex);

    // Enabling twice must leave one entry, so that a single DisableKeyword is enough to turn it
    // off.
    m->EnableKeyword("_EMISSION");
    m->EnableKeyword("_EMISSION");
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->shaderKeywords().size(), 1u);
    m->DisableKeyword("_EMISSION");
    EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));

    // A destroyed texture reads as none.
    DestroyImmediate(tex);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
}

// The pointers are plain observers. shared sits in slot 0 and second in slot 1 of the renderer.
struct RendererRig {
    Material* shared;
    Material* second;
    SkinnedMeshRenderer* renderer;
};

RendererRig MakeRig() {
    Material* shared = Material::New("material_niBa");
    shared->SetColor("_BaseColor", Color::white());
    Material* second = Material::New("trim");
    auto* go = GameObject::Create("piece");
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->sharedMaterials({shared, second});
    return {shared, second, r};
}

TEST_F(RenderTest, RendererMaterialIsCopiedOnFirstAccess) {
    RendererRig rig = MakeRig();
    EXPECT_EQ(rig.renderer->sharedMaterial(), rig.shared);

    Material* own = rig.renderer->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, rig.shared);
    EXPECT_EQ(own->name, "material_niBa (Instance)");
    EXPECT_EQ(rig.renderer->material(), own) << "the copy is made once";
    EXPECT_EQ(rig.renderer->sharedMaterial(), own) << "the copy replaces the slot";

    own->SetColor("_BaseColor", Color::red());
    EXPECT_EQ(rig.shared->GetColor("_BaseColor"), Color::white()) << "the shared asset is untouched";

    // The other slots are copied only when the whole array is asked for.
    EXPECT_EQ(rig.renderer->sharedMaterials()[1].get(), rig.second);
    auto all = rig.renderer->materials();
    ASSERT_EQ(all.size(), 2u);
    // Slot 0 already holds this renderer's own copy, so materials() keeps it instead of copying
    // the copy; only slot 1 gains a new one.
    EXPECT_EQ(all[0].get(), own);
    EXPECT_EQ(all[1]->name, "trim (Instance)");
    EXPECT_EQ(rig.renderer->materials()[1].get(), all[1].get());
}

TEST_F(RenderTest, AssigningASharedMaterialCopiesItAgainOnAccess) {
    RendererRig rig = MakeRig();
    Material* first = rig.renderer->material();
    rig.renderer->material(rig.shared);
    EXPECT_EQ(rig.renderer->sharedMaterial(), rig.shared);
    Material* again = rig.renderer->material();
    EXPECT_NE(again, first);
    EXPECT_NE(again, rig.shared);
    EXPECT_EQ(again->name, "material_niBa (Instance)");

    // An array of one shared material: each slot gets its own copy.
    rig.renderer->materials({rig.shared, rig.shared, rig.shared});
    auto copies = rig.renderer->materials();
    EXPECT_NE(copies[0].get(), copies[1].get());
    EXPECT_NE(copies[1].get(), copies[2].get());
}

TEST_F(RenderTest, ACloneSharesTheOriginalsCopyUntilItAsksForItsOwn) {
    RendererRig rig = MakeRig();
    Material* own = rig.renderer->material();
    GameObject* clone = Instantiate(rig.renderer->gameObject());
    auto* cr = clone->GetComponent<SkinnedMeshRenderer>();
    // Instantiate carries the slot over as it is, but the clone does not count the material as its
    // own. Its first material() call therefore copies the copy, which is why the suffix appears
    // twice in the name.
    EXPECT_EQ(cr->sharedMaterial(), own);
    Material* cloneOwn = cr->material();
    EXPECT_NE(cloneOwn, own);
    EXPECT_EQ(cloneOwn->name, "material_niBa (Instance) (Instance)");
}

TEST_F(RenderTest, RendererCopiesDieWithTheRenderer) {
    RendererRig rig = MakeRig();
    // The handle turns false when its object is destroyed, so it can be tested after the step,
    // where a raw pointer would dangle.
    Ref<Material> own(rig.renderer->material());
    Destroy(rig.renderer->gameObject());
    World::Step(0.02f);
    EXPECT_FALSE(own) << "the copy is destroyed";
    EXPECT_TRUE(Ref<Material>(rig.shared)) << "the shared asset lives on";
}

TEST_F(RenderTest, MeshFilterMeshIsCopiedOnFirstAccess) {
    auto* go = GameObject::Create("m");
    auto* f = go->AddComponent<MeshFilter>();
    Mesh* quad = Mesh::NewQuad(2, 1);
    f->sharedMesh(quad);
    Mesh* own = f->mesh();
    EXPECT_NE(own, quad);
    EXPECT_EQ(f->mesh(), own);
    // A copied mesh gets the suffix without the parentheses that materials have.
    EXPECT_EQ(own->name, "Quad Instance");
    EXPECT_EQ(own->vertexCount(), 4);
    ExpectNear(own->bounds().size(), {2, 1, 0});
}

TEST_F(RenderTest, MeshRefusesBadTriangles) {
    LogCapture log;
    Mesh* m = Mesh::New();
    m->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Index 5 is outside the three vertices, and the two-index list below is not a whole triangle.
    // Each is refused with one error and leaves the list empty, hence the count of 2.
    m->triangles({0, 1, 5});
    EXPECT_TRUE(m->triangles().empty());
    m->triangles({0, 1});
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_EQ(log.Count(LogType::Error), 2);
    m->triangles({0, 2, 1});
    EXPECT_EQ(m->triangles().size(), 3u);
    // Fewer vertices under the same triangles: the normals skip the triangle instead of reading past the list.
    m->vertices({{0, 0, 0}, {1, 0, 0}});
    // The stored triangle {0, 2, 1} still names vertex 2, which is gone. Skipping it leaves both
    // remaining normals at zero.
    m->RecalculateNormals();
    EXPECT_EQ(m->normals(), std::vector<Vector3>(2, Vector3::zero()));
}

TEST_F(RenderTest, ColourConversions) {
    float h, s, v;
    // The largest channel is 1 and the smallest 0, so saturation and value are 1. Hue is (0.5 - 0)
    // / 1 = 0.5 of a 60 degree sector, or 30 degrees, stored as a fraction of the full turn.
    ColorUtility::RGBToHSV(Color(1, 0.5f, 0, 1), h, s, v);
    EXPECT_NEAR(h, 30.0f / 360.0f, 1e-5f);
    EXPECT_NEAR(s, 1, 1e-6f);
    EXPECT_NEAR(v, 1, 1e-6f);
    EXPECT_EQ(ColorUtility::HSVToRGB(h, s, v), Color(1, 0.5f, 0, 1));
    // Values above one make brighter-than-white colours unless clamped.
    EXPECT_EQ(ColorUtility::HSVToRGB(0, 1, 2.5f), Color(2.5f, 0, 0, 1));
    EXPECT_EQ(ColorUtility::HSVToRGB(0, 1, 2.5f, false), Color(1, 0, 0, 1));
    Color c;
    EXPECT_TRUE(ColorUtility::TryParseHtmlString("#FF800080", c));
    EXPECT_EQ(Color32(c), Color32(255, 128, 0, 128));
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#12345", c));
    // Alpha is left out, and 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0, 1)), "FF8000");
}

}  // namespace
