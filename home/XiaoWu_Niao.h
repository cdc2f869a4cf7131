#pragma once
// The bird of the home: from its start point it flies three paths in turn, waiting between them, and comes back to
// the start point; with the sound switch on it beats its wings once and calls now and then.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class XiaoWu_Niao : public engine::Behaviour {
    RW_COMPONENT(XiaoWu_Niao, engine::Behaviour)
    using Points = std::vector<engine::Ref<engine::GameObject>>;
    engine::Ref<engine::AudioSource> niaoJiaoSource;
    engine::Ref<engine::AudioSource> zhiBangSource;
    OwnTweenList allTweens;
    engine::Ref<engine::GameObject> start_point;
    Points pathPoints_1;
    Points pathPoints_2;
    Points pathPoints_3;
    // The way points' world positions, taken once on creation.
    std::vector<engine::Vector3> path_1;
    std::vector<engine::Vector3> path_2;
    std::vector<engine::Vector3> path_3;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CallLoop();
    void FlightLoop();
    void FlyPath1();
    void FlyPath2();
    void FlyPath3();
    void FlyHome();
    void Fly(const std::vector<engine::Vector3>& path, float seconds, void (XiaoWu_Niao::*next)());
};
