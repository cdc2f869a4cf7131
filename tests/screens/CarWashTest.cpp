#include <gtest/gtest.h>

#include "app/MiniGamePlayer.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/ErasedMaterialMapToolTest.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "sdk/PlatUtils.h"
#include "tests/screens/MiniGameWorld.h"

using namespace engine;

namespace {

class CarWash : public screenstest::MiniGameWorld {
protected:
    // A dirt node 5 units in front of the camera: cubes "checkCaChuCube_<n>" with dirt pieces "<n>", the rag; the
    // scrub sound.
    // Cube n sits at (x of its column, 0, 5 + depth).
    struct Spot {
        float x, depth;
    };
    void HandOver(const std::vector<Spot>& cubes, bool withSound = true) {
        Camera::main()->transform()->position(Vector3::zero());
        Camera::main()->transform()->rotation(Quaternion::identity());
        dirt = GameObject::Create("wuZhi");
        GameObject* checks = Child(dirt, "checkCubes");
        GameObject* pieces = Child(dirt, "zangs");
        for (size_t i = 0; i < cubes.size(); ++i) {
            std::string n = std::to_string(i + 1);
            GameObject* cube = Child(checks, ("checkCaChuCube_" + n).c_str());
            cube->transform()->position({cubes[i].x, 0, 5 + cubes[i].depth});
            cube->AddComponent<BoxCollider>()->size(Vector3(0.2f, 0.2f, 0.2f));
            Child(pieces, n.c_str());
        }
        rag = Child(dirt, "maBu");
        rag->transform()->position({0, 0, 4});
        ui = root->qiCheCaCuUI.get();
        tool = ui->erasedMaterialMapTool.get();
        tool->checkCubeObjsPar = checks;
        tool->erasedObj = dirt;
        tool->maBu = rag;
        tool->zangs = pieces;
        tool->qiCheCaChuAudioSource = {};
        if (withSound) {
            scrub = GameObject::Create("scrub")->AddComponent<AudioSource>();  // a pooled source, not under the car
            scrub->clip(AudioClip::Create("caCheClip", 1));
            scrub->loop(true);
            tool->qiCheCaChuAudioSource = scrub;
        }
        ui->gameObject()->SetActive(true);
        Steps(1);
    }
    // The finger that puts the touch point on cube i (0-based).
    Vector2 On(size_t i) const {
        Vector2 s = ScreenOf(Cube(i)->transform()->position());
        return s - tool->inputOffset;
    }
    GameObject* Cube(size_t i) const { return tool->checkCubeObjsPar->transform()->GetChild(static_cast<int>(i))->gameObject(); }
    GameObject* Piece(size_t i) const { return tool->zangs->transform()->GetChild(static_cast<int>(i))->gameObject(); }

    GameObject* dirt = nullptr;
    GameObject* rag = nullptr;
    KO_QiCheCaCuUI* ui = nullptr;
    ErasedMaterialMapTool* tool = nullptr;
    AudioSource* scrub = nullptr;
};

// A finger held down, or one that lands and lifts within a single frame.
class CarWashFinger : public CarWash, public ::testing::WithParamInterface<bool> {};

TEST_P(CarWashFinger, OneRayRemovesEveryCubeAlongItWithItsDirtAndHidesTheHint) {
    HandOver({{0, 0}, {0, 1}, {0, 2}, {1, 0}});
    ASSERT_TRUE(ui->tipAni->activeSelf());
    if (GetParam()) {
        input->PointerDown(On(0)).PointerUp();
        Steps(1);
    } else {
        Press(On(0));
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Cube(i)->activeSelf()) << i;
        EXPECT_FALSE(Piece(i)->activeSelf()) << i;
    }
    EXPECT_TRUE(Cube(3)->activeSelf());
    EXPECT_FALSE(ui->tipAni->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Fingers, CarWashFinger, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TappedWithinAFrame" : "Held";
                         });

