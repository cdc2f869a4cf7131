/*
 * Runs a timed dance with a progress bar that fills by itself and by taps. OnEnable resets the
 * screen, starts the music and schedules the dance states and the end; Update turns a tap into a
 * flying star, StarArrived adds its share, and FixedUpdate adds a small share each step. SetUI is
 * where progress becomes visible and where milestones are paid, so changes to progress are
 * followed by a call to it. Timer and full bar both end in Continue, and since that deactivates
 * the screen and OnDisable kills allTweens, the other pending end does not fire.
 */
#include "screens/KO_HuDongUI.h"

#include <algorithm>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/math/Wrap.h"
#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/EndLevel.h"
#include "screens/EndLevelAds.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

// Shared by songs 1 and 4. The holds add up to 12.732 s, so the last state starts shortly before
// the 13 s party length.
const std::vector<std::pair<std::string, float>> kSong1States = {
    {"Dance_21", 1.433f}, {"Dance_24", 2.2f},   {"Dance_21", 1.433f}, {"Dance_24", 1.433f}, {"Dance_22", 1.167f},
    {"Dance_21", 1.433f}, {"Dance_24", 2.2f},   {"Dance_21", 1.433f}, {"Dance_24", 0},
};

const std::vector<DanceSong>& Songs() {
    static const std::vector<DanceSong> songs = {
        {0.7f, 13, {{"Dance_11", 3}, {"Dance_12", 3}, {"Dance_13", 3}, {"Dance_11", 3}, {"Dance_12", 0}}},
        {0.2f, 13, kSong1States},
        {0.25f, 13,
         {{"Dance_31", 2}, {"Dance_32", 1.555f}, {"Dance_31", 2}, {"Dance_33", 1.59f}, {"Dance_31", 2},
          {"Dance_34", 1.697f}, {"Dance_31", 0}}},
        {0.25f, 19,
         {{"Dance_31", 2}, {"Dance_32", 1.555f}, {"Dance_31", 2}, {"Dance_33", 1.59f}, {"Dance_31", 2},
          {"Dance_34", 1.697f}, {"Dance_33", 3}, {"Dance_31", 0}}},
        {0.25f, 13, kSong1States},
    };
    return songs;
}

constexpr const char* kStep = "the dance party";

// The party's song source; null (logged) without the sound manager.
AudioSource* PartyMusic() {
    KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep);
    return audio ? audio->huDongUIBgmSource.get() : nullptr;
}

// Marker x on the bar: -420 empty, 435 full.
float MarkerX(float progress) { return progress * 855 - 420; }

}  // namespace

KO_HuDongUI::KO_HuDongUI(const KO_HuDongUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      levelText(o.levelText),
      coinPanel(o.coinPanel),
      coinText(o.coinText),
      keyText(o.keyText),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      tipAni(o.tipAni),
      tapStartAnis(o.tapStartAnis),
      uiScene(o.uiScene),
      progress_valImgObj(o.progress_valImgObj),
      progress_titleImgObj(o.progress_titleImgObj),
      moneyNews(o.moneyNews),
      lights(o.lights),
      states(o.states),
      clickStarts(o.clickStarts),
      sceenSizeBili(o.sceenSizeBili),
      canClick(o.canClick),
      addMoneyValIcons(o.addMoneyValIcons) {}

void KO_HuDongUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("levelText", levelText);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("keyText", keyText);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("tipAni", tipAni);
    v("tapStartAnis", tapStartAnis);
    v("uiScene", uiScene);
    v("progress_valImgObj", progress_valImgObj);
    v("progress_titleImgObj", progress_titleImgObj);
    v("moneyNews", moneyNews);
    v("lights", lights);
    v("states", states);
    v("clickStarts", clickStarts);
    v("addMoneyValIcons", addMoneyValIcons);
}

