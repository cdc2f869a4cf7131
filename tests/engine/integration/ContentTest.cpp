// The engine's own asset and component types loaded from content files through Resources, and prefabs made of
// them working once instantiated: a camera ray hits the drawn mesh, a sound plays, an animator starts, a button
// laid out by a canvas scaler is clicked through the input module.
#include <memory>
#include <string>
#include <vector>

#include "IntegrationFixture.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace integration {
namespace {

// Gives each test its own content directory and points Resources at it. A file written as
// Textures/road.asset.json is loaded as Textures/road, and a res entry inside a file uses the same
// form of path.
class ContentFiles : public EngineTest {
protected:
    fs::path dir;
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps parallel test processes apart, and the counter keeps the tests of
        // one process apart.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("runway-integration-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A process id can come round again, so files left by an earlier run are cleared before
        // writing.
        fs::remove_all(dir);
        Write("Textures/road.asset.json", R"({"type": "Texture2D", "fields": {"width": 4, "height": 2, "fill": [1, 0, 0, 1]}})");
        Write("Sprites/road.asset.json", R"({"type": "Sprite", "fields": {"texture": {"res": "Textures/road"}}})");
        Write("Materials/road.asset.json", R"({"type": "Material", "fields": {"shader": "Unlit",
            "colors": [{"name": "_Color", "value": [0, 1, 0, 1]}],
            "textures": [{"name": "_MainTex", "value": {"res": "Textures/road"}}]}})");
        Write("Meshes/panel.asset.json", R"({"type": "Mesh", "fields": {
            "vertices": [[-1, -1, 0], [1, -1, 0], [-1, 1, 0], [1, 1, 0]],
            "uv": [[0, 0], [1, 0], [0, 1], [1, 1]], "triangles": [0, 2, 1, 2, 3, 1]}})");
        // Three vertices allow indices 0 to 2, so the 7 is out of range.
        Write("Meshes/broken.asset.json", R"({"type": "Mesh", "fields": {
            "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 2, 7]}})");
        Write("Sounds/bgm.asset.json", R"({"type": "AudioClip", "fields": {"length": 0.5}})");
        Write("Anim/board.asset.json", R"({"type": "AnimatorController", "fields": {"layers": [{"name": "Base Layer",
            "states": [{"name": "Wave", "length": 1.0, "loop": true}]}]}})");
        Write("Config/levels.json", R"({"levels": [1, 2]})");
        // The MeshCollider names no mesh of its own, so a ray can hit the board only through the
        // mesh given to its MeshFilter.
        Write("Prefabs/board.prefab.json", R"({"name": "board", "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": {"res": "Meshes/panel"}}},
            {"type": "MeshRenderer", "fields": {"materials": [{"res": "Materials/road"}]}},
            {"type": "MeshCollider"},
            {"type": "AudioSource", "fields": {"clip": {"res": "Sounds/bgm"}}},
            {"type": "Animator", "fields": {"runtimeAnimatorController": {"res": "Anim/board"}}}]})");
        // A test may still add files after this, as the shop test does, provided they are written
        // before they are loaded.
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override {
        // Tests share resource paths but not directories, so cached assets must not carry over
        // into the next test.
        Resources::ClearCache();
        EngineTest::TearDown();
        // With an error code, remove_all reports a failed delete here instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Binary mode keeps the text byte for byte, which the exact comparison of Config/levels relies
    // on. The temporary stream closes at the end of its statement, so the file is complete when
    // Write returns.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

TEST_F(ContentFiles, EveryEngineAssetTypeLoadsByPath) {
    LogCapture log;
    auto* texture = Resources::Load<Texture2D>("Textures/road");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->GetPixel(3, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(texture->UploadedAt(0, 0), Color32(255, 0, 0, 255));

    auto* sprite = Resources::Load<Sprite>("Sprites/road");
    ASSERT_NE(sprite, nullptr);
    // Compared by address: a res reference and a direct Load must give the same object.
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect().width, 4.0f);  // no rectangle given: the whole texture
    EXPECT_EQ(sprite->rect().height, 2.0f);

    auto* material = Resources::Load<Material>("Materials/road");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), "Unlit");
    EXPECT_EQ(material->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(material->mainTexture(), texture);

    auto* mesh = Resources::Load<Mesh>("Meshes/panel");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangles().size(), 6u);
    EXPECT_EQ(mesh->bounds().size(), Vector3(2, 2, 0));

    auto* clip = Resources::Load<AudioClip>("Sounds/bgm");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "bgm");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);

    auto* controller = Resources::Load<AnimatorController>("Anim/board");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->layers.size(), 1u);
    EXPECT_EQ(controller->layers[0].states[0].name, "Wave");

    // A plain .json file without .asset in its name comes back as raw text, unparsed.
    auto* text = Resources::Load<TextAsset>("Config/levels");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, R"({"levels": [1, 2]})");
    EXPECT_EQ(Resources::Load<Material>("Textures/road"), nullptr);  // another type
    // Asking for the wrong type gives null without logging an error, so the count still holds at
    // 0.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ContentFiles, AMeshWithIndicesOutsideItsVerticesIsRefused) {
    LogCapture log;
    auto* mesh = Resources::Load<Mesh>("Meshes/broken");
    // Only the triangle list is refused; the mesh itself and its 3 vertices still load.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.Contains("Mesh.triangles: an index is outside the vertex list"));
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(mesh->vertexCount(), 3);
    // With no triangles left, there still has to be one normal per vertex.
    mesh->RecalculateNormals();
    EXPECT_EQ(mesh->normals().size(), 3u);
}

