#pragma once
// Pet mount 2 in the home: with the sound switch on it calls every 10 to 15 s, the first time 5 s after it appears.
#include "home/HomeMountCalls.h"

class ChongWuZuoQi_KouLong : public HomeMountCalls {
    RW_COMPONENT(ChongWuZuoQi_KouLong, HomeMountCalls)

protected:
    void OnEnable() override;

private:
    void CallLoop();
};
