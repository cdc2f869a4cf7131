/*
 * Runs the mount's calls as a chain of delayed steps: at 0 s, at 5 s, then 6 to 8 s apart.
 */
#include "home/ChongWuZuoQi_HuiLu.h"

#include "home/HomeAmbient.h"

using namespace engine;
using namespace homeambient;

void ChongWuZuoQi_HuiLu::OnEnable() {
    if (SoundOn()) {
        Call();
        MyTool::DelayToDo(Then(this, &ChongWuZuoQi_HuiLu::CallLoop), 5, &allTweens);
    }
    Play(animator, "idle");
}

void ChongWuZuoQi_HuiLu::CallLoop() {
    // With the sound off nothing further is scheduled, so the chain ends until the next OnEnable.
    if (!SoundOn()) return;
    Call();
    Play(animator, "luDianTou");
    Ref<Animator> nodding = animator;
    MyTool::DelayToDo([nodding] { Play(nodding, "idle"); }, 1.5f, &allTweens);
    Wait(allTweens, 6, 8, Then(this, &ChongWuZuoQi_HuiLu::CallLoop));
}