TEST_F(CarWash, AStillFingerRemovesNothingAfterThePressAndPausesTheScrub) {
    HandOver({{0, 0}, {1, 0}});
    Press(On(0));
    EXPECT_FALSE(Cube(0)->activeSelf());
    Cube(0)->SetActive(true);  // back under the finger: only a moving finger wipes it
    Seconds(0.3f);
    EXPECT_TRUE(Cube(0)->activeSelf());
    MoveTo(On(0) + Vector2(1, 0));
    EXPECT_FALSE(Cube(0)->activeSelf());
    EXPECT_TRUE(scrub->isPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(scrub->isPlaying());  // a short rest keeps it going
    Seconds(0.2f);
    EXPECT_FALSE(scrub->isPlaying());  // paused after half a second at rest, where it was
    EXPECT_TRUE(scrub->isPaused());
    EXPECT_GT(scrub->time(), 0);
    // The rag sits under the touch point.
    Vector2 at = ScreenOf(rag->transform()->position());
    EXPECT_NEAR(at.x, On(0).x + 1 + tool->inputOffset.x, 0.05f);
    EXPECT_NEAR(at.y, On(0).y + tool->inputOffset.y, 0.05f);
}

// The quick-game channel cannot resume a paused source: there the rest stops the scrub.
TEST_F(CarWash, OnTheOppoChannelARestStopsTheScrub) {
    struct OppoChannel {
        OppoChannel() { PlatUtils::channel = VellChannel::OppoKyx; }
        ~OppoChannel() { PlatUtils::channel = VellChannel::None; }
    } oppo;
    HandOver({{0, 0}, {1, 0}});
    Press(On(0));
    MoveTo(On(0) + Vector2(1, 0));
    ASSERT_TRUE(scrub->isPlaying());
    Seconds(0.6f);
    EXPECT_FALSE(scrub->isPlaying());
    EXPECT_FALSE(scrub->isPaused());
    EXPECT_EQ(scrub->time(), 0);
}

TEST_F(CarWash, LiftingStopsTheScrubAndANewPressWaitsForMovement) {
    HandOver({{0, 0}, {1, 0}, {-1, 0}});
    Press(On(0));
    MoveTo(On(0) + Vector2(2, 0));
    ASSERT_TRUE(scrub->isPlaying());
    Release();
    EXPECT_FALSE(scrub->isPlaying());
    Press(On(1));
    Steps(2);
    EXPECT_FALSE(scrub->isPlaying());
    MoveTo(On(1) + Vector2(0.2f, 0));
    EXPECT_TRUE(scrub->isPlaying());
}

TEST_F(CarWash, TheBarCountsHiddenCubesOverAllCubes) {
    std::vector<Spot> row;
    for (int i = 0; i < 12; ++i) row.push_back({-2.2f + 0.4f * static_cast<float>(i), 0});
    HandOver(row);
    Press(On(0));
    for (size_t i = 1; i < 7; ++i) MoveTo(On(i));
    EXPECT_EQ(ui->progreessText->text(), "58%");
    EXPECT_NEAR(ui->progreessImg->fillAmount(), 7.0f / 12, 1e-6);
    EXPECT_FALSE(tool->isFinish);
}

TEST_F(CarWash, TheLastCubeWipedByAMovingFingerStopsTheScrubAndHidesTheRag) {
    HandOver({{0, 0}, {1, 0}});
    Press(On(0));
    MoveTo(On(1));
    EXPECT_TRUE(tool->isFinish);
    EXPECT_FALSE(scrub->isPlaying());
    EXPECT_FALSE(rag->activeSelf());
    EXPECT_FALSE(dirt->activeSelf());
}

TEST_F(CarWash, TheLastCubeFinishesOnTheReleaseAndHandsBackASecondLater) {
    HandOver({{0, 0}}, false);
    Press(On(0));
    Seconds(1);
    EXPECT_FALSE(tool->isFinish);  // a still finger skips the check
    Release();
    EXPECT_TRUE(tool->isFinish);
    EXPECT_EQ(ui->progreessText->text(), "100%");
    EXPECT_FALSE(dirt->activeSelf());
    Seconds(0.9f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(ui->gameObject()->activeSelf());  // the runner closed it
    EXPECT_TRUE(player->HasCaChuWuZhi);
}

// The hand-back belongs to no screen: closed before its second is up, the screen still hands the car back.
TEST_F(CarWash, TheHandBackOutlivesTheScreen) {
    HandOver({{0, 0}}, false);
    Press(On(0));
    Release();
    ASSERT_TRUE(tool->isFinish);
    ui->gameObject()->SetActive(false);
    Seconds(0.9f);
    EXPECT_FALSE(player->HasCaChuWuZhi);
    Seconds(0.2f);
    EXPECT_TRUE(player->HasCaChuWuZhi);
}

// The hint swings from the left to the right in 1.5 s and back; closed in the middle of a swing and opened again, it
// starts over from the left.
TEST_F(CarWash, EveryOpeningSwingsTheHintFromTheLeft) {
    HandOver({{0, 0}});
    Transform* hint = ui->tipAni->transform();
    Seconds(0.7f);
    ui->gameObject()->SetActive(false);
    Seconds(0.3f);
    ui->gameObject()->SetActive(true);
    Seconds(1.5f);
    EXPECT_NEAR(hint->localPosition().x, 150, 1);
    Seconds(1.5f);
    EXPECT_NEAR(hint->localPosition().x, -150, 1);
}

// Opened, the screen shows the level and the saved coins and keys, and from the moment it opens an empty bar and the
// hint, whatever an earlier wash left.
TEST_F(CarWash, OpeningShowsTheCountersAnEmptyBarAndTheHint) {
    root->mainUI->showLevelNum = 9;
    save->CurrMoney(321);
    save->CurrKey(1);
    HandOver({{0, 0}});
    EXPECT_EQ(ui->levelText->text(), "Level 9");
    EXPECT_EQ(ui->coinText->text(), "321");
    EXPECT_EQ(ui->keyText->text(), "1");
    ui->gameObject()->SetActive(false);
    ui->progreessImg->fillAmount(0.5f);
    ui->progreessText->text("50%");
    ui->tipAni->SetActive(false);
    ui->gameObject()->SetActive(true);
    EXPECT_EQ(ui->progreessImg->fillAmount(), 0);
    EXPECT_EQ(ui->progreessText->text(), "0%");
    EXPECT_TRUE(ui->tipAni->activeSelf());
}

TEST_F(CarWash, ATouchOnTheUiWipesNothing) {
    HandOver({{0, 0}});
    // A button under the touch point.
    Vector2 touch = ScreenOf(Cube(0)->transform()->position());
    GameObject* blocker = GameObject::Create("blocker");
    blocker->layer = 5;
    blocker->transform()->SetParent(ui->transform(), false);
    auto* rect = blocker->AddComponent<RectTransform>();
    rect->sizeDelta({100, 100});
    blocker->transform()->position({touch.x, touch.y, 0});
    blocker->AddComponent<Image>();
    Press(On(0));
    EXPECT_TRUE(ui->tipAni->activeSelf());
    MoveTo(On(0) + Vector2(1, 1));
    EXPECT_TRUE(Cube(0)->activeSelf());
    // The held finger still hides the hint and carries the rag.
    EXPECT_FALSE(ui->tipAni->activeSelf());
    Vector2 at = ScreenOf(rag->transform()->position());
    EXPECT_NEAR(at.x, touch.x + 1, 0.05f);
    EXPECT_NEAR(at.y, touch.y + 1, 0.05f);
}

TEST_F(CarWash, AnEmptyCubeParentFinishesAtOnceAndAGoneRunnerIsNoFault) {
    HandOver({});
    Steps(1);
    EXPECT_TRUE(tool->isFinish);
    EXPECT_EQ(ui->progreessText->text(), "100%");
    DestroyImmediate(player->gameObject());
    Seconds(1.2f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
}

TEST_F(CarWash, TheAutoplayerRubsEveryCubeAwayThroughThePointer) {
    std::vector<Spot> grid;
    for (int i = 0; i < 12; ++i) grid.push_back({-0.6f + 0.4f * static_cast<float>(i % 4), 0.3f * static_cast<float>(i / 4)});
    HandOver(grid);
    autoplay::MiniGamePlayer hands;
    for (int frames = 0; frames < 300 && ui->gameObject()->activeSelf(); ++frames) {
        hands.Drive(*input);
        Steps(1);
    }
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(tool->isFinish);
    for (size_t i = 0; i < 12; ++i) EXPECT_FALSE(Piece(i)->activeSelf()) << i;
}

// ---- the pixel-erasing tool ----

TEST(PixelEraser, TheEllipseStaysInsideTheTexture) {
    World::Reset();
    Texture2D* t = Texture2D::New(64, 64, Color::white());
    ErasedMaterialMapToolTest::EraseEllipse(t, 2, 62, 30, 25);
    EXPECT_EQ(t->GetPixel(2, 62).a, 0);
    EXPECT_EQ(t->GetPixel(31, 62).a, 0);
    EXPECT_EQ(t->GetPixel(33, 62).a, 1);  // beyond the x radius
    EXPECT_EQ(t->GetPixel(2, 36).a, 1);   // beyond the y radius
    World::Reset();
}

class PixelWipe : public CarWash {
protected:
    // The eraser (inactive until the test activates it) over a 4 x 4 dirt surface 5 units in front of the camera,
    // with a square dirt texture of the given side and an empty check-cube parent.
    void Build(int side) {
        Camera::main()->transform()->position(Vector3::zero());
        Camera::main()->transform()->rotation(Quaternion::identity());
        ui = root->qiCheCaCuUI.get();
        host = GameObject::Create("eraser");
        host->SetActive(false);
        eraser = host->AddComponent<ErasedMaterialMapToolTest>();
        surface = GameObject::Create("qiCheWuZhi");
        surface->transform()->position({0, 0, 5});
        surface->transform()->localScale({4, 4, 1});
        surface->AddComponent<MeshFilter>()->sharedMesh(Mesh::NewQuad());
        surface->AddComponent<MeshCollider>();
        map = Texture2D::New(side, side, Color::white());
        eraser->erasedMaterialMap = map;
        checks = GameObject::Create("checkCubes");
        eraser->checkCubeObjsPar = checks;
    }
    Vector3 At(Vector2 uv) const { return surface->transform()->TransformPoint({uv.x - 0.5f, uv.y - 0.5f, 0}); }
    // The finger that puts the touch point on the surface at a texture coordinate.
    Vector2 Finger(Vector2 uv) const { return ScreenOf(At(uv)) - eraser->inputOffset; }
    uint8_t UploadedAlpha(int x, int y) const { return map->uploaded()[size_t(y) * size_t(map->width()) + size_t(x)].a; }

    GameObject* host = nullptr;
    GameObject* surface = nullptr;
    GameObject* checks = nullptr;
    ErasedMaterialMapToolTest* eraser = nullptr;
    Texture2D* map = nullptr;
};

// The wipe game's spawner plays one copy of its template, on its first activation only.
TEST_F(PixelWipe, TheSpawnerPlaysOneCopyOfItsTemplate) {
    GameObject* game = GameObject::Create("wipeGame");
    game->SetActive(false);
    GameObject* host = GameObject::Create("spawner");
    host->SetActive(false);
    host->AddComponent<EraseObjGameControl>()->gameTemplate = game;
    host->SetActive(true);
    Steps(1);
    GameObject* copy = Find("wipeGame(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    copy->name = "firstCopy";
    host->SetActive(false);
    host->SetActive(true);
    Steps(1);
    EXPECT_EQ(Find("wipeGame(Clone)"), nullptr);
}

TEST_F(PixelWipe, StrokesEraseTheDirtTextureClippedAtItsEdgesAndLeavingRestoresIt) {
    Build(64);
    Child(checks, "checkCaChuCube_1")->AddComponent<BoxCollider>();
    host->SetActive(true);
    Steps(1);
    // Touch near the top right corner: uv (0.99, 0.99).
    Vector2 corner = ScreenOf(surface->transform()->TransformPoint({0.49f, 0.49f, 0})) - eraser->inputOffset;
    Press(corner - Vector2(30, 30));
    MoveTo(corner);
    EXPECT_EQ(map->uploaded()[size_t(63) * 64 + 63].a, 0);  // the stamp reached the corner and stopped there
    EXPECT_EQ(map->GetPixel(0, 0).a, 1);
    host->SetActive(false);
    EXPECT_EQ(map->GetPixel(63, 63).a, 1);
    EXPECT_EQ(map->uploaded()[size_t(63) * 64 + 63].a, 255);
}

// A press erases an ellipse around its pixel; a fast stroke leaves stamps all along its path, not only at its end;
// the check cubes under the press and under the stroke's end go, and with the last one the dirt hides.
TEST_F(PixelWipe, AFastStrokeErasesAlongItsPathAndItsCubesFinishTheWipe) {
    Build(256);
    map->SetPixel(5, 250, Color::clear());  // written but never applied: the activation applies it
    GameObject* dirt = GameObject::Create("wuZhi");
    eraser->erasedObj = dirt;
    const Vector2 from(0.1f, 0.5f), to(0.9f, 0.5f);
    for (const Vector2& uv : {from, to}) {
        GameObject* cube = Child(checks, "checkCaChuCube_1");
        cube->transform()->position(At(uv) * 0.9f);  // on the ray to the surface, in front of it
        cube->AddComponent<BoxCollider>()->size(Vector3(0.2f, 0.2f, 0.2f));
    }
    host->SetActive(true);
    EXPECT_EQ(UploadedAlpha(5, 250), 0);
    Steps(1);
    Press(Finger(from));
    EXPECT_EQ(UploadedAlpha(25, 128), 0);  // the press's ellipse, drawn at once
    EXPECT_EQ(UploadedAlpha(60, 128), 255);
    EXPECT_FALSE(checks->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(dirt->activeSelf());
    MoveTo(Finger(to));
    EXPECT_EQ(UploadedAlpha(128, 140), 0);   // halfway along the stroke
    EXPECT_EQ(UploadedAlpha(240, 140), 0);   // the stamp at its end
    EXPECT_EQ(UploadedAlpha(128, 120), 255);  // the stamps rise from the stroke's pixels
    EXPECT_FALSE(checks->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(dirt->activeSelf());
    EXPECT_TRUE(eraser->isFinish);
}

}  // namespace
