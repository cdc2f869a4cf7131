#pragma once
// The flower and bad-smell effects last shown on one model. Each model keeps its own, so dressing the level
// target panel's model in a flowered look never touches the effects of the player's model.
#include "engine/core/Core.h"

class CharaModeTxs : public engine::Component {
    RW_COMPONENT(CharaModeTxs, engine::Component)
    engine::Ref<engine::GameObject> xianHuaTx;
    engine::Ref<engine::GameObject> chouYouTx;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("xianHuaTx", xianHuaTx);
        v("chouYouTx", chouYouTx);
    }
};
