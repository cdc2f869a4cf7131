#pragma once
// The first-level tutorial, on "GameCanvas/guideUI": instead of the HUD on the very first Play, a demo girl in the
// layout's "GuideScene" runs, swipes to the right gate of two lines and changes hair and outfit, in a loop, while a
// hand hint shows the swipe. It closes by its button or, after one full pass, by a tap; the level then starts.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"
#include "foundation/MyTool.h"

namespace engine {
class Animator;
}

class KO_GuideUI : public engine::Behaviour {
    RW_COMPONENT(KO_GuideUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    // Found in the layout on opening: "GuideScene", its demo girl, the two right gates, the demo camera.
    Ref<GameObject> guideScne;
    Ref<GameObject> guide_player;
    Ref<GameObject> guide_line_1_right;
    Ref<GameObject> guide_line_2_right;
    Ref<GameObject> guideCamera;
    // The swipe hints and their moving hands (content).
    Ref<GameObject> slide_left;
    Ref<GameObject> slide_left_hang;
    Ref<GameObject> slide_right;
    Ref<GameObject> slide_right_hang;
    // The camera's world position minus the girl's, taken on opening.
    engine::Vector3 offset;
    Ref<engine::Animator> animator;
    // Goal pictures "targetImgs_1" and "targetImgs_501"; the demo camera's picture (the 501 variant).
    Ref<GameObject> targetImgs;
    Ref<engine::RawImage> rawImage;
    Ref<GameObject> downClothing;
    Ref<GameObject> Hair;
    Ref<GameObject> upClothing;
    // A tap on the screen may close the tutorial (after the first full pass).
    bool canFullScreenClose = false;
    int32_t showLevelLocalNum = 1;
    // The hand hints' loops, killed when the demonstration restarts; everything, killed on deactivation.
    TweenList handAniTweens;
    TweenList allTweens;

    KO_GuideUI() = default;
    // A copy takes the content references, not what an opening found or started.
    KO_GuideUI(const KO_GuideUI& o)
        : Behaviour(o),
          slide_left(o.slide_left),
          slide_left_hang(o.slide_left_hang),
          slide_right(o.slide_right),
          slide_right_hang(o.slide_right_hang),
          targetImgs(o.targetImgs),
          rawImage(o.rawImage) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("slide_left", slide_left);
        v("slide_left_hang", slide_left_hang);
        v("slide_right", slide_right);
        v("slide_right_hang", slide_right_hang);
        v("targetImgs", targetImgs);
        v("rawImage", rawImage);
    }

    // (Re)start the demonstration of a variant.
    void YanShi_Level_1();
    void YanShi_Level_501();
    void Btn_Close();
    void Btn_Close_FullScreen();
    // 0.3 s per unit of distance, 0.1 s when that is not positive.
    static float GetTweenTime(float dis);
    // The values of one variant of the demonstration.
    struct Variant;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void RunDemo(const Variant& v);
};
