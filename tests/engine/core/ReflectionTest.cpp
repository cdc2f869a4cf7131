/*
 * Exercises calls to methods by name, visits to a component's declared fields, object handles and
 * seeded random numbers. Target and Names only write down what reaches them, so a test compares
 * one whole list and thereby checks order, arguments and the absence of extra calls. Tests that
 * create objects reset the World first and last, so that nothing carries over from one to the
 * next. The random test touches no objects and sets its own seeds instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

struct Target : Behaviour {
    RW_COMPONENT(Target, Behaviour)
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    // A null object is recorded as a word, so a call without an object can be told from no call.
    void Take(GameObject* go) { calls.push_back(std::string("Take ") + (go ? go->name : "null")); }
};

struct Names : FieldVisitor {
    std::vector<std::string> seen;
    void Visit(const char* n, int&) override { seen.push_back(std::string("int ") + n); }
    void Visit(const char* n, float&) override { seen.push_back(std::string("float ") + n); }
    void Visit(const char* n, std::string&) override { seen.push_back(std::string("string ") + n); }
    void VisitRef(const char* n, RefBase&, const RefType& t) override {
        seen.push_back(std::string("ref ") + n + (t.isAsset ? " asset" : ""));
    }
};

struct Inner {
    int a = 1;
    void VisitFields(FieldVisitor& v) { v("a", a); }
};
enum class Mode { A, B };
struct Fields : Component {
    RW_COMPONENT(Fields, Component)
    float speed = 1;
    // Names has no overload for an enum, so this field shows up as "int mode".
    Mode mode = Mode::B;
    std::vector<int> list{1, 2};
    Inner inner;
    Ref<Transform> t;
    void VisitFields(FieldVisitor& v) override {
        v("speed", speed);
        v("mode", mode);
        // Elements arrive one by one under an empty name, so the list {1, 2} yields "int " twice.
        v("list", list);
        // A nested struct is entered through its own VisitFields: "int a" is recorded, not
        // "inner".
        v("inner", inner);
        v("t", t);
    }
};

}  // namespace

TEST(Reflection, MethodsByNameWithArguments) {
    World::Reset();
    // The string given here is what SendMessage looks up, so registration comes before any
    // message.
    MethodRegistry::Add<Target>("Ping", &Target::Ping);
    MethodRegistry::Add<Target>("Count", &Target::Count);
    MethodRegistry::Add<Target>("Say", &Target::Say);
    MethodRegistry::Add<Target>("Take", &Target::Take);
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    EXPECT_TRUE(t->gameObject()->SendMessage("Ping"));
    EXPECT_TRUE(t->gameObject()->SendMessage("Count", MethodArg::Int(3)));
    EXPECT_TRUE(t->gameObject()->SendMessage("Say", MethodArg::Text("hi")));
    EXPECT_TRUE(t->gameObject()->SendMessage("Take", MethodArg::Obj(t->gameObject())));
    EXPECT_TRUE(t->gameObject()->SendMessage("Take", MethodArg::Obj(t)));  // a component is no GameObject
    EXPECT_FALSE(t->gameObject()->SendMessage("Missing"));
    // The failed "Missing" call leaves no entry, while the component passed to Take did arrive, as
    // null.
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Ping", "Count 3", "Say hi", "Take t", "Take null"}));
    World::Reset();
}

TEST(Reflection, VisitorSeesDeclaredFieldsInOrder) {
    World::Reset();
    auto* f = GameObject::Create("f")->AddComponent<Fields>();
    Names names;
    f->VisitFields(names);
    EXPECT_EQ(names.seen, (std::vector<std::string>{"float speed", "int mode", "int ", "int ", "int a", "ref t"}));
    TypeRegistry::Add<Fields>();
    EXPECT_NE(f->gameObject()->AddComponent("Fields"), nullptr);
    // One component added by type and one by registered name make two.
    EXPECT_EQ(f->gameObject()->GetComponents<Fields>().size(), 2u);
    World::Reset();
}

TEST(Handles, EmptyAfterDestroyAndSlotReuseDoesNotRevive) {
    World::Reset();
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // may reuse the slot
    // The old handle must stay empty even if b now occupies the slot that a had.
    EXPECT_FALSE(ra);
    EXPECT_TRUE(ra == nullptr);
    EXPECT_TRUE(Ref<GameObject>(b));
    Ref<Transform> none;
    EXPECT_THROW(none->position(), NullReferenceError);
    // The error names the type as it is written.
    try {
        ra->SetActive(true);
        ADD_FAILURE() << "no error";
    } catch (const NullReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("of type 'GameObject'"), std::string::npos) << e.what();
    }
    World::Reset();
}

TEST(RandomTest, SeededRangesAreRepeatableAndBounded) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 3);
    // An empty integer range gives its lower bound; otherwise the upper bound is excluded, so
    // Range(0, 3) yields 0, 1 or 2.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
    }
    SystemRandom::SetSeedSource(7);
    SystemRandom x;
    // Set again so that y is constructed from the same source state as x.
    SystemRandom::SetSeedSource(7);
    SystemRandom y;
    EXPECT_EQ(x.Next(1000), y.Next(1000));
}
