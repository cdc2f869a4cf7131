/*
 * Runs the dance shop, where a turning character performs the selected dance and buttons offer
 * others for coins or a video. OnEnable brings up the show scene, prepares the character and calls
 * SetUI, which redraws the buttons from the save. Btn_Dance sorts a press into owned, video or
 * coin; when it succeeds it ends in Select, which stores the choice and redraws through SetUI. The
 * ad and loading callbacks hold a reference to the shop and test it, since they may run after it
 * is gone.
 */
#include "home/KO_ShopUI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/math/Wrap.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "home/HomeAssets.h"
#include "home/HomeCommon.h"
#include "home/HomeNames.h"
#include "screens/KO_MainUI.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"

using namespace engine;
using namespace homecommon;

namespace {

// The show-model layer: the stand's camera sees only it.
constexpr int kShowModelLayer = 3;

// A message number with its Chinese and English text keys. TipAni looks the number up.
struct ShopTip {
    int32_t i;
    const char* cn;
    const char* en;
};
constexpr ShopTip kTips[] = {
    {1, "tip_gouMaiChengGong_cn", "tip_gouMaiChengGong_en"},
    {2, "tip_jinBiBuZu_cn", "tip_shuEBuZu_en"},
    {3, "tip_huoQuChengGong_cn", "tip_huoQuChengGong_en"},
};

constexpr const char* kStep = "the dance shop";

bool Owns(int32_t id) {
    std::vector<int32_t> owned = Save()->OwnDancesList();
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

void KO_ShopUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("showModelPar", showModelPar);
    v("animator", animator);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("charaMode", charaMode);
    v("lastSelectKunag", lastSelectKunag);
    v("btnDances", btnDances);
    v("canClickBtnVedioGetMoney", canClickBtnVedioGetMoney);
}

// The id comes from part 1 of the button's name, so renaming a button in the content changes which
// dance it sells. A null button gives 0.
int32_t KO_ShopUI::DanceId(const GameObject* btnObj) { return btnObj ? homenames::IntPart(btnObj->name, 1) : 0; }

void KO_ShopUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_ShopUI::Start() { MyTool::ShowLanguageObjs(cnObjs, enObjs); }

// Runs at each opening. The character is built only while there is none yet, but the scenes, its
// layer, the buttons and the ads are set every time.
void KO_ShopUI::OnEnable() {
    // The shop shows the dances the saved state owns.
    if (!ProjectStart::Has(kStep, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    // Reset here too, so the button works again even if an earlier video never reported back.
    canClickBtnVedioGetMoney = true;
    if (root->mainUI) MyTool::ShowObjTargetChildObj(root->mainUI->showModelPars.get(), "ShopUIModePar");
    if (root->ShowModeScene) root->ShowModeScene->SetActive(true);
    if (root->levelScene) root->levelScene->SetActive(false);
    if (!charaMode) {
        std::vector<GameObject*> built =
            ProjectCommonFun::LoadCharaModeAndInit(showModelPar.get(), LoadCharacterType::OnlyHasDefaultClother);
        if (!built.empty() && built[0]) {
            charaMode = built[0];
            if (auto* a = charaMode->GetComponent<Animator>())
                a->runtimeAnimatorController(
                    ProjectCommonFun::LoadOtherRes<AnimatorController>(homeassets::kCharacterController));
        }
    }
    if (charaMode) {
        // Without this layer the stand's camera would not show the character.
        MyTool::SetLayerRecursively(charaMode.get(), kShowModelLayer);
        animator = charaMode->GetComponent<Animator>();
    }
    SetUI();
    ShowAds();
}

void KO_ShopUI::OnDisable() {
    if (!VellUtils::openAd) return;
    // Only the third callback is given, matching ShowAds, where the third is also the one that
    // shows custom ads at locations 12 and 13.
    MyGameManager::RunFun_EachPlatform(nullptr, nullptr,
                                       [] {
                                           VellUtils::registerServerInitEvent([] {
                                               if (auto ads = VellUtils::adManager)
                                                   for (int32_t location : {12, 13}) ads->hideCustomAd(location);
                                           });
                                       },
                                       nullptr, nullptr);
}

void KO_ShopUI::Update() {
    // Scaling by deltaTime makes kTurnSpeed a rate per second, independent of the frame rate.
    if (showModelPar) showModelPar->transform()->Rotate(Vector3(0, kTurnSpeed * Time::deltaTime, 0));
}

void KO_ShopUI::SetUI() {
    // Refreshed after each purchase: what the shop lacks was logged when it opened.
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root ? root->saveManager.get() : nullptr;
    if (!save) return;
    if (coinText) coinText->text(std::to_string(save->CurrMoney()));
    const int32_t selected = save->CurrDance();
    // The animation is found by name: selected dance 4 plays "Dance_4".
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Dance_" + std::to_string(selected), 0, true);
    if (!btnDances) return;
    const std::vector<int32_t> owned = save->OwnDancesList();
    std::vector<Ref<GameObject>> buttons;
    for (Transform* t : btnDances->transform()->children()) buttons.emplace_back(t->gameObject());
    for (const Ref<GameObject>& button : buttons) {
        GameObject* b = button.get();
        const int32_t id = DanceId(b);
        const bool isOwned = std::find(owned.begin(), owned.end(), id) != owned.end();
        // Each button is in one of three states: owned, offered for a video from kFirstVideoDance
        // upward, or offered for coins. Owning a dance overrides the other two, so a video dance
        // loses its icon once it is earned.
        const bool byVideo = !isOwned && id >= kFirstVideoDance;
        GameObject* icons = Child(b, "vedioIcons");
        Show(icons, byVideo);
        GameObject* cn = Child(icons, "cn");
        GameObject* en = Child(icons, "en");
        if (!byVideo) {
            // Both labels are switched off here. For a video dance they follow the language, and
            // stay as they are while the language is empty.
            Show(cn, false);
            Show(en, false);
        } else if (MyGameManager::language != MyLanguage::empty) {
            Show(cn, MyGameManager::language == MyLanguage::Chinese);
            Show(en, MyGameManager::language == MyLanguage::English);
        }
        Show(Child(b, "PriceImg"), !isOwned && !byVideo);
        GameObject* frame = Child(b, "selectKunag");
        Show(frame, isOwned && id == selected);
        // Remembered so that Select can switch this frame off when another dance is chosen.
        if (isOwned && id == selected) lastSelectKunag = frame;
        Show(Child(b, "mengBan"), !isOwned);
    }
}

void KO_ShopUI::Btn_Dance(GameObject* btnObj) {
    screens::Click();
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (!btnObj || !save) return;
    const int32_t id = DanceId(btnObj);
    // Pressing the current dance does nothing beyond the click, so its animation is not restarted.
    if (id == save->CurrDance()) return;
    if (Owns(id)) {
        Select(btnObj, id);
        return;
    }
    if (id >= kFirstVideoDance) {
        Ref<KO_ShopUI> self(this);
        Ref<GameObject> button(btnObj);
        MyGameManager::ShowVideoAd(
            [self, button, id] {
                if (!self) return;
                // The save is fetched again when the video ends rather than captured as a plain
                // pointer, which would not show whether it still exists.
                KO_SavaManager* s = ProjectStart::Get(&ProjectStart::saveManager, kStep);
                if (!s) return;
                self->TipAni(3);
                // Ownership is stored before Select, because the redraw in Select reads the owned
                // list and would otherwise show the dance as locked.
                s->AddOwnDances(id);
                self->Select(button.get(), id);
            },
            "", "", nullptr, true);
        return;
    }
    // A price that does not parse costs nothing.
    int32_t price = 0;
    if (GameObject* priceObj = Child(btnObj, "Price"))
        if (auto* text = priceObj->GetComponent<Text>()) StringConversion::TryParseInt(text->text(), price);
    // Having exactly the price is enough: 300 coins buy a dance for 300 and leave 0.
    if (save->CurrMoney() < price) {
        TipAni(2);
        return;
    }
    TipAni(1);
    // Taken before Select, whose redraw then shows the reduced amount.
    save->CurrMoney(WrapSub(save->CurrMoney(), price));
    save->AddOwnDances(id);
    Select(btnObj, id);
}

// Expects the dance to be owned already and does not check it. The choice is stored before SetUI,
// which picks the frame and the animation from the save.
void KO_ShopUI::Select(GameObject* btnObj, int32_t id) {
    Show(lastSelectKunag.get(), false);
    lastSelectKunag = Child(btnObj, "selectKunag");
    Show(lastSelectKunag.get(), true);
    if (KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep)) save->CurrDance(id);
    SetUI();
}

// A number without an entry in the table shows nothing.
void KO_ShopUI::TipAni(int32_t i) {
    for (const ShopTip& tip : kTips)
        if (tip.i == i) ShowLanguageTip(tip.cn, tip.en);
}

void KO_ShopUI::Btn_VedioGetMoney() {
    if (!canClickBtnVedioGetMoney) return;
    // Blocks further presses while a video is in progress. It is released when the coin burst
    // ends, when no save is found, or by the second callback handed to ShowVideoAd.
    canClickBtnVedioGetMoney = false;
    screens::Click();
    Ref<KO_ShopUI> self(this);
    MyGameManager::ShowVideoAd(
        [self] {
            if (!self) return;
            KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
            if (!save) {
                self->canClickBtnVedioGetMoney = true;
                return;
            }
            self->TipAni(3);
            // The coins are credited before the burst plays, so the reward does not depend on the
            // animation finishing.
            save->CurrMoney(WrapAdd(save->CurrMoney(), kVideoCoins));
            PlayOtherClip(homeassets::kJinBiClip);
            CoinBurst(kVideoCoins, self->coinPanel.get(), [self] {
                if (self) self->canClickBtnVedioGetMoney = true;
            });
        },
        "", "",
        [self] {
            if (self) self->canClickBtnVedioGetMoney = true;
        },
        true);
}

void KO_ShopUI::Btn_Back() {
    screens::Click();
    Ref<KO_ShopUI> self(this);
    // The screens change inside the loading callback. Switching the shop off there also triggers
    // OnDisable, which hides the custom ads.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [self] {
        ProjectStart* root = ProjectStart::Instance.get();
        if (self) self->gameObject()->SetActive(false);
        if (root && root->mainUI) root->mainUI->gameObject()->SetActive(true);
    });
}

void KO_ShopUI::ShowAds() {
    if (!VellUtils::openAd) return;
    // Builds one callback per platform slot. The first flag makes the interstitial depend on the
    // config switch, which falls back to "false", so without a configured value none is shown; the
    // second adds the two custom ads.
    auto ads = [](bool interstitialBySwitch, bool wechat) {
        return [interstitialBySwitch, wechat] {
            auto manager = VellUtils::adManager;
            if (!manager) return;
            if (!interstitialBySwitch || VellUtils::getConfigStrValue("isShowIntersititial_shopUI", "false") == "true")
                manager->showIntersititialAd(1);
            manager->showBannerAd(4);
            if (wechat)
                for (int32_t location : {12, 13}) {
                    VellAdParame parame;
                    parame.location = location;
                    manager->showCustomAd(parame);
                }
        };
    };
    // The second slot shows the interstitial regardless of the switch, the third alone adds custom
    // ads, and the last does nothing.
    MyGameManager::RunFun_EachPlatform(ads(true, false), ads(false, false), ads(true, true), ads(true, false), nullptr);
}
