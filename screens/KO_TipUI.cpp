/*
 * Each effect finds or is given a UI object, resets its position or scale, shows it and lets a
 * tween or a timer hide it again. Named tips and toasts share one tween list and text tips have
 * another, so a new message replaces only its own kind. Praise images, fly-ins and the coin burst
 * instead refuse a second start while one runs. Callbacks hold Refs and test them, because objects
 * can disappear while an animation is under way. The coin burst runs in two stages, scatter and
 * then flight with counting, and reads the saved coins for its totals.
 */
#include "screens/KO_TipUI.h"

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"

using namespace engine;

namespace {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A tween callback that hides the object if it still exists.
TweenCallback HideWhenDone(GameObject* go) {
    // The Ref is tested when the tween ends, not when it starts, as the object may have been
    // destroyed in between.
    Ref<GameObject> ref(go);
    return [ref] {
        if (ref) ref->SetActive(false);
    };
}

// Gives 0 when the root or its save manager is missing, so a label can still be written.
int32_t SavedCoins() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager ? root->saveManager->CurrMoney() : 0;
}

// Praise images start and end small and see-through.
const Color kPraiseDim(1, 1, 1, 100.0f / 255.0f);

}  // namespace

void KO_TipUI::ClearTweens_Tip() { KillTweenList(tipTweens); }

void KO_TipUI::ClearTweens_All() { KillTweenList(allTweens); }

// Stops the motions recorded in allTweens. The fly-ins and praise images are in no list, so a
// fly-in's onFinish does not depend on this list.
void KO_TipUI::OnDisable() { ClearTweens_All(); }

// The earlier motion is stopped first: if the same tip is shown twice in a row, the old tween
// would otherwise keep moving it and hide it before the new one ends.
void KO_TipUI::ShowTip(const std::string& tipName) {
    ClearTweens_Tip();
    Transform* panel = transform()->Find("tipPanel");
    Transform* tip = panel ? panel->Find(tipName) : nullptr;
    if (!tip) {
        Debug::LogWarning("KO_TipUI: no tip named " + tipName);
        return;
    }
    for (Transform* child : panel->children()) child->gameObject()->SetActive(child == tip);
    tip->localPosition(Vector3::zero());
    Tween t = tw::DOLocalMoveY(tip, 300, 1.0f).OnComplete(HideWhenDone(tip->gameObject()));
    // tipTweens lets the next tip or toast replace this one, while allTweens lets OnDisable stop
    // it with the rest.
    tipTweens.push_back(t);
    allTweens.push_back(t);
}

void KO_TipUI::ShowTip_AddMoney(int32_t addVal) { ShowToast("tipPanel/tip_money_add", "+" + std::to_string(addVal)); }

void KO_TipUI::ShowTip_AddNum(const std::string& str) { ShowToast("tipPanel/tip_num_add", str); }

// The toast starts at double size and y 50, then rises to 200 while shrinking to 1.5 within half a
// second. Only the move hides it, as both tweens last equally long. Without a "Text" child the
// toast still plays, with its label untouched.
void KO_TipUI::ShowToast(const std::string& path, const std::string& text) {
    ClearTweens_Tip();
    Transform* toast = transform()->Find(path);
    if (!toast) {
        Debug::LogWarning("KO_TipUI: no toast " + path);
        return;
    }
    toast->gameObject()->SetActive(true);
    toast->localScale(Vector3::one() * 2.0f);
    toast->localPosition({0, 50, 0});
    if (Transform* label = toast->Find("Text"))
        if (Text* t = label->gameObject()->GetComponent<Text>()) t->text(text);
    Tween move = tw::DOLocalMoveY(toast, 200, 0.5f).OnComplete(HideWhenDone(toast->gameObject()));
    Tween scale = tw::DOScale(toast, 1.5f, 0.5f);
    for (const Tween& t : {move, scale}) {
        tipTweens.push_back(t);
        allTweens.push_back(t);
    }
}

// Both tips are hidden first, so that a good tip does not stay on screen when a bad one follows
// it. The separate list keeps toasts and text tips from cutting each other off.
void KO_TipUI::ShowCommonTip(bool isGood, const std::string& tipText) {
    KillTweenList(commonTipTweens);
    Show(goodTip, false);
    Show(badTip, false);
    GameObject* tip = isGood ? goodTip.get() : badTip.get();
    if (!tip) return;
    tip->transform()->localPosition(Vector3::zero());
    if (Transform* label = tip->transform()->Find("bg/Text"))
        if (Text* t = label->gameObject()->GetComponent<Text>()) t->text(tipText);
    tip->SetActive(true);
    Tween t = tw::DOLocalMoveY(tip->transform(), 300, 1.0f).OnComplete(HideWhenDone(tip));
    commonTipTweens.push_back(t);
    allTweens.push_back(t);
}

