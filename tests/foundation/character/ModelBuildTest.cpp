/*
 * Builds models through CharacterModelService and checks the result: the objects returned, their
 * pose, layer and animation, and the lazy filling of clothing pieces. A built model starts with
 * hidden placeholders, and activating one makes it load its mesh and materials. With a level
 * present, the loaded source is kept in a cache on the level object, and the runner decides
 * between mud and skin materials. Tests that need a level call MakeLevel before MakeRunner, set
 * the runner's fields, build, and then activate a piece.
 */
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Renderer.h"
#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/BonePhysics.h"
#include "foundation/character/KO_Res_Other.h"
#include "engine/assets/Resources.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;

namespace {

class ModelBuild : public CharacterTest {};

// Compares the local pose with a tolerance.
void ExpectLocal(GameObject* go, Vector3 position, Vector3 angles, const char* what) {
    ASSERT_NE(go, nullptr) << what;
    Vector3 p = go->transform()->localPosition();
    EXPECT_NEAR(p.x, position.x, 1e-5f) << what;
    EXPECT_NEAR(p.y, position.y, 1e-5f) << what;
    EXPECT_NEAR(p.z, position.z, 1e-5f) << what;
    // Rotations are compared as quaternions because different Euler triples can describe the same
    // rotation. q and -q also mean the same rotation, hence the absolute value. The dot product is
    // the cosine of half the angle between the two, so a tolerance of 1e-5 allows about half a
    // degree.
    float dot = Quaternion::Dot(go->transform()->localRotation(), Quaternion::Euler(angles));
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f) << what;
}

// Walks the whole subtree, hidden objects included, and stops at the first object on another
// layer.
bool AllOnLayer(GameObject* go, int layer) {
    if (go->layer != layer) return false;
    for (Transform* c : go->transform()->children())
        if (!AllOnLayer(c->gameObject(), layer)) return false;
    return true;
}

// Passes null through, so a missing node shows up as a failed expectation on the renderer.
SkinnedMeshRenderer* Smr(GameObject* go) { return go ? go->GetComponent<SkinnedMeshRenderer>() : nullptr; }

// Runs the same test body for each role listed in the instantiation below, so those roles must
// build identical models.
class FullRoles : public ModelBuild, public ::testing::WithParamInterface<LoadCharacterType> {};

TEST_P(FullRoles, BuildTheFullModelWithRigsAnchorAndLayer) {
    GameObject* par = GameObject::Create("characterModePar");
    std::vector<GameObject*> built = CharacterModelService::LoadCharaModeAndInit(par, GetParam());
    // Fatal, as the indexes below rely on it. The order is fixed: model, tears anchor, long skirt,
    // tails, cloak.
    ASSERT_EQ(built.size(), 5u);
    GameObject* model = built[0];
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "playerMode(Clone)");
    EXPECT_EQ(model->transform()->parent(), par->transform());
    EXPECT_TRUE(model->activeSelf());

    EXPECT_EQ(built[1], At(model, "nodes/downBody/upBody1/upBody2/neck/head/tx_yanLei_parNode"));
    ExpectLocal(built[1], {-0.076f, 0.103f, -0.018f}, {0, 0, 0}, "tears anchor");
    EXPECT_EQ(built[2], At(model, "nodes/downBody/longSkirt(Clone)"));
    ExpectLocal(built[2], {1.032f, 0.032f, -0.179f}, {3, 278.7f, 176.9f}, "long skirt");
    EXPECT_EQ(built[3], At(model, "nodes/downBody/OtherDownBodys(Clone)"));
    ExpectLocal(built[3], {1.006f, 0.026f, -0.173f}, {85.668f, 144.207f, -134.547f}, "tails");
    EXPECT_EQ(built[4], At(model, "nodes/downBody/upBody1/upBody2/cloak(Clone)"));
    ExpectLocal(built[4], {1.241f, -0.136f, -0.005f}, {-83.292f, 60.512f, 29.869f}, "cloak");

    // The skirt's bones stay shown while the garments beside them in the rig start hidden.
    EXPECT_THAT(ShownChildren(built[2]), ElementsAre("Bone_downClothing_7"));
    // The tails and cloak rigs are active themselves with their children hidden, so showing a tail
    // or cloak takes just activating that child.
    EXPECT_TRUE(built[3]->activeSelf());
    EXPECT_TRUE(ShownChildren(built[3]).empty());
    EXPECT_TRUE(built[4]->activeSelf());
    EXPECT_TRUE(ShownChildren(built[4]).empty());
    // Includes pieces still hidden; one left on another layer would go unnoticed until it was
    // activated.
    EXPECT_TRUE(AllOnLayer(model, 12));

    Animator* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController()->name, "myCharacterAniControl");
    // The world has not been stepped since the build, so the state must already be current when
    // the build returns.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

