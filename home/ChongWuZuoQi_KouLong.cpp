/*
 * Keeps the mount calling through a chain in which each step schedules the next, so one step with
 * the sound off ends it.
 */
#include "home/ChongWuZuoQi_KouLong.h"

#include "home/HomeAmbient.h"

using namespace engine;
using namespace homeambient;

void ChongWuZuoQi_KouLong::OnEnable() {
    if (SoundOn()) MyTool::DelayToDo(Then(this, &ChongWuZuoQi_KouLong::CallLoop), 5, &allTweens);
    Play(animator, "idle");
}

void ChongWuZuoQi_KouLong::CallLoop() {
    if (!SoundOn()) return;
    Call();
    Wait(allTweens, 10, 15, Then(this, &ChongWuZuoQi_KouLong::CallLoop));
}
