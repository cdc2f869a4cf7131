#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Ui2D = PhysicsTest;

GameObject* Cell(const std::string& name, Vector2 pos, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->localPosition(Vector3(pos.x, pos.y, 0));
    auto* c = go->AddComponent<BoxCollider2D>();
    c->isTrigger = true;
    c->size = {100, 100};
    go->AddComponent<Recorder>();
    return go;
}

// The result screen's pointer slides over a row of multiplier cells.
TEST_F(Ui2D, APointerSlidingOverCellsEntersAndLeavesEachInTurn) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->transform()->localScale({2, 2, 1});  // cells 200 px wide on screen
    Cell("resUIbeiPrice_2", {0, 0}, canvas->transform());
    Cell("resUIbeiPrice_3", {100, 0}, canvas->transform());
    Cell("above", {0, 200}, canvas->transform());  // never reached
    GameObject* pointer = GameObject::Create("point");
    pointer->transform()->SetParent(canvas->transform(), false);
    pointer->transform()->localPosition({-150, 0, 0});  // world x -300
    auto* box = pointer->AddComponent<BoxCollider2D>();
    box->size = {10, 10};
    box->isTrigger = true;
    auto* rb = pointer->AddComponent<Rigidbody2D>();
    rb->isKinematic = true;
    rb->velocity = {5000, 0};  // 100 px per step
    pointer->AddComponent<Recorder>();
    std::vector<Strings> steps;
    for (int i = 0; i < 7; ++i) {
        Step();
        steps.push_back(TakeJournal());
    }
    // The pointer (20 px wide) is at world x -200, -100, 0, ... after each step; the cells span -100..100 and
    // 100..300, edges touching counting as contact.
    std::vector<Strings> expected = {
        {},
        {"point.enter2D:resUIbeiPrice_2", "resUIbeiPrice_2.enter2D:point"},
        {},
        {"point.enter2D:resUIbeiPrice_3", "resUIbeiPrice_3.enter2D:point"},
        {"point.exit2D:resUIbeiPrice_2", "resUIbeiPrice_2.exit2D:point"},
        {},
        {"point.exit2D:resUIbeiPrice_3", "resUIbeiPrice_3.exit2D:point"},
    };
    EXPECT_EQ(steps, expected);
}

TEST_F(Ui2D, SwitchedOffCellsAreForgottenAndEnterAgain) {
    GameObject* root = GameObject::Create("ui");
    GameObject* cell = Cell("cell", {0, 0}, root->transform());
    GameObject* pointer = GameObject::Create("point");
    pointer->AddComponent<BoxCollider2D>();
    pointer->AddComponent<Rigidbody2D>()->isKinematic = true;
    Step();
    EXPECT_EQ(TakeJournal(), Strings{"cell.enter2D:point"});
    cell->GetComponent<Collider2D>()->enabled(false);
    Step();
    cell->GetComponent<Collider2D>()->enabled(true);
    Step();
    EXPECT_EQ(TakeJournal(), Strings{"cell.enter2D:point"});
    cell->SetActive(false);
    Step();
    cell->SetActive(true);
    pointer->transform()->position({1000, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), Strings{}) << "no exit after deactivation, and no contact once apart";
    // A dynamic body falls with the 2D gravity; without a body nothing meets.
    auto* rb = pointer->GetComponent<Rigidbody2D>();
    rb->isKinematic = false;
    Step();
    EXPECT_NEAR(rb->velocity.y, -9.81f * 0.02f, 1e-5f);
    DestroyImmediate(rb);
    pointer->transform()->position({0, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), Strings{});
}

}  // namespace
}  // namespace physics_test