const DanceSong& KO_HuDongUI::Song(int32_t songId) {
    const auto& songs = Songs();
    // The range is checked before the cast, since -1 as size_t would become a huge index. Ids -1
    // and 5 both give song 0.
    return songs[songId >= 0 && songId < static_cast<int32_t>(songs.size()) ? static_cast<size_t>(songId) : 0];
}

float KO_HuDongUI::StarFlightTime(float distance) const {
    // At scale 1, 1200 pixels take 0.8 s and anything up to 600 takes the minimum of 0.4 s.
    // Distances are in screen pixels, so dividing by the width scale gives a wider screen the same
    // time for the same share of its width: 2400 pixels at scale 2 also take 0.8 s.
    return std::max(distance / 150 * 0.1f, 0.4f) / sceenSizeBili;
}

void KO_HuDongUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_HuDongUI::OnEnable() {
    // The party dances the level's runner to the level's song: without them there is no party.
    if (!ProjectStart::Has(kStep, &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* mainUI = root->mainUI.get();
    KO_SavaManager* save = root->saveManager.get();
    canClick = true;
    if (mainUI->levelPlayer) mainUI->levelPlayer->StopLevelAudioSourceObjs();
    coinText->text(std::to_string(save->CurrMoney()));
    ReSetUIData();

    const DanceSong& song = Song(mainUI->curLevelSongId);
    KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep);
    if (AudioSource* music = audio ? audio->huDongUIBgmSource.get() : nullptr) {
        Debug::Log("audioSource.volume : " + MyTool::FormatGeneral7(music->volume()));
        // The party before may have faded this source to 0, so the volume is set on every opening,
        // even with sound off. 0.7 stays in force where isOppoKyx holds; elsewhere the song's own
        // volume replaces it.
        music->volume(0.7f);
        if (!PlatUtils::isOppoKyx()) music->volume(song.volume);
        if (save->IsOpenSound()) {
            music->clip(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/danceMusic_" +
                                                                  std::to_string(mainUI->curLevelSongId + 1)));
            music->Play();
        }
    }
    if (audio) audio->StopGameBgm();
    endlevel::HideLevelScreens();
    ShowAd();
    SetUI();

    Ref<KO_HuDongUI> self(this);
    // Song 0 fades from second 13 and closes at second 14. With no music source there is nothing
    // to fade, so the party closes at once when the timer runs out.
    MyTool::DelayToDo(
        [self] {
            if (!self) return;
            AudioSource* music = PartyMusic();
            if (!music) {
                self->Continue();
                return;
            }
            self->allTweens.push_back(tw::DOFade(music, 0, 1).OnComplete([self] {
                if (self) self->Continue();
            }));
        },
        song.partyLength, &allTweens);

    // The dance: each state follows the one before after its hold time.
    GameObject* model = mainUI->levelPlayer && mainUI->levelPlayer->animator
                            ? mainUI->levelPlayer->animator->gameObject()
                            : nullptr;
    // Start times are added up and all states are scheduled now, rather than each one starting the
    // next. Song 0 changes at 3, 6, 9 and 12 s; the last hold of 0 is never waited for.
    float at = 0;
    for (size_t i = 0; i < song.states.size(); ++i) {
        std::string state = song.states[i].first;
        Ref<GameObject> target(model);
        auto play = [target, state] {
            if (target) ProjectCommonFun::CharacterPlayeAni(target.get(), state, 0, false);
        };
        if (i == 0)
            play();
        else
            MyTool::DelayToDo(play, at, &allTweens);
        at += song.states[i].second;
    }
}

void KO_HuDongUI::Start() {
    MyTool::ShowLanguageObjs(cnObjs, enObjs);
    // The width taken as scale 1 is 1080, so a 1440 pixel screen gives 1.333. The cast avoids
    // integer division, which would give 1.
    sceenSizeBili = static_cast<float>(Screen::width) / 1080;
    bool showValues = VellUtils::getConfigStrValue("showDanceMoneyVal", "false") == "true";
    for (const Ref<GameObject>& icon : addMoneyValIcons)
        if (icon) icon->SetActive(showValues);
}