INSTANTIATE_TEST_SUITE_P(Roles, FullRoles,
                         ::testing::Values(LoadCharacterType::LevelPlayerMode, LoadCharacterType::LevelAiMode,
                                           LoadCharacterType::LevelTargetMode));

// The build sets up the model and its rigs itself: templates changed for one test (off pose, hidden, without a
// controller, with other children shown) and put back afterwards, as the templates stay loaded between tests.
class StrayTemplates {
public:
    // Edits the loaded templates in place, so whatever is built while this object lives starts
    // from the altered values. An edit added here needs its counterpart in the destructor, or it
    // leaks into later tests.
    StrayTemplates() {
        model_ = Template("Prefabs/playerMode");
        model_->transform()->localPosition(Vector3(1, 2, 3));
        model_->transform()->localEulerAngles(Vector3(10, 20, 30));
        model_->transform()->localScale(Vector3(2, 2, 2));
        model_->SetActive(false);
        // Saved before it is cleared, since the destructor has no other source for it.
        modelController_ = model_->GetComponent<Animator>()->runtimeAnimatorController();
        model_->GetComponent<Animator>()->runtimeAnimatorController(nullptr);
        controller_ = Resources::Load<AnimatorController>("Prefabs/OtherRes/myCharacterAniControl");
        // Makes the default state a wrong one: a build that merely let the controller start would
        // end up in Run and not in Idle.
        controller_->layers[0].defaultState = "Run";
        for (const char* rig : {"Prefabs/OtherRes/longSkirt", "Prefabs/OtherRes/OtherDownBodys", "Prefabs/OtherRes/cloak"}) {
            GameObject* tpl = Template(rig);
            tpl->transform()->localScale(Vector3(2, 2, 2));
            // Shows children at odd positions and hides the even ones: index 0 hidden, 1 shown, 2
            // hidden. A build that left the children as it found them would therefore show the
            // wrong set.
            for (Transform* c : tpl->transform()->children()) c->gameObject()->SetActive(c->GetSiblingIndex() % 2 == 1);
            rigs_.push_back(tpl);
        }
    }
    // Apart from the controller, this writes fixed values and not saved ones: zero pose, unit
    // scale, active, Idle as default. They have to match what the content writer produces, so a
    // change of those defaults must be repeated here.
    ~StrayTemplates() {
        model_->transform()->localPosition(Vector3::zero());
        model_->transform()->localEulerAngles(Vector3::zero());
        model_->transform()->localScale(Vector3::one());
        model_->SetActive(true);
        model_->GetComponent<Animator>()->runtimeAnimatorController(modelController_);
        controller_->layers[0].defaultState = "Idle";
        for (GameObject* tpl : rigs_) {
            tpl->transform()->localScale(Vector3::one());
            // The one rule serves the three rigs: the skirt gets its bones back, and children with
            // other names are hidden.
            for (Transform* c : tpl->transform()->children())
                c->gameObject()->SetActive(c->gameObject()->name == "Bone_downClothing_7");
        }
    }

private:
    static GameObject* Template(const char* path) {
        GameObject* tpl = Resources::Load<GameObject>(path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl;
    }
    GameObject* model_ = nullptr;
    AnimatorController* controller_ = nullptr;
    AnimatorController* modelController_ = nullptr;
    // Plain pointers to templates that Resources keeps loaded; nothing here owns them.
    std::vector<GameObject*> rigs_;
};

TEST_F(ModelBuild, TheBuildPosesShowsAndAnimatesWhateverTheTemplatesHold) {
    GameObject* par = GameObject::Create("characterModePar");
    std::vector<GameObject*> built;
    {
        // Limited to this block so that the templates are restored as soon as the build returns or
        // throws, and the checks below look at the built copies alone.
        StrayTemplates stray;
        built = CharacterModelService::LoadCharaModeAndInit(par, LoadCharacterType::LevelPlayerMode);
    }
    ASSERT_EQ(built.size(), 5u);
    GameObject* model = built[0];
    ExpectLocal(model, {0, 0, 0}, {0, 0, 0}, "model");
    // The template's scale was 2 during the build, so 1 here shows that the build sets the scale
    // itself.
    EXPECT_EQ(model->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(model->activeSelf());
    Animator* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(built[2]->transform()->localScale(), Vector3::one());
    EXPECT_THAT(ShownChildren(built[2]), ElementsAre("Bone_downClothing_7"));
    EXPECT_TRUE(ShownChildren(built[3]).empty());
    EXPECT_EQ(built[4]->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(ShownChildren(built[4]).empty());
}

TEST_F(ModelBuild, DefaultClothesRoleIsTheBareTemplate) {
    GameObject* par = GameObject::Create("showModelPar");
    std::vector<GameObject*> built = CharacterModelService::LoadCharaModeAndInit(par, LoadCharacterType::OnlyHasDefaultClother);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->name, "playerMode_default(Clone)");
    EXPECT_EQ(At(built[0], "nodes/downBody/longSkirt(Clone)"), nullptr);
    // This role stays on layer 0, whereas the full roles move to layer 12.
    EXPECT_TRUE(AllOnLayer(built[0], 0));
    // It draws at once, without lazy pieces.
    ASSERT_NE(Smr(At(built[0], "Render/upClothing/upClothing_0")), nullptr);
    EXPECT_NE(Smr(At(built[0], "Render/upClothing/upClothing_0"))->sharedMesh(), nullptr);
}

TEST_F(ModelBuild, ParentKeepsOnlyItsFirstBonePhysics) {
    GameObject* par = GameObject::Create("characterModePar");
    BonePhysics* first = par->AddComponent<BonePhysics>();
    par->AddComponent<BonePhysics>();
    par->AddComponent<BonePhysics>();
    CharacterModelService::LoadCharaModeAndInit(par, LoadCharacterType::LevelPlayerMode);
    // The check waits for one step of the world, so the surplus components may be removed by a
    // deferred destroy as well as at once.
    World::Step(0.02f);
    // Compares pointers: the survivor has to be the component added first, not merely one of the
    // three.
    EXPECT_THAT(par->GetComponents<BonePhysics>(), ElementsAre(first));
}

TEST_F(ModelBuild, DownClothing11LoadsItsOwnResourceUnderTheLongSkirt) {
    MakeLevel();
    GameObject* model = BuildModel(MakeRunner(true));
    GameObject* legs = At(model, "Render/downClothing/downClothing_11");
    GameObject* skirtLegs = At(model, "nodes/downBody/longSkirt(Clone)/downClothing_11");
    // Activation is what fills a placeholder; until then the cache need not hold its resource.
    legs->SetActive(true);
    skirtLegs->SetActive(true);
    EXPECT_EQ(Smr(legs)->sharedMesh()->name, "downClothing_11");
    EXPECT_EQ(Smr(skirtLegs)->sharedMesh()->name, "downClothing_11_2");
    // The cache sits on the level object and is keyed by resource name. The two placeholders share
    // the name downClothing_11, so separate entries show that they did not receive each other's
    // source.
    auto* cache = levelObj->GetComponent<CharaModeResCache>();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->charaModeResDict.count("downClothing_11"), 1u);
    EXPECT_EQ(cache->charaModeResDict.count("downClothing_11_2"), 1u);
}

TEST_F(ModelBuild, ModelsOfOneLevelShareTheSourceButNotTheMaterials) {
    MakeLevel();
    GameObject* player = BuildModel(MakeRunner(true));
    GameObject* rival = BuildModel(MakeRunner(false));
    GameObject* a = At(player, "Render/upClothing/upClothing_12");
    GameObject* b = At(rival, "Render/upClothing/upClothing_12");
    Smr(a)->shadowCastingMode(ShadowCastingMode::Off);  // a filled piece casts shadows whatever it was
    a->SetActive(true);
    b->SetActive(true);

    auto* cache = levelObj->GetComponent<CharaModeResCache>();
    GameObject* source = cache->charaModeResDict.at("upClothing_12").get();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->activeSelf());
    EXPECT_EQ(source->transform()->parent(), levelObj->transform());
    int sources = 0;
    // Each comparison adds 0 or 1, so this counts the sources directly under the level. A total of
    // 1 after two models were filled means that the second reused the first one's source.
    for (Transform* c : levelObj->transform()->children()) sources += c->gameObject()->name == "upClothing_12(Clone)";
    EXPECT_EQ(sources, 1);

