#pragma once
// A shark of the aquarium, placed under the slot "shaYus/" + n: it swims back and forth between the slot's two
// points "shaYus/shuYuPoint/" + n + "/p1" and "p2", lingering at the far one. Its tweens live in the home screen's
// list and end with the reload that leaves the home.
#include <string>

#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class KO_HomeUI;

class KO_ShaYu : public engine::Behaviour {
    RW_COMPONENT(KO_ShaYu, engine::Behaviour)
    engine::Ref<engine::GameObject> point_1;
    engine::Ref<engine::GameObject> point_2;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("point_1", point_1);
        v("point_2", point_2);
    }

    // The home screen's list (the shark's own when there is no home screen).
    TweenList& allTweens();
    // Seconds the shark lingers at its far point: by slot "2" 6 to 8, "3" 1 to 2, any other 1 to 4.
    static void LingerRange(const std::string& slot, float& min, float& max);

protected:
    void Start() override;

private:
    void SwimLoop();
    void LookToP2();
    void SwimToP2();
    void Linger();
    void LookToP1();
    void SwimToP1();
    void TurnBack();
    engine::Ref<KO_HomeUI> home_;
    OwnTweenList ownTweens_;
};