void KO_HuDongUI::ReSetUIData() {
    // Cleared flags let the next party pay its three milestones again.
    hasAddMoney_1 = hasAddMoney_2 = hasAddMoney_3 = false;
    tipAni->SetActive(true);
    for (const Ref<GameObject>& tap : tapStartAnis) tap->SetActive(false);
    for (const Ref<GameObject>& star : clickStarts) {
        star->SetActive(false);
        if (Transform* tail = star->transform()->Find("weiBa")) tail->localScale({0.5f, 0.5f, 1});
    }
    progress_valImgObj->GetComponent<Image>()->fillAmount(0);
    progress_titleImgObj->transform()->localPosition({-420, 0, 0});
    for (const Ref<GameObject>& o : moneyNews) o->SetActive(false);
    for (const Ref<GameObject>& o : lights) o->SetActive(false);
    progress = 0;
}

void KO_HuDongUI::Update() {
    // StarArrived clears canClick when the bar is full, so the last half second takes no more
    // taps.
    if (!canClick) return;
    if (!Application::isMobilePlatform()) {
        for (int digit = 1; digit <= 6; ++digit) {
            if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit))) continue;
            KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, kStep);
            if (mainUI && mainUI->levelPlayer && mainUI->levelPlayer->animator)
                mainUI->levelPlayer->animator->Play("Dance_" + std::to_string(digit), 0);
            Debug::Log(std::to_string(digit));
            break;
        }
    }
    if (Input::GetMouseButtonDown(0)) {
        Vector3 pos = Input::mousePosition();
        tipAni->SetActive(false);
        ShowTapEffect(pos);
        PlayStartClickAni(pos);
        if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep))
            audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/shiqu"), false, 0.5f);
    }
}

void KO_HuDongUI::ShowTapEffect(Vector3 mousePos) {
    // An inactive effect counts as free. With the whole pool busy the tap simply shows none.
    for (const Ref<GameObject>& tap : tapStartAnis) {
        if (tap->activeInHierarchy()) continue;
        tap->transform()->position(mousePos);
        tap->SetActive(true);
        if (uiScene) tap->transform()->SetParent(uiScene->transform(), true);
        if (auto* skeleton = tap->GetComponent<UISkeletonPlayer>()) skeleton->Restart();
        Ref<GameObject> used(tap);
        // Deactivating returns the effect to the pool. If closing kills this timer, ReSetUIData
        // frees the effect at the next opening.
        MyTool::DelayToDo(
            [used] {
                if (used) used->SetActive(false);
            },
            0.75f, &allTweens);
        return;
    }
}

void KO_HuDongUI::PlayStartClickAni(Vector3 mousePos) {
    GameObject* star = nullptr;
    for (const Ref<GameObject>& s : clickStarts)
        if (!s->activeInHierarchy()) {
            star = s.get();
            break;
        }
    if (!star) return;
    Transform* tail = star->transform()->Find("weiBa");
    if (tail) tail->localScale({0.5f, 0.5f, 1});
    star->transform()->position(mousePos);
    Vector3 target = progress_titleImgObj->transform()->position();
    float distance = Vector2::Distance({mousePos.x, mousePos.y}, {target.x, target.y});
    float d = StarFlightTime(distance);
    star->SetActive(true);
    if (tail) tw::DOScaleY(tail, 0.2f, d);
    Vector3 mid = (mousePos + target) * 0.5f;
    // Bends the path 50 pixels outward, away from the marker. A tap at x 800 with the marker at
    // 400 has its midpoint at 600, moved to 650; a tap at 200 gets 250 instead of 300.
    mid.x += mousePos.x >= target.x ? 50.0f : -50.0f;
    Ref<KO_HuDongUI> self(this);
    Ref<GameObject> flying(star);
    MyTool::DoWorldPathNormal_UI(star, {mid, target}, d, {}, [self, flying] {
        if (self && flying) self->StarArrived(flying.get());
    });
}

