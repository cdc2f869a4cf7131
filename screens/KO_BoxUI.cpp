/*
 * Runs the screen where the player spends keys on boxes and collects a coin prize from each.
 * OnEnable shuffles the prizes onto the boxes; Btn_OpenBox then takes a key and schedules
 * RevealBox, which pays 1.5 seconds later. Two fields tie these steps together: canClickAddMoney
 * blocks a second opening until the first has finished, and openingIndex_ marks a prize that is
 * owed but not yet paid. OnDisable reads that mark to settle the debt when the screen closes
 * early. Btn_Back adds the level's collection pieces to the saved count and chooses which screen
 * comes next.
 */
#include "screens/KO_BoxUI.h"

#include "engine/math/Wrap.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace {

// Each prize and its pictures: the coin pile under "val/moneyIcons" and the figure under "val/numImgs".
struct PrizePicture {
    int32_t prize;
    const char* moneyIcon;
    const char* numImg;
};
constexpr PrizePicture kPrizePictures[] = {
    {100, "1", "1"}, {200, "1", "2"}, {500, "2", "3"}, {1000, "2", "4"}, {1500, "3", "5"}, {2000, "3", "6"},
};

// A prize outside the table gives null, and RevealBox then still pays it but shows no picture.
const PrizePicture* PictureOf(int32_t prize) {
    for (const PrizePicture& p : kPrizePictures)
        if (p.prize == prize) return &p;
    return nullptr;
}

// Accepts a null parent and returns null for it, so a lookup can be fed straight into another one
// without a check in between.
GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// The list is built once, on the first call, from the picture table, so each prize offered has its
// pictures. Callers share one constant list; ResetUI copies it before shuffling.
const std::vector<int32_t>& KO_BoxUI::Prizes() {
    static const std::vector<int32_t> prizes = [] {
        std::vector<int32_t> p;
        for (const PrizePicture& pic : kPrizePictures) p.push_back(pic.prize);
        return p;
    }();
    return prizes;
}

void KO_BoxUI::Awake() {
    ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get());
    canClickAddMoney = true;
}

void KO_BoxUI::OnEnable() {
    if (!ProjectStart::Get(&ProjectStart::saveManager, "the boxes")) return;
    canClickAddMoney = true;
    ResetUI();
    SetUI();
    ProjectCommonFun::HideLoadingUI();
}

void KO_BoxUI::OnDisable() {
    // The delayed RevealBox sits in this list. It has to be cancelled before the prize is paid
    // below, or the same box could pay twice.
    KillTweenList(allTweens);
    // The key of a box still opening was spent: its prize is paid rather than lost.
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root ? root->saveManager.get() : nullptr;
    // RevealBox sets the index back to 0 before paying, so a positive value here means the prize
    // is still owed. With box 3 opening, moneyList[2] is added to the saved coins.
    if (openingIndex_ > 0 && save) {
        save->CurrMoney(WrapAdd(save->CurrMoney(), moneyList[static_cast<size_t>(openingIndex_ - 1)]));
        openingIndex_ = 0;
    }
}

// After this, boxs and moneyList run in parallel: the box at position i holds the prize at
// position i. The boxes come from the children of boxsPar, so there must not be more of them than
// the six prizes.
void KO_BoxUI::ResetUI() {
    moneyList = Prizes();
    MyTool_Static::ShuffleList(moneyList);
    vedioGetKeyBtnObj->SetActive(true);
    boxs.clear();
    for (Transform* t : boxsPar->transform()->children()) boxs.emplace_back(t->gameObject());
    for (const Ref<GameObject>& box : boxs) {
        MyTool::PlayUiSkeletonAnimation(Child(box.get(), "boxAni"), "daiji", true, {}, 0, nullptr);
        Child(box.get(), "val")->SetActive(false);
        box->GetComponent<Button>()->interactable(true);
    }
}

void KO_BoxUI::SetUI() {
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, "the boxes");
    if (!save) return;
    coinText->text(std::to_string(save->CurrMoney()));
    keyText->text(std::to_string(save->CurrKey()));
}

void KO_BoxUI::Btn_OpenBox(int index) {
    screens::Click();
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, "the boxes' key");
    if (!save) return;
    // Keys are checked before the busy flag, so a click without keys brings up the tip even while
    // another box is opening.
    if (save->CurrKey() == 0) {
        std::string tip = screens::LanguageTip("tip_keyBuZu_cn", "tip_shuEBuZu_en");
        if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, "the boxes' key"); tips && !tip.empty())
            tips->ShowTip(tip);
        return;
    }
    if (!canClickAddMoney) return;
    // Buttons count from 1 and the vector from 0: with six boxes, index 6 is valid and reads
    // element 5, while 0 and 7 are logged and cost no key.
    if (index < 1 || index > static_cast<int>(boxs.size())) {
        Debug::LogError("Btn_OpenBox: no box " + std::to_string(index));
        return;
    }
    GameObject* box = boxs[static_cast<size_t>(index - 1)].get();
    // The key is spent at the click, not at the reveal. From here until RevealBox runs,
    // openingIndex_ is what keeps the prize from being lost.
    save->CurrKey(WrapSub(save->CurrKey(), 1));
    SetUI();
    box->GetComponent<Button>()->interactable(false);
    canClickAddMoney = false;
    openingIndex_ = index;
    MyTool::PlayUiSkeletonAnimation(Child(box, "boxAni"), "kai", false, {}, 0, nullptr);
    // Registering the delay in allTweens lets OnDisable cancel it. The 1.5 seconds leave time for
    // the "kai" animation before the prize replaces the box.
    MyTool::DelayToDo([this, index] { RevealBox(index); }, 1.5f, &allTweens);
}

