#pragma once
// Fixture of the contact tests: a loaded test layout with the tip overlay's two toasts, gates and triggers placed
// in its track lines, and contacts delivered to a runner as the physics step delivers them.
#include <string>

#include "content/runner/GateContent.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "foundation/character/KO_Res_Other.h"
#include "engine/ui/Ui.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_TipUI.h"
#include "tests/runner/RunnerWorld.h"

namespace contacttest {

class ContactTest : public runnertest::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::GameObject* host = engine::GameObject::Create("tipUI");
        tipUI = host->AddComponent<KO_TipUI>();
        for (const char* toast : {"tip_money_add", "tip_num_add"}) {
            engine::GameObject* t = engine::GameObject::Create(toast);
            t->transform()->SetParent(Panel(host)->transform(), false);
            engine::GameObject* label = engine::GameObject::Create("Text");
            label->transform()->SetParent(t->transform(), false);
            label->AddComponent<engine::Text>();
            t->SetActive(false);
        }
        engine::GameObject* praise = engine::GameObject::Create("guLiYus");
        praise->transform()->SetParent(host->transform(), false);
        for (int n = 1; n <= 7; ++n) {
            engine::GameObject* image = engine::GameObject::Create("Image_" + std::to_string(n));
            image->transform()->SetParent(praise->transform(), false);
            image->AddComponent<engine::Image>();
        }
        tipUI->guLiYus = praise;
        root->tipUI = tipUI;
        // The level loader keeps the resource template's own component.
        if (auto* res = engine::Resources::Load<engine::GameObject>("Prefabs/OtherRes"))
            root->resOther = res->GetComponent<KO_Res_Other>();
    }

    // A gate of that name in a row of the runner's line ("playerLine" for the player).
    engine::GameObject* Gate(const std::string& name, const char* line = "playerLine", int32_t row = 3) {
        engine::GameObject* rowObj = Row(line, row);
        return content::runner::AddGate(rowObj, name);
    }
    engine::GameObject* Row(const char* line, int32_t row) {
        return runnertest::At(level, std::string("GameTools/GameTools_1/") + line + "/" + std::to_string(row));
    }
    // A plain trigger of that name in a row.
    engine::GameObject* Trigger(const std::string& name, const char* line = "playerLine", int32_t row = 3) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(Row(line, row)->transform(), false);
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        return go;
    }
    static void Touch(LevelCharacter* runner, engine::GameObject* obj) {
        runner->HandleTriggerContact(obj->GetComponent<engine::Collider>());
    }
    static bool ColliderOn(engine::GameObject* obj) { return obj->GetComponent<engine::Collider>()->enabled(); }
    // The toast's text when it shows, else "".
    std::string Toast(const char* name) const {
        engine::GameObject* t = runnertest::At(tipUI->gameObject(), std::string("tipPanel/") + name);
        if (!t || !t->activeSelf()) return "";
        return runnertest::At(t, "Text")->GetComponent<engine::Text>()->text();
    }

    KO_TipUI* tipUI = nullptr;

private:
    static engine::GameObject* Panel(engine::GameObject* host) {
        if (engine::GameObject* p = runnertest::At(host, "tipPanel")) return p;
        engine::GameObject* p = engine::GameObject::Create("tipPanel");
        p->transform()->SetParent(host->transform(), false);
        return p;
    }
};

}  // namespace contacttest