    Material* ma = Smr(a)->sharedMaterial();
    Material* mb = Smr(b)->sharedMaterial();
    Material* shared = Smr(source)->sharedMaterial();
    // Separate copies let one runner's material change without showing on the other or in the
    // cached source; the mesh is never altered per model and stays shared.
    EXPECT_NE(ma, mb);
    EXPECT_NE(ma, shared);
    EXPECT_EQ(ma->GetColor("_BaseColor"), shared->GetColor("_BaseColor"));
    EXPECT_EQ(Smr(a)->sharedMesh(), Smr(source)->sharedMesh());
    EXPECT_EQ(Smr(a)->shadowCastingMode(), ShadowCastingMode::On);
}

TEST_F(ModelBuild, MuddyRunnerPiecesGetMudOnEverySlotSkinIncluded) {
    MakeLevel();
    TestRunner* runner = MakeRunner(true);
    // Set before the piece is activated, because filling reads them. The skin id is deliberately
    // not 0, to show that mud wins over the chosen skin.
    runner->muddy = true;
    runner->skinId = 3;
    GameObject* model = BuildModel(runner);
    GameObject* legs = At(model, "Render/downClothing/downClothing_11");
    legs->SetActive(true);
    auto* otherRes = Resources::Load<KO_Res_Other>("Prefabs/OtherRes");
    ASSERT_NE(otherRes, nullptr);
    Material* mud = otherRes->GetMaterial_NiBa();
    EXPECT_EQ(Smr(legs)->sharedMaterial(), mud);
    // Checks the full slot list of each child, as a test of the first slot alone would miss a
    // second one left clean.
    for (Transform* c : legs->transform()->children())
        for (const Ref<Material>& m : Smr(c->gameObject())->sharedMaterials()) EXPECT_EQ(m.get(), mud) << c->gameObject()->name;
}

