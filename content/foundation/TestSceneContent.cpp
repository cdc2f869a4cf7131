// The developer's test scene "TestScene": the SDK's objects, a canvas with the vibrate, rating and string
// conversion buttons, the test components on objects of their own, and the spawner of the wipe test: a copy of a
// car's dirt with a dirt surface the pixel-erasing tool wipes, seen by a camera of its own.
#include <iterator>
#include <string>

#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/foundation/TestSceneContent.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/TestUI.h"
#include "screens/ErasedMaterialMapToolTest.h"

using namespace engine;
using content::treekit::Node;

namespace testscenecontent {

namespace {

constexpr int kDirtTextureSize = 256;

struct ButtonEntry {
    const char* name;
    const char* handler;  // "testScene" or "stringConversionTest"
    const char* method;
    const char* label;
};
const ButtonEntry kButtons[] = {
    {"Btn_ZhenDong_1", "testScene", "Btn_ZhenDong_1", "vibrate 20 ms"},
    {"Btn_ZhenDong_2", "testScene", "Btn_ZhenDong_2", "vibrate 1 s"},
    {"Btn_ZhenDong_3", "testScene", "Btn_ZhenDong_3", "vibrate 3 s"},
    {"Btn_HaoPing", "testScene", "Btn_HaoPing", "rate"},
    {"Btn_StringConversion", "stringConversionTest", "Test", "parse 2.55"},
};

GameObject* Root(const std::string& name, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name, false);
    go->transform()->localPosition(position);
    return go;
}

GameObject* Canvas() {
    GameObject* go = Root("TestCanvas");
    go->layer = 5;
    go->AddComponent<RectTransform>();
    go->AddComponent<engine::Canvas>()->renderMode(RenderMode::ScreenSpaceOverlay);
    go->AddComponent<CanvasScaler>();
    return go;
}

GameObject* Labelled(GameObject* button, const std::string& label) {
    content::uikit::Label(button, "Text", label, {}, 32);
    return button;
}

}  // namespace

WipeTest BuildWipeTest() {
    WipeTest w;
    w.dirtMap = Texture2D::New(kDirtTextureSize, kDirtTextureSize, Color(0.35f, 0.25f, 0.1f, 1), kDirtSurface);
    w.surfaceMesh = Mesh::NewQuad(1, 1, kDirtSurface);
    w.surfaceMaterial = Material::New(kDirtSurface, "Lit");
    w.surfaceMaterial->mainTexture(w.dirtMap);

    w.root = Root("wipeTest");
    // The same dirt as a car's: the rag, the dirt node and its check cubes over the dirt pieces.
    GameObject* dirt = content::character::BuildCarDirt(w.root);
    dirt->SetActive(true);
    GameObject* wuZhi = dirt->transform()->Find("wuZhi_1/wuZhi")->gameObject();
    // The dirt surface lies under the cubes, facing up, so that a ray through a cube meets it too.
    GameObject* surface = Node(wuZhi, kDirtSurface, {0, 0.78f, 1.0f});
    surface->transform()->localEulerAngles({90, 0, 0});
    surface->transform()->localScale({1.3f, 1.3f, 1});
    surface->AddComponent<MeshFilter>()->sharedMesh(w.surfaceMesh);
    surface->AddComponent<MeshRenderer>()->sharedMaterials({Ref<Material>(w.surfaceMaterial)});
    surface->AddComponent<MeshCollider>();
    // The camera looks as the car wash's does, from a little farther back: the whole dirt within a finger's reach
    // of the touch point, which sits up and to the left of the finger.
    Transform* view = dirt->transform()->Find("wuZhi_1/CameraPoint");
    GameObject* cam = Node(w.root, "Main Camera", view->position() - view->forward() * 1.5f);
    cam->transform()->rotation(view->rotation());
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();

    auto* tool = Node(w.root, "erasedMaterialMapToolTest")->AddComponent<ErasedMaterialMapToolTest>();
    tool->checkCubeObjsPar = wuZhi->transform()->Find("checkCubes")->gameObject();
    tool->erasedObj = wuZhi;
    tool->maBu = dirt->transform()->Find("maBu")->gameObject();
    tool->erasedMaterialMap = w.dirtMap;
    return w;
}

std::vector<GameObject*> BuildTestSceneRoots(GameObject* wipeTemplate) {
    std::vector<GameObject*> roots;
    GameObject* events = Root("EventSystem");
    events->AddComponent<EventSystem>();
    roots.push_back(events);

    GameObject* handler = Root("testScene");
    auto* scene = handler->AddComponent<TestScene>();
    GameObject* conversion = Root("stringConversionTest");
    conversion->AddComponent<StringConversionTest>();

    // The buttons in two rows at the top, clear of the wipe test's dirt in the middle of the screen.
    GameObject* canvas = Canvas();
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonEntry& b = kButtons[i];
        const Vector2 at(-340 + 340 * static_cast<float>(i % 3), 1000 - 150 * static_cast<float>(i / 3));
        GameObject* target = b.handler == std::string("testScene") ? handler : conversion;
        Labelled(content::uikit::ButtonTo(canvas, b.name, at, target, b.method), b.label);
    }
    // The rating prompt the rating button shows when the SDK allows one.
    GameObject* rating = content::uikit::Ui("haoPingUI", canvas, {800, 400}, {0, 300});
    uibuild::AddImage(rating, Color(0, 0, 0, 0.6f), false);
    content::uikit::Label(rating, "Text", "Do you like the game?", {}, 44);
    rating->SetActive(false);
    scene->haoPingUI = rating;
    roots.push_back(canvas);
    roots.push_back(handler);
    roots.push_back(conversion);

    // Beside the wipe test, out of its camera's view: the height logger, the trigger and the wall ahead of it.
    GameObject* script = Root("testScript", {20, 2, 0});
    GameObject* target = Root("testScriptTarget", {20, 0.5f, 0});
    script->AddComponent<TestScript>()->target = target->transform();
    // The trigger runs into the wall once the finger has been held for a fifth of a second.
    GameObject* trigger = Root("testTrigger", {24, 0.5f, 0});
    trigger->AddComponent<BoxCollider>();
    auto* body = trigger->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    trigger->AddComponent<TestTrigger>();
    GameObject* wall = Root("testWall", {24, 0.5f, 2.5f});
    wall->AddComponent<BoxCollider>()->size(Vector3(3, 2, 0.5f));
    GameObject* angle = Root("showObjLocalAngle", {28, 0, 0});
    angle->transform()->localEulerAngles({0, 30, 0});
    angle->AddComponent<ShowObjLocalAngle>();
    GameObject* sizes = Root("setMaxSizeForFolder");
    sizes->AddComponent<SetMaxSizeForFolder>();
    GameObject* spawner = Root("eraseObjGameControl");
    spawner->AddComponent<EraseObjGameControl>()->gameTemplate = wipeTemplate;
    for (GameObject* go : {script, target, trigger, wall, angle, sizes, spawner}) roots.push_back(go);
    return roots;
}

}  // namespace testscenecontent

RW_CONTENT_BUILDER(test_scene) {
    using namespace testscenecontent;
    WipeTest w = BuildWipeTest();
    content::WriteAsset(kDirtTexturePath, w.dirtMap);
    content::WriteAsset(kDirtMeshPath, w.surfaceMesh);
    content::WriteAsset(kDirtMaterialPath, w.surfaceMaterial);
    content::WritePrefab(kWipeTestPath, w.root);
    for (GameObject* root : BuildTestSceneRoots(w.root)) content::AddSceneRoot(kSceneName, root);
}