TEST_F(ContentFiles, AnInstantiatedPrefabDrawsSoundsAndAnimates) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->tag = "MainCamera";
    GameObject* prefab = Resources::Load<GameObject>("Prefabs/board");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(prefab->GetComponent<AudioSource>()->isPlaying());  // an inert asset tree
    GameObject* board = Instantiate(prefab, Vector3(0, 0, 5), Quaternion::identity());

    // A tap at the screen point of a world point on the board hits the drawn mesh with its texture coordinate.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint({0.5f, -0.5f, 5})), hit));
    EXPECT_EQ(hit.gameObject(), board);
    // The board spans -1 to 1 and its uv 0 to 1, so the point (0.5, -0.5) gives u = (0.5 + 1) / 2
    // = 0.75 and v = (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);

    auto* renderer = board->GetComponent<MeshRenderer>();
    // The shared material is the loaded asset itself. It is compared before material() is called,
    // because that hands out an instance with a name of its own.
    EXPECT_EQ(renderer->sharedMaterial(), Resources::Load<Material>("Materials/road"));
    EXPECT_EQ(renderer->material()->name, "road (Instance)");
    EXPECT_EQ(renderer->material()->color(), Color(0, 1, 0, 1));

    auto* source = board->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());  // plays on awake
    auto* animator = board->GetComponent<Animator>();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Wave");
    // 30 frames of 0.02 are 0.6 seconds: past the end of the 0.5 second clip, and 0.6 of the way
    // through the 1 second Wave state.
    World::RunFrames(30, 0.02f);
    EXPECT_FALSE(source->isPlaying());  // the clip is half a second long
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-3f);
}

// A screen component whose button handler is named in content.
class Shop : public Behaviour {
    RW_COMPONENT(Shop, Behaviour)
    std::vector<int> bought;
    void Btn_Buy(int item) { bought.push_back(item); }
};

TEST_F(ContentFiles, AButtonFromContentIsClickedThroughTheInputModule) {
    // The prefab names Shop and Btn_Buy as text, so both are registered before it is loaded and
    // clicked.
    TypeRegistry::Add<Shop>();
    MethodRegistry::Add<Shop>("Btn_Buy", &Shop::Btn_Buy);
    // A canvas scaled for a 1080 x 2400 reference on a screen half that size: canvas units are half pixels.
    Write("Prefabs/UI/shopUI.prefab.json", R"({"name": "shopUI", "layer": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 2400]}},
        {"type": "Shop"}],
      "children": [{"name": "BtnBuy", "layer": "UI", "position": [0, -300, 0], "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"targetGraphic": {"path": "BtnBuy"}, "onClick": {"persistentCalls": [
            {"target": {"path": ""}, "component": "Shop", "method": "Btn_Buy", "argument": 1, "intArgument": 3}]}}}]}]})");
    Screen::SetSize(540, 1200);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* ui = Instantiate(Resources::Load<GameObject>("Prefabs/UI/shopUI"));
    ASSERT_NE(ui, nullptr);
    auto* shop = ui->GetComponent<Shop>();
    auto* button = ui->transform()->Find("BtnBuy")->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The path BtnBuy is resolved from the prefab root, and the empty path of the click target
    // means the root itself, which carries Shop.
    EXPECT_NE(button->targetGraphic(), nullptr);

    auto script = std::make_shared<ScriptedInput>();
    Input::SetSource(script);
    // The button's centre is at (270, 600 - 150) on the screen, 150 x 60 pixels.
    script->PointerDown({340, 475}).Wait(1).PointerUp().Wait(1);  // inside, near a corner
    // Half of 300 x 120 around (270, 450) covers x 195 to 345 and y 420 to 480, so (340, 475)
    // falls inside and (350, 450) misses by 5 pixels.
    script->PointerDown({350, 450}).Wait(1).PointerUp();          // just outside
    World::RunFrames(6, 0.02f);
    EXPECT_EQ(shop->bought, std::vector<int>{3});
}

}  // namespace
}  // namespace integration