void KO_TipUI::ShowAddBoxAni(Vector3 targetWorldPos, Action onFinish, Action onDropped) {
    ShowFlyIn(boxImg.get(), targetWorldPos, false, std::move(onFinish), std::move(onDropped));
}

void KO_TipUI::ShowAddKeyAni(Vector3 targetWorldPos, Action onFinish, Action onDropped) {
    ShowFlyIn(keyImg.get(), targetWorldPos, true, std::move(onFinish), std::move(onDropped));
}

void KO_TipUI::ShowFlyIn(GameObject* icon, Vector3 targetWorldPos, bool isKey, Action onFinish, Action onDropped) {
    // One icon flies at a time; the caller's reward must not depend on the animation.
    if (!icon || icon->activeInHierarchy()) {
        if (onDropped) onDropped();
        return;
    }
    Transform* t = icon->transform();
    t->localPosition(Vector3::zero());
    // Only the key is enlarged; the box keeps the scale it has.
    if (isKey) t->localScale(Vector3::one() * 2.0f);
    icon->SetActive(true);
    Ref<GameObject> ref(icon);
    tw::DOMove(t, targetWorldPos, 0.7f).OnComplete([ref, isKey, onFinish = std::move(onFinish)] {
        // Only the gift box has an arrival sound, and only with the sound setting on.
        if (!isKey) {
            ProjectStart* root = ProjectStart::Instance.get();
            if (root && root->saveManager && root->saveManager->IsOpenSound() && root->audioManager)
                root->audioManager->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/baoXiangUIClip"));
        }
        // The icon is hidden before onFinish runs, so onFinish can start another flight without
        // being dropped as busy.
        if (ref) ref->SetActive(false);
        if (onFinish) onFinish();
    });
}

// Grows and fades in for 0.4 seconds, holds for 0.5 and shrinks for 0.28, about 1.18 seconds in
// all. The steps are chained through the end and shrink lambdas.
void KO_TipUI::ShowGuLiYuAni(int32_t id) {
    if (isShowingGuLiYuTween) return;
    GameObject* image = nullptr;
    if (guLiYus)
        if (Transform* t = guLiYus->transform()->Find("Image_" + std::to_string(id))) image = t->gameObject();
    if (!image) {
        Debug::LogWarning("KO_TipUI: no praise image Image_" + std::to_string(id));
        return;
    }
    // Set only once the image is known to exist; set earlier, an unknown id would block all later
    // praise.
    isShowingGuLiYuTween = true;
    MyTool::ShowObjTargetChildObj(guLiYus.get(), image->name);
    image->transform()->localScale(Vector3::one() * 0.5f);
    Image* graphic = image->GetComponent<Image>();
    if (graphic) graphic->color(kPraiseDim);
    Ref<KO_TipUI> self(this);
    Ref<GameObject> ref(image);
    Ref<Image> imageRef(graphic);
    // The flag is released even if the image is gone, so the next praise can show.
    auto end = [self, ref] {
        if (ref) ref->SetActive(false);
        if (self) self->isShowingGuLiYuTween = false;
    };
    auto shrink = [ref, imageRef, end] {
        MyTool::DelayToDo(
            [ref, imageRef, end] {
                // An image destroyed during the hold ends the sequence here, without the shrink.
                if (!ref) return end();
                tw::DOScale(ref->transform(), 0.5f, 0.28f);
                if (imageRef)
                    tw::DOColor(imageRef.get(), kPraiseDim, 0.28f).OnComplete(end);
                else
                    MyTool::DelayToDo(end, 0.28f);
            },
            0.5f);
    };
    tw::DOScale(image->transform(), 1.0f, 0.4f);
    // Without an Image component there is no fade to carry the next step, so a timer of the same
    // length does it.
    if (graphic)
        tw::DOFade(graphic, 1.0f, 0.4f).OnComplete(shrink);
    else
        MyTool::DelayToDo(shrink, 0.4f);
}

