#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Register.h"

namespace physics_test {

using namespace engine;

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline std::string NameOf(const Component* c) { return c && c->gameObject() ? c->gameObject()->name : "null"; }

// Writes "object.event:other" for every contact callback it receives.
class Recorder : public Behaviour {
    RW_COMPONENT(Recorder, Behaviour)
    bool logStay = true;
    std::function<void(const std::string& what, Component* other)> react;
    std::vector<Collision> collisions;

    void Note(const std::string& what, Component* other) {
        Journal().push_back(gameObject()->name + "." + what + ":" + NameOf(other));
        if (react) react(what, other);
    }
    void OnTriggerEnter(Collider* c) override { Note("enter", c); }
    void OnTriggerStay(Collider* c) override {
        if (logStay) Note("stay", c);
    }
    void OnTriggerExit(Collider* c) override { Note("exit", c); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("hit", c.collider.get());
    }
    void OnCollisionExit(const Collision& c) override {
        collisions.push_back(c);
        Note("unhit", c.collider.get());
    }
    void OnTriggerEnter2D(Collider2D* c) override { Note("enter2D", c); }
    void OnTriggerExit2D(Collider2D* c) override { Note("exit2D", c); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        World::Reset();
        Journal().clear();
    }
    void TearDown() override {
        World::Reset();
        Journal().clear();
        Physics::queriesHitTriggers = true;
        Physics::queriesHitBackfaces = false;
        Physics::autoSyncTransforms = true;
        Physics::autoSimulation = true;
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }

    static GameObject* Make(const std::string& name, Vector3 pos = {}, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->localPosition(pos);
        return go;
    }
    template <class C>
    static C* WithCollider(GameObject* go, bool trigger) {
        C* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }
    // A kinematic body with a unit box and a recorder.
    static GameObject* Runner(const std::string& name, Vector3 pos, bool triggerBox = false) {
        GameObject* go = Make(name, pos);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        WithCollider<BoxCollider>(go, triggerBox);
        go->AddComponent<Recorder>();
        return go;
    }
    // A static unit trigger box with a recorder.
    static GameObject* Gate(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* go = Make(name, pos, parent);
        WithCollider<BoxCollider>(go, true);
        go->AddComponent<Recorder>();
        return go;
    }
    static void Step() { Physics::Simulate(0.02f); }
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> j = Journal();
        Journal().clear();
        return j;
    }
};

using Strings = std::vector<std::string>;

}  // namespace physics_test
