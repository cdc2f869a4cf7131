// The car rows of the contact handler and the vehicle items of the gates, reached through the contact handler as
// the physics step reaches it.
#include <gmock/gmock.h>

#include <functional>

#include "content/runner/GateContent.h"
#include "engine/physics/Collider.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;

namespace {

// Each test starts in a running car level with r as its runner, then hands colliders to the
// contact handler itself, so where a piece stands on the track plays no part.
class CarContacts : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        r = StartCarLevel();
    }
    // Looks for the collider on obj itself, so a piece whose trigger is a child has to go through
    // TriggerOf first.
    static void Touch(LevelCharacter* runner, GameObject* obj) {
        runner->HandleTriggerContact(obj->GetComponent<Collider>());
    }
    // The collider of a piece's trigger (the piece itself or its child of that name).
    static GameObject* TriggerOf(GameObject* piece, const std::string& name) {
        // The piece wins over a child of the same name. With no match the result is null, which
        // Touch would dereference, so the name must exist in the piece.
        if (piece->name == name) return piece;
        std::vector<GameObject*> all;
        for (Transform* t : piece->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }
    GameObject* Gate(const std::string& name) {
        return content::runner::AddGate(At(level, "GameTools/GameTools_1/playerLine/3"), name);
    }
    // Set once in SetUp; the tests that load another level use player or rival instead.
    LevelCharacter* r = nullptr;
};

TEST_F(CarContacts, EachCarRowRunsItsStep) {
    struct Case {
        const char* trigger;
        std::function<void(LevelCharacter&)> before;
        std::function<bool(LevelCharacter&)> done;
    };
    // Where the end state could already hold, before breaks it first: the mud goes on so that its
    // removal shows, and another ride is taken so that zuoQiMode has to come back to carMode.
    const Case cases[] = {
        {"zhangAiWus_carLevelChuiZi_1_notCloseCollider", {}, [](LevelCharacter& p) { return p.zaiJuHP == 5; }},
        {"shiTou_notCloseCollider", {}, [](LevelCharacter& p) { return p.zaiJuHP == 5; }},
        {"CarLevel_RusumeLastZaiJuTrigger", [](LevelCharacter& p) { p.CarLevel_ChangeZaiJu("kuaiTing", 1); },
         [](LevelCharacter& p) { return p.zuoQiMode.get() == p.carMode.get(); }},
        {"carLevel_xiangQianXiaoTiao_Left", {}, [](LevelCharacter& p) { return p.auToRun; }},
        {"carLevel_jumpToCaiHong_1", {},
         [](LevelCharacter& p) { return !At(p.carMode.get(), "addObjs/cheHens")->activeSelf(); }},
        {"clearCar_shuiLongTou_Tri", [](LevelCharacter& p) { p.DirtCar(); }, [](LevelCharacter& p) { return !p.carIsZhanNi; }},
        {"QiCheCaCuTrigger", {}, [](LevelCharacter& p) { return !p.canControl && !p.camFollowPos; }},
        {"laoShuTrigger", {}, [](LevelCharacter& p) { return p.hasZhan_laoShu; }},
        {"zhangLangTrigger", {}, [](LevelCharacter& p) { return p.hasZhan_zhangLang; }},
    };
    // A new level for each row, since the steps leave things such as lost control or a changed
    // zaiJuHP on the runner.
    for (const Case& c : cases) {
        LoadLevel(22, LevelType::carLevel);
        StartPlay();
        Seconds(1.2f);
        // Rows with {} hold an empty std::function, and calling that would throw.
        if (c.before) c.before(*player);
        GameObject* piece = Piece(c.trigger);
        Touch(player, TriggerOf(piece, c.trigger));
        // No time runs between the contact and this check, so each step has to show its result
        // within the handler call.
        EXPECT_TRUE(c.done(*player)) << c.trigger;
        DestroyLevel();
        Seconds(0.02f);
    }
}

TEST_F(CarContacts, TheStretchTriggersServeTheirOwnRunner) {
    DestroyLevel();
    Seconds(0.02f);
    LoadLevel(1, LevelType::matchClother_normal, true);
    StartPlay();
    Seconds(0.1f);
    GameObject* playerIn = Piece("Trigger_JumpInCar_Level_1");
    GameObject* rivalIn = Piece("Trigger_AiJumpInCar_Level_1");
    // The other runner's contact only switches the collider on again.
    Touch(rival, playerIn);
    EXPECT_TRUE(playerIn->GetComponent<Collider>()->enabled());
    // Control kept means the jump into the car did not begin for the wrong runner.
    EXPECT_TRUE(rival->canControl);
    Touch(player, rivalIn);
    EXPECT_TRUE(rivalIn->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(player->canControl);
}

TEST_F(CarContacts, VehicleGatesChangeTheCarAndAreIgnoredWhileAChangeRuns) {
    // A big car: the change to the new one takes the size carry-over's time.
    r->carMode->transform()->localScale(Vector3::one() * 1.5f);
    // The wheels shrink by what the body grew, 1.5 * (1 / 1.5) = 1, so those under the car keep
    // their size in the world.
    for (const Ref<GameObject>& w : r->sumAllLunZis) w->transform()->localScale(Vector3::one() / 1.5f);
    Touch(r, Gate("door_right_car_5_0"));
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
    // The new car is in place at once, but the guard stays on until its size has been carried
    // over.
    EXPECT_TRUE(r->isCarChangeing);
    // Both gates arrive under the guard: the name stays car_5 rather than car_2, and the 1.5
    // checked after the wait shows the size gate was dropped, not queued.
    Touch(r, Gate("door_right_car_2_0"));
    Touch(r, Gate("door_right_cheBodyScale_-1_0"));
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
    Seconds(0.3f);
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.5f);
    // The same size gate counts now that the guard is off, taking the scale from 1.5 to 1.0.
    Touch(r, Gate("door_right_cheBodyScale_-1_0"));
    Seconds(1);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(r->isCarChangeing);
    Touch(r, Gate("door_right_penQi_5_0"));
    EXPECT_EQ(r->currCarColor, 5);
    // Ornament 16 has to be fitted before the wrong gate below, as it is the weapon that smashes
    // it.
    Touch(r, Gate("door_right_carShiPin_16_0"));
    Seconds(0.8f);
    EXPECT_TRUE(r->isShowingShiPins[16]);
    // A wrong gate met with a weapon fitted is smashed, and nothing of it is worn.
    GameObject* wrong = Gate("door_error_car_3_0");
    Touch(r, wrong);
    // Had the gate been taken, its id 3 would have brought in another car.
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
    Seconds(0.24f);
    EXPECT_FALSE(wrong->activeSelf());
    Touch(r, Gate("door_right_changeToFeiXingQi_1_0"));
    EXPECT_EQ(r->zuoQiMode->name, "feiXingQi_1(Clone)");
}

}  // namespace
