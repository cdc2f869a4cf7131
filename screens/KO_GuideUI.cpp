/*
 * Runs a looping demonstration inside the loaded level's layout and hands over to the game when it
 * is closed. OnEnable looks up the scene objects and picks a row of kVariants, RunDemo plays one
 * pass as a chain of tween callbacks and then calls itself, and Update keeps the camera with the
 * girl. The tweens of a pass go into allTweens, which OnDisable kills, so closing the screen at
 * any point also stops the chain. Both close methods end in KO_MainUI::EnterGame.
 */
#include "screens/KO_GuideUI.h"

#include "engine/anim/Animator.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "screens/KO_MainUI.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellGameAnalytics.h"

using namespace engine;
using screens::Show;
using screens::ShowScreen;

// One variant of the demonstration: level 1, and 501 (any other number).
struct KO_GuideUI::Variant {
    const char* gate1;
    const char* gate2;
    const char* picture;
    const char* idle;
    const char* run;
    Vector3 swipeLeft;
    const char* hair;
    float zAfterGate1;
    float timeAfterGate1;
    Vector3 swipeRight;
    const char* upClothing;
    const char* downClothing;
    float finalZ;
    bool cameraIntoRawImage;
};

namespace {

const char* const kLine = "GuideScene/GameTools/GameTools_1/playerLine/";
constexpr const char* kStep = "the tutorial";

const KO_GuideUI::Variant& VariantOf(int32_t level);

GameObject* Child(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void Play(const Ref<Animator>& animator, const char* state) {
    if (animator) animator->Play(state);
}

}  // namespace

float KO_GuideUI::GetTweenTime(float dis) {
    float t = dis * 0.3f;
    return t > 0 ? t : 0.1f;
}

void KO_GuideUI::OnEnable() {
    // The demonstration plays in the loaded level's guide scene.
    if (!ProjectStart::Has(kStep, &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    GameObject* level = main->levelObj.get();
    canFullScreenClose = false;
    // With 0 preset, a layout without a localLevelNum child plays the 501 variant.
    showLevelLocalNum = 0;
    if (GameObject* num = Child(level, "localLevelNum"); num && num->transform()->childCount() > 0)
        StringConversion::TryParseInt(num->transform()->GetChild(0)->gameObject()->name, showLevelLocalNum);

    guideScne = Child(level, "GuideScene");
    Show(guideScne, true);
    guide_player = Child(level, "GuideScene/yanShiPlayerPos/playerMode_yanShi");
    guideCamera = Child(level, "GuideScene/YanShiCamera");
    animator = guide_player ? guide_player->GetComponentInChildren<Animator>(true) : nullptr;
    downClothing = Child(guide_player.get(), "Render/downClothing");
    Hair = Child(guide_player.get(), "Render/Hair");
    upClothing = Child(guide_player.get(), "Render/upClothing");
    if (guideCamera && guide_player)
        offset = guideCamera->transform()->position() - guide_player->transform()->position();

    if (showLevelLocalNum == 1)
        YanShi_Level_1();
    else
        YanShi_Level_501();

    // Stored on opening, so the tutorial counts as watched even when it is left before a pass
    // ends.
    root->saveManager->HasWatchLevel_1_Guide(1);
    // Closing comes last, after the setup above, and takes the same path as the button, including
    // its click sound and EnterGame.
    if (main->isAutoEnterLevel_1) Btn_Close();
}

void KO_GuideUI::OnDisable() {
    KillTweenList(allTweens);
    Show(guideScne, false);
}

void KO_GuideUI::Update() {
    if (!guideCamera || !guide_player) return;
    Transform* cam = guideCamera->transform();
    Vector3 p = cam->position();
    // Only z follows. x and y stay, so the girl's sideways swipes show as movement across the
    // picture.
    cam->position({p.x, p.y, guide_player->transform()->position().z + offset.z});
}

void KO_GuideUI::YanShi_Level_1() { RunDemo(VariantOf(1)); }

void KO_GuideUI::YanShi_Level_501() { RunDemo(VariantOf(501)); }

void KO_GuideUI::RunDemo(const Variant& v) {
    KO_MainUI* main = ProjectStart::Get(&ProjectStart::mainUI, kStep);
    if (!main) return;
    GameObject* level = main->levelObj.get();
    guide_line_1_right = Child(level, std::string(kLine) + v.gate1);
    guide_line_2_right = Child(level, std::string(kLine) + v.gate2);
    MyTool::ShowObjTargetChildObj(targetImgs.get(), v.picture);
    if (!guide_player) return;

    // 1. The demonstration repeats for as long as the screen is open: the handles of the pass before, ended or
    // killed, are dropped so that the list holds the current pass only.
    KillTweenList(handAniTweens);
    std::erase_if(allTweens, [](const Tween& t) { return !t.IsActive(); });
    Show(slide_left, false);
    Show(slide_right, false);
    Show(guide_line_1_right, true);
    Show(guide_line_2_right, true);
    Transform* girl = guide_player->transform();
    // Each pass starts from the origin with the starting hair and clothes, since the pass before
    // left her at finalZ in the changed outfit.
    girl->localPosition(Vector3::zero());
    Play(animator, v.idle);
    MyTool::ShowObjTargetChildObj(Hair.get(), "hair_0");
    MyTool::ShowObjTargetChildObj(upClothing.get(), "upClothing_0");
    MyTool::ShowObjTargetChildObj(downClothing.get(), "downClothing_0");
    if (v.cameraIntoRawImage && guideCamera && rawImage)
        if (auto* cam = guideCamera->GetComponent<Camera>())
            cam->targetTexture(dynamic_cast<RenderTexture*>(rawImage->texture()));

    Ref<KO_GuideUI> self(this);
    // The callbacks outlive this call, so they keep a pointer to the row. RunDemo must therefore
    // be given a row of static storage such as kVariants, not a local Variant.
    const Variant* variant = &v;
    // Works in local position, so the targets in kVariants are relative to the girl's parent. In
    // the level 1 row the first swipe goes from (0, 0, 2) to (-1, 0, 7.2), about 5.3 units, and
    // takes about 1.6 s.
    auto move = [self](Vector3 to) {
        Transform* t = self->guide_player->transform();
        float time = GetTweenTime(Vector3::Distance(t->localPosition(), to));
        Tween tween = tw::DOLocalMove(t, to, time).SetEase(Ease::Linear);
        self->allTweens.push_back(tween);
        return tween;
    };
    auto runZ = [self](float z, float time) {
        Tween tween = tw::DOLocalMoveZ(self->guide_player->transform(), z, time).SetEase(Ease::Linear);
        self->allTweens.push_back(tween);
        return tween;
    };
    // A hint shows while its hand slides from one x to the other, for 2 s.
    auto hint = [self](Ref<GameObject> slide, Ref<GameObject> hand, Vector3 from, float toX) {
        Show(slide, true);
        if (hand) {
            hand->transform()->localPosition(from);
            Tween loop = tw::DOLocalMoveX(hand->transform(), toX, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
            // Kept in both lists: the loop never ends by itself, so the next pass must kill it
            // through handAniTweens and closing must kill it through allTweens.
            self->handAniTweens.push_back(loop);
            self->allTweens.push_back(loop);
        }
        // The hint hides after 2 s whatever the girl does; in the level 1 row that is about 0.4 s
        // after she has reached the first gate.
        MyTool::DelayToDo([slide] { Show(slide, false); }, 2, &self->allTweens);
    };

    // 2-7.
    MyTool::DelayToDo(
        [self, variant, move, runZ, hint] {
            if (!self || !self->guide_player) return;
            Play(self->animator, variant->run);
            // Each step starts in OnComplete of the one before, so the order holds whatever the
            // swipe lengths. A new step needs its tween in allTweens, or it would run on after the
            // screen closes.
            runZ(2, 0.6f).OnComplete([self, variant, move, runZ, hint] {
                if (!self) return;
                hint(self->slide_left, self->slide_left_hang, {278, -84, 0}, -8);
                move(variant->swipeLeft).OnComplete([self, variant, move, runZ, hint] {
                    if (!self) return;
                    Show(self->guide_line_1_right, false);
                    MyTool::ShowObjTargetChildObj(self->Hair.get(), variant->hair);
                    runZ(variant->zAfterGate1, variant->timeAfterGate1).OnComplete([self, variant, move, runZ, hint] {
                        if (!self) return;
                        hint(self->slide_right, self->slide_right_hang, {-122, -87, 0}, 125);
                        move(variant->swipeRight).OnComplete([self, variant, runZ] {
                            if (!self) return;
                            Show(self->guide_line_2_right, false);
                            MyTool::ShowObjTargetChildObj(self->upClothing.get(), variant->upClothing);
                            MyTool::ShowObjTargetChildObj(self->downClothing.get(), variant->downClothing);
                            runZ(variant->finalZ, 0.6f).OnComplete([self, variant] {
                                if (!self) return;
                                Play(self->animator, variant->idle);
                                // Stays true through later passes; OnEnable is what clears it.
                                self->canFullScreenClose = true;
                                // The variant pointer lets the repeat play the same row. For level
                                // 1 a pass takes about 7.8 s, and the next begins 1 s later.
                                MyTool::DelayToDo([self, variant] { if (self) self->RunDemo(*variant); }, 1,
                                                  &self->allTweens);
                            });
                        });
                    });
                });
            });
        },
        0.5f, &allTweens);
}

void KO_GuideUI::Btn_Close() {
    // Hiding first lets OnDisable kill the tweens and hide the guide scene before the game starts.
    gameObject()->SetActive(false);
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep)) audio->PlayClickUISound();
    KO_MainUI* main = ProjectStart::Get(&ProjectStart::mainUI, kStep);
    if (!main) return;
    main->EnterGame();
    if (main->showLevelNum == 1) VellGameAnalytics::EventWithName("第一关_关闭新手教程");
}

void KO_GuideUI::Btn_Close_FullScreen() {
    if (!canFullScreenClose) return;
    KO_MainUI* main = ProjectStart::Get(&ProjectStart::mainUI, kStep);
    if (main && main->showLevelNum == 1) VellGameAnalytics::EventWithName("第一关_关闭新手教程");
    gameObject()->SetActive(false);
    if (main) main->EnterGame();
}

namespace {

// Row order matters: VariantOf takes the first row for level 1 and the second for any other
// number.
const KO_GuideUI::Variant kVariants[] = {
    {"1/model_right_head_10_15", "2/model_right_outfit_12_20_10_skirt_right", "targetImgs_1", "Idle", "Run",
     {-1, 0, 7.2f}, "hair_10", 16, 2.64f, {0.9f, 0, 22}, "upClothing_12", "downClothing_20", 24, false},
    {"1/model_right_head_4_15", "2/model_right_outfit_6_6", "targetImgs_501", "idle_tiTai", "Run_tiTai",
     {-1, 0, 9.6f}, "hair_4", 14, 1.32f, {1, 0, 19.5f}, "upClothing_6", "downClothing_6", 21.5f, true},
};

const KO_GuideUI::Variant& VariantOf(int32_t level) { return level == 1 ? kVariants[0] : kVariants[1]; }

}  // namespace