void KO_TipUI::Play_Money_Add_FanGun_UI_TweenAni(Vector3 startCenterWorldPos, int32_t addVal, GameObject* coinPanel,
                                                 Action onFinish) {
    if (!can_Play_Money_Add_FanGun_UI_TweenAni) {
        if (onFinish) onFinish();
        return;
    }
    can_Play_Money_Add_FanGun_UI_TweenAni = false;

    // One coin stands for each full 100, from 1 to 20 coins: 150 gives 1, 250 gives 2, 999 gives 9
    // and 5000 is capped at 20.
    int coinCount = addVal < 200 ? 1 : std::min(addVal / 100, 20);
    std::vector<GameObject*> coins;
    if (aniMoneys) {
        MyTool::HideObjAllChildObj(aniMoneys.get());
        for (Transform* child : aniMoneys->transform()->children()) {
            if (static_cast<int>(coins.size()) == coinCount) break;
            coins.push_back(child->gameObject());
        }
    }
    Ref<KO_TipUI> self(this);
    Ref<GameObject> panel(coinPanel);
    auto flyAndCount = [self, coinCount, addVal, panel, onFinish = std::move(onFinish)] {
        if (self) self->FlyCoinsAndCount(coinCount, addVal, panel, onFinish);
    };
    for (GameObject* coin : coins) {
        coin->transform()->position(startCenterWorldPos);
        coin->SetActive(true);
    }
    // A single coin skips the scatter and flies straight to the panel. With no coin sprites the
    // counting still runs, so onFinish is not lost.
    if (coinCount < 2 || coins.empty()) {
        flyAndCount();
        return;
    }
    // Two or three coins stay within 80 units for 0.3 seconds; from four coins on, which means 400
    // or more, they spread up to 130 units for 0.5 seconds.
    int spread = coinCount <= 3 ? 80 : 130;
    float scatterTime = coinCount <= 3 ? 0.3f : 0.5f;
    for (size_t i = 0; i < coins.size(); ++i) {
        int dx = MyTool::GetRandomIntNum(-spread, spread);
        int dy = MyTool::GetRandomIntNum(-spread, spread);
        Vector3 to = startCenterWorldPos + Vector3(static_cast<float>(dx), static_cast<float>(dy), 0);
        Tween t = tw::DOMove(coins[i]->transform(), to, scatterTime);
        // The scatter tweens all last equally long, so the last one alone starts the second stage,
        // and it starts once.
        if (i + 1 == coins.size()) t.OnComplete(flyAndCount);
        allTweens.push_back(t);
    }
}

void KO_TipUI::FlyCoinsAndCount(int coinCount, int32_t addVal, Ref<GameObject> coinPanel, Action onFinish) {
    Transform* icon = coinPanel ? coinPanel->transform()->Find("icon") : nullptr;
    Transform* label = coinPanel ? coinPanel->transform()->Find("Text") : nullptr;
    Ref<Text> text(label ? label->gameObject()->GetComponent<Text>() : nullptr);
    if (aniMoneys && icon) {
        int n = 0;
        // Takes the first coinCount children again, the same ones the burst picked, so both loops
        // must follow the same order.
        for (Transform* child : aniMoneys->transform()->children()) {
            if (n++ == coinCount) break;
            Tween t = tw::DOMove(child, icon->position(), 1.0f).OnComplete(HideWhenDone(child->gameObject()));
            allTweens.push_back(t);
        }
    }
    int32_t saved = SavedCoins();
    // The saved amount already includes addVal, so counting starts below it: with 1200 saved and
    // 300 added, the label runs from 900 to 1200.
    if (text)
        MyTool::TweenIntNum(saved - addVal, saved, 1.0f,
                            [text](int v) {
                                if (text) text->text(std::to_string(v));
                            },
                            {}, allTweens);
    Tween pulse;
    if (coinPanel) {
        coinPanel->transform()->localScale(Vector3::one());
        // The pulse loops without end, so the timer below has to kill it and put the panel's scale
        // back to one.
        pulse = tw::DOScale(coinPanel->transform(), 1.1f, 0.3f).SetLoops(-1, LoopType::Restart);
        allTweens.push_back(pulse);
    }
    Ref<KO_TipUI> self(this);
    MyTool::DelayToDo(
        [self, pulse, coinPanel, text, onFinish = std::move(onFinish)]() mutable {
            pulse.Kill();
            if (coinPanel) coinPanel->transform()->localScale(Vector3::one());
            // The saved coins are read again, so the label ends on the current amount even if it
            // changed during the count.
            if (text) text->text(std::to_string(SavedCoins()));
            // Released before onFinish, so that onFinish can start a new burst.
            if (self) self->can_Play_Money_Add_FanGun_UI_TweenAni = true;
            if (onFinish) onFinish();
        },
        1.0f, &allTweens);
}