void KO_BoxUI::RevealBox(int index) {
    constexpr const char* kStep = "the box's prize";
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (!save) return;
    // Cleared before the payment below, so that a later OnDisable does not pay this box again.
    openingIndex_ = 0;
    GameObject* box = boxs[static_cast<size_t>(index - 1)].get();
    Child(box, "boxAni")->SetActive(false);
    GameObject* val = Child(box, "val");
    val->SetActive(true);
    int32_t prize = moneyList[static_cast<size_t>(index - 1)];
    if (const PrizePicture* pic = PictureOf(prize)) {
        MyTool::ShowObjTargetChildObj(Child(val, "moneyIcons"), pic->moneyIcon);
        MyTool::ShowObjTargetChildObj(Child(val, "numImgs"), pic->numImg);
    }
    // The coins are saved before the flight starts, so leaving during the flight costs the player
    // nothing. The counter on screen follows only when opened calls SetUI.
    save->CurrMoney(WrapAdd(save->CurrMoney(), prize));
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep))
        audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/jinbi"));
    Ref<KO_BoxUI> self(this);
    // Ends the opening: other boxes accept clicks again and the counters show the new total. It
    // may run after the flight, so it checks its reference to the screen first.
    auto opened = [self] {
        if (!self) return;
        self->canClickAddMoney = true;
        self->SetUI();
    };
    // Without the coin flight the next box can be opened at once.
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep))
        tips->Play_Money_Add_FanGun_UI_TweenAni(box->transform()->position(), prize, coinPanel.get(), opened);
    else
        opened();
}

void KO_BoxUI::Btn_VedioGetKey() {
    screens::Click();
    Ref<KO_BoxUI> self(this);
    MyGameManager::ShowVideoAd(
        [self] {
            if (!self) return;
            constexpr const char* kStep = "the boxes' video keys";
            KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
            if (!save) return;
            // The button stays hidden until ResetUI shows it again on the next activation, which
            // limits the reward to one per visit.
            self->vedioGetKeyBtnObj->SetActive(false);
            std::string tip = screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en");
            if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep); tips && !tip.empty()) tips->ShowTip(tip);
            // A player with 0 keys ends up with 3. SetUI has to follow, as it reads the saved
            // value into the counter.
            save->CurrKey(WrapAdd(save->CurrKey(), 3));
            self->SetUI();
        },
        "", "", nullptr, true);
}

void KO_BoxUI::Btn_Back() {
    // The screen is hidden first, so OnDisable settles a box that is still opening before the next
    // screen is shown.
    gameObject()->SetActive(false);
    constexpr const char* kStep = "the boxes' way back";
    if (ProjectStart::Has(kStep, &ProjectStart::saveManager, &ProjectStart::gameUI, &ProjectStart::mainUI)) {
        ProjectStart* root = ProjectStart::Instance.get();
        KO_SavaManager* save = root->saveManager.get();
        save->ShouJiPinNum(WrapAdd(save->ShouJiPinNum(), root->gameUI->currLevelAddBox));
        // The total already includes this level's pieces: 18 saved plus 2 won makes 20 and opens
        // the collection screen, while 19 leads to the start screen. If the collection screen is
        // missing, that is logged and the start screen is used instead.
        Component* collection = save->ShouJiPinNum() < 20 ? nullptr : screens::AsComponent(root->shouJiFinishUI);
        if (save->ShouJiPinNum() >= 20 && !collection) ProjectStart::LogMissing(kStep, "KO_ShouJiFinishUI");
        (collection ? collection->gameObject() : root->mainUI->gameObject())->SetActive(true);
    }
    screens::Click();
}

void KO_BoxTool::OnEnable() {
    // Nothing is saved before start-up (the content program builds these objects).
    if (!ProjectStart::Instance || !ProjectStart::Instance->saveManager) return;
    // A progress of 0 or 1 leaves the object as it is; from 2 on it hides itself each time it is
    // enabled.
    if (ProjectStart::Instance->saveManager->ShouJiPinJinDu() > 1) gameObject()->SetActive(false);
}
