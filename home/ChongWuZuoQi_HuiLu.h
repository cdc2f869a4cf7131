#pragma once
// Pet mount 1 in the home: with the sound switch on it calls at once and then every 6 to 8 s, nodding as it calls.
#include "home/HomeMountCalls.h"

class ChongWuZuoQi_HuiLu : public HomeMountCalls {
    RW_COMPONENT(ChongWuZuoQi_HuiLu, HomeMountCalls)

protected:
    void OnEnable() override;

private:
    void CallLoop();
};
