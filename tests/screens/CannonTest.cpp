/*
 * Checks how the cannon screen picks and pays a prize and then hands the player back to the run. A
 * table of cases feeds hand-built wheels straight to TopPrizeMarker, while the CannonShot tests
 * press Btn_Shoot and step time through the flight. Both build the set piece with Cannon, whose
 * node names must match the paths looked up here and in the screen. A shot test first assigns
 * daPaoSumObj, then activates the screen, then shoots.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Ui.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_TipUI.h"
#include "tests/screens/EndLevelWorld.h"

using namespace engine;

namespace {

// Creates a named object and, given a parent, attaches it there. The position is set after the
// parenting, so it counts in the parent's space; with a null parent the node stays a root.
GameObject* Node(GameObject* parent, const std::string& name, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(local);
    return go;
}

// A cannon set piece: one wheel cell per (height of its prize marker, name of the marker's number), the blast
// and the barrel's three shot points.
GameObject* Cannon(const std::vector<std::pair<float, std::string>>& cells, Vector3 at = {}) {
    GameObject* cannon = Node(nullptr, "daPao", at);
    GameObject* models = Node(cannon, "models");
    GameObject* kuans = Node(Node(Node(models, "lunPanPar"), "lunPan"), "kuans");
    for (size_t i = 0; i < cells.size(); ++i) {
        GameObject* cell = Node(kuans, "kuan_" + std::to_string(i + 1));
        // The marker is the cell's first and only child, which lets the tests reach it with
        // GetChild(0).
        GameObject* marker = Node(cell, "prize", {0, cells[i].first, 0});
        // The amount is carried by the name of the node under icons/num: a node named "500" is a
        // prize of 500.
        Node(Node(Node(marker, "icons"), "num"), cells[i].second);
    }
    // The blast starts hidden so that a test can see the shot switch it on.
    Node(Node(models, "tx"), "tx_baoZha")->SetActive(false);
    GameObject* mode = Node(Node(models, "paoTong"), "paoTongMode");
    Node(mode, "playerPoint_shoot_1", {0, 1.5f, 1});
    Node(mode, "playerPoint_shoot_2", {0, 8, 14});
    Node(mode, "playerPoint_shoot_3", {0, 0, 40});
    return cannon;
}

struct PrizeCase {
    const char* name;
    std::vector<std::pair<float, std::string>> cells;
    int marker;  // index of the cell paid, -1 for none
    int32_t prize;
};

// Each case leaves a cannon in the shared world, so the world is reset after every one.
class TopPrize : public ::testing::TestWithParam<PrizeCase> {
protected:
    void TearDown() override { World::Reset(); }
};

TEST_P(TopPrize, TheHighestMarkerPays) {
    const PrizeCase& c = GetParam();
    GameObject* cannon = Cannon(c.cells);
    // No case expects -1, so the 0 of the empty wheel must have been written by the call itself.
    int32_t prize = -1;
    GameObject* marker = KO_DaPaoUI::TopPrizeMarker(cannon, prize);
    EXPECT_EQ(prize, c.prize) << c.name;
    // An empty wheel has no cell to index below, so the case ends here.
    if (c.marker < 0) {
        EXPECT_EQ(marker, nullptr) << c.name;
        return;
    }
    Transform* kuans = cannon->transform()->Find("models/lunPanPar/lunPan/kuans");
    EXPECT_EQ(marker, kuans->GetChild(c.marker)->GetChild(0)->gameObject()) << c.name;
}

// Height decides, not amount: with markers at 1, 3 and -2 the 500 at height 3 wins over the 2000
// at -2. A name that is no whole number still wins by height and pays 0; the 100 below it is not
// used instead.
INSTANTIATE_TEST_SUITE_P(
    Table, TopPrize,
    ::testing::Values(PrizeCase{"highest wins", {{1, "100"}, {3, "500"}, {-2, "2000"}}, 1, 500},
                      PrizeCase{"a tie pays the earlier child", {{1, "100"}, {3, "300"}, {3, "800"}}, 1, 300},
                      PrizeCase{"a word pays 0", {{3, "many"}, {1, "100"}}, 0, 0},
                      PrizeCase{"a fraction pays 0", {{3, "12.5"}, {1, "100"}}, 0, 0},
                      PrizeCase{"no cells", {}, -1, 0}));

class CannonShot : public screenstest::EndLevelWorld {
protected:
    void SetUp() override {
        // The base set-up must run first, as root and save are used right after it.
        EndLevelWorld::SetUp();
        screen = root->daPaoUI.get();
        player = root->mainUI->levelPlayer.get();
        ASSERT_TRUE(player);
        // She sits in the barrel, stopped, as the cannon's hand-over leaves her.
        player->canControl = false;
        player->canPlayUpdateAni = false;
        // The shield starts hidden, as does the target panel below, so finding them active later
        // shows that the hand-back turned them on.
        shield = Node(player->characterModePar.get(), "huDun");
        shield->SetActive(false);
        player->huDunObj = shield;
        root->main_Game_UI->gameObject()->SetActive(false);
        // A known balance makes the payments readable: a prize of 300 must leave 1300.
        save->CurrMoney(1000);
    }
    std::string Toast() const {
        return root->tipUI->transform()->Find("tipPanel/tip_money_add/Text")->GetComponent<Text>()->text();
    }

    KO_DaPaoUI* screen = nullptr;
    LevelCharacter* player = nullptr;
    GameObject* shield = nullptr;
};

TEST_F(CannonShot, ShootPaysTheTopCellAndFliesTheGirlOntoTheTrackWithHerShield) {
    Vector3 start = player->playerSum->transform()->position();
    // The cannon stands at her own position, so the third shot point, 40 along z, puts the landing
    // at start.z + 40. The top cell is child 1, at height 3, worth 300.
    GameObject* cannon = Cannon({{1, "100"}, {3, "300"}, {-1, "2000"}}, start);
    screen->daPaoSumObj = cannon;
    screen->gameObject()->SetActive(true);
    Transform* wheel = cannon->transform()->Find("models/lunPanPar/lunPan");
    Seconds(1);
    EXPECT_NEAR(wheel->localEulerAngles().y, 90, 2);  // a quarter turn a second

    // An offset unlike the running one, so the check during the flight proves that the shot
    // replaced it. The moved, turned and doubled runner below serves the same end for her pose at
    // landing.
    player->cameraOffset = Vector3(0, 6, -2);
    player->transform()->localPosition(player->transform()->localPosition() + Vector3(0, 0.5f, 0));
    player->transform()->localEulerAngles({0, 30, 0});
    player->transform()->localScale(Vector3::one() * 2);
    Animator* girl = player->animator.get();
    auto plays = [girl](const char* state) { return girl->GetCurrentAnimatorStateInfo(0).IsName(state); };
    screen->Btn_Shoot();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(cannon->transform()->Find("models/tx/tx_baoZha")->gameObject()->activeSelf());
    Transform* kuans = cannon->transform()->Find("models/lunPanPar/lunPan/kuans");
    // Only the paid cell disappears; its neighbour stays on the wheel.
    EXPECT_FALSE(kuans->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(kuans->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(save->CurrMoney(), 1300);
    EXPECT_EQ(root->gameUI->coinText->text(), "1300");
    EXPECT_EQ(Toast(), "+300");
    // The wheel stopped with the screen; the HUD's coin counter pulses.
    float angle = wheel->localEulerAngles().y;
    Seconds(0.2f);
    EXPECT_NEAR(root->gameUI->coinPanel->transform()->localScale().x, 1.3f, 0.01f);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(wheel->localEulerAngles().y, angle);
    EXPECT_TRUE(plays("fanGun"));
    // In flight the camera keeps the running offset; she is not yet under control.
    EXPECT_EQ(player->cameraOffset, Vector3(0, 3.2f, -6.3f));
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(shield->activeSelf());
    // By now 0.2 + 0.8 + 0.9 = 1.9 s have passed since the shot. Less the 0.2 s to the muzzle,
    // that is 1.7 s of flight, just past the change of animation.
    Seconds(0.9f);
    EXPECT_TRUE(plays("fanGunToIdle"));  // 1.667 s into the flight
    // This brings the total to 2.2 s, past the landing at 2.0 s.
    Seconds(0.3f);  // 0.2 s to the muzzle and 1.8 s of flight
    Vector3 landed = player->playerSum->transform()->position();
    EXPECT_NEAR(landed.z, start.z + 40, 0.01f);
    // Her runner went, turned and grew back to its plain pose on the way.
    EXPECT_NEAR(Vector3::Distance(player->transform()->localPosition(), Vector3::zero()), 0, 0.01f);
    EXPECT_NEAR(Vector3::Distance(player->transform()->localEulerAngles(), Vector3::zero()), 0, 0.01f);
    EXPECT_NEAR(Vector3::Distance(player->transform()->localScale(), Vector3::one()), 0, 0.01f);
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
    // The target panel shows again as it was.
    EXPECT_TRUE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->canEnableInit);
}

// The top cell is named "x", so the shot pays 0 although a cell worth 100 sits below it.
TEST_F(CannonShot, APrizeThatIsNoNumberPaysNothingAndToastsZero) {
    screen->daPaoSumObj = Cannon({{3, "x"}, {1, "100"}}, player->playerSum->transform()->position());
    screen->gameObject()->SetActive(true);
    screen->Btn_Shoot();
    EXPECT_EQ(save->CurrMoney(), 1000);
    EXPECT_EQ(Toast(), "+0");
}

// A set piece without its shot points pays, says so and lets her run on from where she is.
TEST_F(CannonShot, ACannonWithoutItsShotPointsLetsHerRunOnAtOnce) {
    GameObject* cannon = Cannon({{1, "100"}}, player->playerSum->transform()->position());
    // Removed at once, so the node is already gone when Btn_Shoot looks for it in the same frame.
    DestroyImmediate(cannon->transform()->Find("models/paoTong/paoTongMode/playerPoint_shoot_3")->gameObject());
    screen->daPaoSumObj = cannon;
    screen->gameObject()->SetActive(true);
    LogCapture capture;
    screen->Btn_Shoot();
    EXPECT_TRUE(capture.Contains("the cannon lacks models/paoTong/paoTongMode/playerPoint_shoot_1..3"));
    EXPECT_EQ(save->CurrMoney(), 1100);
    // No time is stepped after the shot, so control, shield and panel must all come back within
    // the Btn_Shoot call.
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
    EXPECT_TRUE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->canEnableInit);
}

TEST_F(CannonShot, ShootWithoutASetPieceLogsAndDoesNothing) {
    LogCapture capture;
    screen->daPaoSumObj = nullptr;
    screen->gameObject()->SetActive(true);
    screen->Btn_Shoot();
    // Without a set piece the press leaves the screen open and the balance untouched.
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(save->CurrMoney(), 1000);
    EXPECT_TRUE(capture.Contains("no cannon set piece"));
    // Longer than the 2 s from shot to landing, so a flight started by mistake would have given
    // control back by now.
    Seconds(2.5f);
    EXPECT_FALSE(player->canControl);
}

}  // namespace
