#pragma once
// The rating prompt, on "GameCanvas/haoPingUI": one star closes it, five stars open the store's review page.
// Nothing is saved: the review gate already stored that the prompt was shown.
#include "engine/core/Core.h"

class KO_HaoPingUI : public engine::Behaviour {
    RW_COMPONENT(KO_HaoPingUI, engine::Behaviour)

    void OneStart();
    void FiveStart();
    void Btn_Close();
};