TEST_F(ModelBuild, CleanBodySkinTakesTheRunnersSkinMaterial) {
    MakeLevel();
    TestRunner* runner = MakeRunner(true);
    runner->skinId = 3;
    GameObject* model = BuildModel(runner);
    GameObject* legs = At(model, "Render/downClothing/downClothing_11");
    legs->SetActive(true);
    Material* skin3 = Resources::Load<Material>("Prefabs/OtherRes/skin_3");
    // Pointer equality: the skin is the loaded asset itself, not a copy as with the garment's
    // materials.
    EXPECT_EQ(Smr(At(legs, "bodySkin_11_1"))->sharedMaterial(), skin3);
    // The garment itself keeps copies of its own materials.
    EXPECT_NE(Smr(legs)->sharedMaterial(), skin3);

    // Pieces load once per model: a later skin change is the runner's business.
    legs->SetActive(false);
    // Hiding and showing the piece again does not refill it, so skin_3 stays although the runner
    // now says 5.
    runner->skinId = 5;
    legs->SetActive(true);
    EXPECT_EQ(Smr(At(legs, "bodySkin_11_1"))->sharedMaterial(), skin3);
}

TEST_F(ModelBuild, WithoutALevelPiecesReadTheTemplateAndSkinZero) {
    // No level means no cache to fill, and no runner means no skin id to ask for, so the piece
    // falls back to the loaded resource and skin_0.
    GameObject* model = BuildModel();
    GameObject* legs = At(model, "Render/downClothing/downClothing_11");
    legs->SetActive(true);
    ASSERT_NE(Smr(legs)->sharedMesh(), nullptr);
    EXPECT_EQ(Smr(legs)->sharedMesh()->name, "downClothing_11");
    EXPECT_EQ(Smr(At(legs, "bodySkin_11_1"))->sharedMaterial(), Resources::Load<Material>("Prefabs/OtherRes/skin_0"));
}

TEST_F(ModelBuild, AMissingPieceResourceIsLoggedAndLeavesThePlaceholder) {
    MakeLevel();
    GameObject* model = BuildModel(MakeRunner(true));
    GameObject* extra = GameObject::Create("upClothing_99");
    // Hidden before the loader is added, so that loading waits for the activation below, when the
    // object sits in the model and the log is being captured.
    extra->SetActive(false);
    extra->AddComponent<SkinnedMeshRenderer>();
    extra->AddComponent<AutoLoadCharaModeRes>();
    extra->transform()->SetParent(At(model, "Render/upClothing")->transform(), false);
    LogCapture capture;
    extra->SetActive(true);
    EXPECT_TRUE(capture.Contains("资源加载错误！！！"));
    // The failed load leaves the renderer in place without a mesh.
    EXPECT_EQ(Smr(extra)->sharedMesh(), nullptr);
}

}  // namespace
