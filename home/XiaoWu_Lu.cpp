/*
 * Runs the deer as a chain of callbacks: each step starts a tween or a wait and names the step
 * that follows it. A second, independent chain repeats the call sound. Both keep their pending
 * work in allTweens, so killing that list on deactivation ends them together.
 */
#include "home/XiaoWu_Lu.h"

#include "home/HomeAmbient.h"

using namespace engine;
using namespace homeambient;

void XiaoWu_Lu::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("niaoJiaoSource", niaoJiaoSource);
    v("animator", animator);
    v("runSource", runSource);
    v("luPoint_1", luPoint_1);
    v("luPoint_2", luPoint_2);
    v("luPoint_3", luPoint_3);
    v("luPoint_4", luPoint_4);
}

void XiaoWu_Lu::OnEnable() {
    luPoint_1 = HousePoint("luPoints/p1");
    luPoint_2 = HousePoint("luPoints/p2");
    luPoint_3 = HousePoint("luPoints/p3");
    luPoint_4 = HousePoint("luPoints/p4");
    if (SoundOn()) MyTool::DelayToDo(Then(this, &XiaoWu_Lu::CallLoop), 3, &allTweens);
    LuAcitive();
}

void XiaoWu_Lu::OnDisable() {
    if (niaoJiaoSource) niaoJiaoSource->Stop();
    KillTweenList(allTweens);
}

// Once the sound switch is found off the chain ends here; only the next activation starts it
// again.
void XiaoWu_Lu::CallLoop() {
    if (!SoundOn()) return;
    if (niaoJiaoSource) niaoJiaoSource->Play();
    Wait(allTweens, 5, 10, Then(this, &XiaoWu_Lu::CallLoop));
}

// Starting the run sound depends on the switch but stopping does not, so a sound begun before the
// switch went off still ends at the next stop.
void XiaoWu_Lu::Run(bool running) {
    Play(animator, running ? "run" : "idle");
    if (!runSource) return;
    if (running && SoundOn())
        runSource->Play();
    else if (!running)
        runSource->Stop();
}

void XiaoWu_Lu::LuAcitive() {
    PlaceAt(gameObject(), luPoint_1.get());
    Run(false);
    Wait(allTweens, 5, 12, Then(this, &XiaoWu_Lu::WalkToP2));
}

void XiaoWu_Lu::WalkToP2() {
    Run(true);
    Keep(allTweens, MoveTo(gameObject(), luPoint_2.get(), 1.5f));
    // Move and turn last equally long, and only the turn carries the callback; a callback on both
    // would start the rest of the walk twice.
    Keep(allTweens, TurnTo(gameObject(), luPoint_2.get(), 1.5f), Then(this, &XiaoWu_Lu::AtP2));
}

void XiaoWu_Lu::AtP2() {
    Run(false);
    Wait(allTweens, 1, 8, Then(this, &XiaoWu_Lu::TurnToP3));
}

// p3 only gives the direction of the second walk.
void XiaoWu_Lu::TurnToP3() { Keep(allTweens, TurnTo(gameObject(), luPoint_3.get(), 0.3f), Then(this, &XiaoWu_Lu::WalkToP4)); }

void XiaoWu_Lu::WalkToP4() {
    Run(true);
    Keep(allTweens, MoveTo(gameObject(), luPoint_4.get(), 1.5f), Then(this, &XiaoWu_Lu::AtP4));
}

void XiaoWu_Lu::AtP4() {
    Run(false);
    Wait(allTweens, 2, 5, Then(this, &XiaoWu_Lu::TurnToP1));
}

// From p4 the next loop puts the deer back at p1 at once.
void XiaoWu_Lu::TurnToP1() { Keep(allTweens, TurnTo(gameObject(), luPoint_1.get(), 0.3f), Then(this, &XiaoWu_Lu::LuAcitive)); }
