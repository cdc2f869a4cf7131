#pragma once
// The turtle of the home: it crawls from the house's "wuGuiPoints/p1" to p3 and on to p5, turning toward p2 and p4
// first (they only give directions), then turns back toward p1 and starts again at p1.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class XiaoWu_WuGui : public engine::Behaviour {
    RW_COMPONENT(XiaoWu_WuGui, engine::Behaviour)
    engine::Ref<engine::Animator> animator;
    // p1 to p5, bound on activation.
    std::vector<engine::Ref<engine::GameObject>> pathPoints;
    OwnTweenList allTweens;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void CrawlLoop();
    void TurnToP2();
    void CrawlToP3();
    void AtP3();
    void TurnToP4();
    void CrawlToP5();
    void TurnToP1();
    engine::GameObject* Point(int n) const;
};