void KO_HuDongUI::StarArrived(GameObject* star) {
    // Done first, so that a late star also returns to the pool.
    star->SetActive(false);
    // A star landing after the party has ended pays and opens nothing.
    if (!gameObject()->activeInHierarchy()) return;
    progress += kStarProgress;
    if (progress >= 1) {
        // Capped at exactly 1 so that the bar does not overfill; the SetUI call below then pays
        // the last milestone, unless it is already paid.
        progress = 1;
        canClick = false;
        if (AudioSource* music = PartyMusic()) tw::DOFade(music, 0, 0.5f);
        Ref<KO_HuDongUI> self(this);
        // Waits for the 0.5 s fade above. Stars landing meanwhile may queue this again, but the
        // first Continue deactivates the screen and the rest are killed.
        MyTool::DelayToDo(
            [self] {
                if (self) self->Continue();
            },
            0.5f, &allTweens);
    }
    SetUI();
}

void KO_HuDongUI::FixedUpdate() {
    // This share alone fills the bar in about 3334 steps, against about 67 stars. Reaching 1 here
    // pays the milestones but does not end the party: that takes a star or the timer.
    progress = std::min(progress + kStepProgress, 1.0f);
    SetUI();
}

void KO_HuDongUI::SetUI() {
    // Refreshed every step: what the party lacks was logged when it opened.
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->mainUI || !root->saveManager) return;
    levelText->text("Level " + std::to_string(root->mainUI->showLevelNum));
    keyText->text(std::to_string(root->saveManager->CurrKey()));
    progress_valImgObj->GetComponent<Image>()->fillAmount(progress);
    struct Milestone {
        float at;
        bool KO_HuDongUI::*paid;
    };
    static constexpr Milestone kMilestones[] = {
        {0.3f, &KO_HuDongUI::hasAddMoney_1}, {0.6f, &KO_HuDongUI::hasAddMoney_2}, {1.0f, &KO_HuDongUI::hasAddMoney_3}};
    for (int k = 0; k < 3; ++k) {
        // All three are checked each time, so a jump over two thresholds pays both. moneyNews,
        // lights and states need at least three entries, since k indexes them directly.
        if (progress < kMilestones[k].at) continue;
        moneyNews[static_cast<size_t>(k)]->SetActive(true);
        lights[static_cast<size_t>(k)]->SetActive(true);
        if (!(this->*kMilestones[k].paid)) {
            // SetUI runs every fixed step, and without the flag each one would pay again.
            this->*kMilestones[k].paid = true;
            PlayAddMoneyAni(k + 1);
        }
    }
    // Progress 0.5 puts the marker at 7.5.
    progress_titleImgObj->transform()->localPosition({MarkerX(progress), 0, 0});
}

void KO_HuDongUI::PlayAddMoneyAni(int index) {
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (!save) return;
    KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep);
    if (audio) audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/huDongUI_jinDu_finish"));
    // The coins are stored before the burst starts, so leaving during the animation loses nothing.
    save->CurrMoney(WrapAdd(save->CurrMoney(), kMilestoneCoins));
    if (audio) audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/jinbi"));
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep))
        tips->Play_Money_Add_FanGun_UI_TweenAni(states[static_cast<size_t>(index - 1)]->transform()->position(),
                                                kMilestoneCoins, coinPanel.get(), nullptr);
}

void KO_HuDongUI::Continue() {
    // Deactivating first stops the music and kills the timers before the result screen opens.
    gameObject()->SetActive(false);
    endlevel::ShowResultScreen();
}

void KO_HuDongUI::ShowAd() { screens::ShowEndLevelAd("isShowBanner_huDongUI", 16, 17); }
void KO_HuDongUI::HideAd() { screens::HideEndLevelAd(16, 17); }

void KO_HuDongUI::OnDisable() {
    KillTweenList(allTweens);
    HideAd();
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->audioManager && root->audioManager->huDongUIBgmSource) root->audioManager->huDongUIBgmSource->Stop();
}
