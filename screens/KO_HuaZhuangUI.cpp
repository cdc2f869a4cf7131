/*
 * Lets the player paint eye shadow or lipstick on a make-up table and passes the chosen colour to
 * the level's runner. OnEnable has InitState choose the table, kind and meshes from the layout
 * number, SetState show them, and ClearRt blank the paint. Update casts a ray from the held
 * pointer: paint surfaces get a brush dab, check points raise curProgress. At kFinishProgress the
 * finish effect plays, then OnFinish colours the girl and informs the runner. curSelect,
 * huaZhungType and the two colour ids are shared state; SetState must run after a change of
 * selection so that the ids follow.
 */
#include "screens/KO_HuaZhuangUI.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"
#include "screens/TouchToWorld.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

using HT = HuaZhungType;

constexpr int32_t kBannerLocation = 1;
constexpr float kButtonX[] = {-312, 0, 312};
constexpr float kRaisedY = 80, kLoweredY = 23;
constexpr const char* kLeftEye = "yanYing_1_L_1";
constexpr const char* kRightEye = "yanYing_1_R_2";

// A null parent gives null, so lookups can be nested without a check at each level.
GameObject* ChildAt(GameObject* parent, const std::string& path) {
    Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

LevelCharacter* Player() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->mainUI ? root->mainUI->levelPlayer.get() : nullptr;
}

constexpr const char* kStep = "the make-up table";

// A tip in the current language (none for the language empty).
void ShowTip(const std::string& tip) {
    if (tip.empty()) return;
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep)) tips->ShowTip(tip);
}

// Shows the selected child of a group when the group is there.
void ShowOnly(GameObject* group, const std::string& childName) {
    if (group) MyTool::ShowObjTargetChildObj(group, childName);
}

}  // namespace

const std::vector<MakeupSet>& KO_HuaZhuangUI::MakeupSets() {
    // Each row gives the kind, the set whose scene nodes are used, the layouts that share it, and
    // the colour ids of buttons 1 to 3. Layout 71 uses node Level_8, and its third button stands
    // for id 4. A layout should stand in one row only, since MakeupSetOf returns the first match.
    static const std::vector<MakeupSet> sets = {
        {HT::YanYing, 4, {4, 66}, {1, 2, 3}},
        {HT::YanYing, 8, {8, 71, 114}, {1, 2, 4}},
        {HT::YanYing, 12, {12, 74}, {5, 6, 7}},
        {HT::YanYing, 16, {16, 80}, {1, 2, 8}},
        {HT::YanYing, 17, {17}, {1, 2, 4}},
        {HT::YanYing, 19, {19}, {1, 2, 3}},
        {HT::YanYing, 32, {32, 70, 111}, {9, 6, 7}},
        {HT::KouHong, 9, {9, 63, 73, 110, 119}, {1, 2, 3}},
        {HT::KouHong, 11, {11, 64, 108, 118}, {1, 4, 3}},
        {HT::KouHong, 33, {33}, {1, 2, 3}},
    };
    return sets;
}

const MakeupSet* KO_HuaZhuangUI::MakeupSetOf(int32_t layout) {
    for (const MakeupSet& s : MakeupSets())
        if (std::find(s.layouts.begin(), s.layouts.end(), layout) != s.layouts.end()) return &s;
    // InitState copes with null: it takes the layout number itself as the set and leaves the kind
    // as it was.
    return nullptr;
}

const MakeupKind& KO_HuaZhuangUI::KindOf(HuaZhungType kind) {
    static const MakeupKind yanYing = {{-38, 182, 0}, 100, 16, "tuYanYing", "ShuaZi/tous", "Eye shadow_2",
                                       "Prefabs/OtherRes/playModeYanYingMateriasl_", "yanYings"};
    static const MakeupKind kouHong = {{-38, 250, 0}, 50, 5, "tuKouHong", "kouhong/tous", "Lips",
                                       "Prefabs/OtherRes/playModeKouHongMateriasl_", "kouHongs"};
    // Any kind but KouHong gets the eye values. The objects are static, so callers may keep the
    // reference.
    return kind == HT::KouHong ? kouHong : yanYing;
}

KO_HuaZhuangUI::KO_HuaZhuangUI(const KO_HuaZhuangUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      levelText(o.levelText),
      coinPanel(o.coinPanel),
      coinText(o.coinText),
      keyText(o.keyText),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      renderTextures(o.renderTextures),
      brushTexture(o.brushTexture),
      blankTexture(o.blankTexture),
      brushSize(o.brushSize),
      HuazhuangtaiSunObj(o.HuazhuangtaiSunObj),
      curLevel(o.curLevel),
      titles(o.titles),
      progreImg(o.progreImg),
      progtessText(o.progtessText),
      btns(o.btns),
      huaZhungType(o.huaZhungType),
      btn_Sure(o.btn_Sure),
      autoFinishMakeup(o.autoFinishMakeup) {}

void KO_HuaZhuangUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("levelText", levelText);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("keyText", keyText);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("renderTextures", renderTextures);
    v("brushTexture", brushTexture);
    v("blankTexture", blankTexture);
    v("HuazhuangtaiSunObj", HuazhuangtaiSunObj);
    v("titles", titles);
    v("progreImg", progreImg);
    v("progtessText", progtessText);
    v("btns", btns);
    // The enum is visited through an int32_t. Reading back maps 1 to KouHong and any other number
    // to YanYing, so the field stays a valid kind.
    int32_t kind = static_cast<int32_t>(huaZhungType);
    v("huaZhungType", kind);
    huaZhungType = kind == 1 ? HT::KouHong : HT::YanYing;
    v("btn_Sure", btn_Sure);
}

// ---- lifecycle ----

void KO_HuaZhuangUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_HuaZhuangUI::Start() {
    MyTool::ShowLanguageObjs(cnObjs, enObjs);
    autoFinishMakeup = VellUtils::getConfigStrValue("autoFinishMakeup", "true") == "true";
}

void KO_HuaZhuangUI::OnEnable() {
    // Hidden before the check below, so it is gone even if the rest of the setup is skipped.
    SetActive(btn_Sure.get(), false);
    // The make-up is the loaded level's table's.
    if (!ProjectStart::Has(kStep, &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    if (LevelCharacter* player = Player()) player->StopLevelAudioSourceObjs();
    curLevel = ProjectStart::Instance->mainUI->currLocalLevelNum;
    // A pulse killed halfway would leave the panel enlarged, and PlayCoinPanelAni starts only at a
    // scale of exactly one.
    if (coinPanel) coinPanel->transform()->localScale(Vector3::one());
    // InitState must come first, because SetState reads the kind, selection and meshes it sets.
    InitState();
    SetState();
    ShowAd();
    // Without this the paint of the previous table would still be on the textures.
    ClearRt();
}

void KO_HuaZhuangUI::OnDisable() {
    if (LevelCharacter* player = Player()) player->PlayLevelAudioSourceObjs();
    HideAd();
    // Also stops a pending finish, so OnFinish is not called from a closed table.
    KillTweenList(allTweens);
}

GameObject* KO_HuaZhuangUI::Table(const std::string& path) const { return ChildAt(HuazhuangtaiSunObj.get(), path); }

RenderTexture* KO_HuaZhuangUI::PaintTexture(size_t index) const {
    // Index 0 and 1 are the eyes, 2 the lips. The drawing methods accept the null of a missing
    // texture.
    return index < renderTextures.size() ? renderTextures[index].get() : nullptr;
}

int32_t KO_HuaZhuangUI::SelectedId() const {
    return huaZhungType == HT::KouHong ? huaZhuangFinishi_kouHongId : huaZhuangFinishi_yanYingId;
}

// ---- state ----

void KO_HuaZhuangUI::InitState() {
    // Layout 66 finds set 4, so the nodes named Level_4 are shown and the kind becomes YanYing.
    const MakeupSet* row = MakeupSetOf(curLevel);
    if (row) huaZhungType = row->kind;
    const int32_t set = row ? row->set : curLevel;
    const std::string setName = "Level_" + std::to_string(set);
    const MakeupKind& kind = KindOf(huaZhungType);

    Vector2 offset = screens::ReferenceOffset(kind.referenceOffset.x, kind.referenceOffset.y);
    // Added to the pointer in Update, so the paint lands beside the finger instead of under it;
    // the two kinds have different offsets.
    inputOffset = Vector3(offset.x, offset.y, 0);

    isFinishi = isFinishiShowAll = false;
    ShowOnly(Table("mode/huaZhuangPins"), setName);
    tool = Table("tool");
    SetActive(tool.get(), true);

    huaZhuangMeshRenders.clear();
    // Both ids go back to -1 and only the one of this kind is set again, so OnFinish leaves the
    // other part of the face alone.
    huaZhuangFinishi_yanYingId = huaZhuangFinishi_kouHongId = -1;
    curSelect = 1;
    CheckCurrTargetId();
    hasBuy = hasVedioWatch = false;

    ShowOnly(titles.get(), setName);
    ShowOnly(titles.get(), kind.title);
    ShowOnly(ChildAt(tool.get(), kind.toolHeads), std::to_string(SelectedId()));

    if (progreImg) progreImg->fillAmount(0);
    if (progtessText) progtessText->text("0%");
    curProgress = 0;
    for (size_t i = 0; i < btns.size() && i < 3; ++i) {
        if (!btns[i]) continue;
        btns[i]->transform()->localPosition({kButtonX[i], i == 0 ? kRaisedY : kLoweredY, 0});
        ShowOnly(ChildAt(btns[i].get(), "ShowVal"), setName);
    }

    // Child order gives the renderer indices that ShowEnableRenderers uses. A child without a
    // MeshRenderer keeps its place as null, so the later ones do not shift.
    if (GameObject* meshes = Table("mode/huaZhuangPins/" + setName + "/" + kind.meshGroup))
        for (Transform* child : meshes->transform()->children())
            huaZhuangMeshRenders.emplace_back(child->gameObject()->GetComponent<MeshRenderer>());
    // Divisor of curProgress, so it must not be 0.
    sumCheckColliders = kind.checkPoints;
    // Also undoes the kFillBrushSize left by the last finished painting.
    brushSize = kind.brushSize;

    hasCheckColliders = 0;
    tip = Table("tip");
    SetActive(tip.get(), true);
    Ref<GameObject> shownTip = tip;
    MyTool::DelayToDo([shownTip] { SetActive(shownTip.get(), false); }, kTipTime, &allTweens);
}

void KO_HuaZhuangUI::SetState() {
    CheckCurrTargetId();
    // Refreshed as the painting goes: what the screen lacks was logged when it opened.
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->mainUI || !root->saveManager) return;
    KO_SavaManager* save = root->saveManager.get();
    if (levelText) levelText->text("Level " + std::to_string(root->mainUI->showLevelNum));
    if (coinText) coinText->text(std::to_string(save->CurrMoney()));
    if (keyText) keyText->text(std::to_string(save->CurrKey()));
    if (progreImg) progreImg->fillAmount(curProgress);
    if (progtessText) progtessText->text(screens::PercentText(curProgress));
    for (size_t i = 0; i < btns.size() && i < 3; ++i)
        if (btns[i])
            btns[i]->transform()->localPosition(
                {kButtonX[i], static_cast<int32_t>(i) + 1 == curSelect ? kRaisedY : kLoweredY, 0});
    // Lips have one mesh per colour, eyes a pair. Colour 2 enables mesh 1 for lips, and meshes 2
    // and 3 for eyes.
    if (huaZhungType == HT::KouHong)
        ShowEnableRenderers({curSelect - 1});
    else
        ShowEnableRenderers({2 * (curSelect - 1), 2 * (curSelect - 1) + 1});
    if (hasBuy && btns.size() > 1) SetActive(ChildAt(btns[1].get(), "moneyIcon"), false);
    if (hasVedioWatch && btns.size() > 2) SetActive(ChildAt(btns[2].get(), "vedioIcon"), false);
    ShowOnly(ChildAt(tool.get(), KindOf(huaZhungType).toolHeads), std::to_string(SelectedId()));
}

void KO_HuaZhuangUI::CheckCurrTargetId() {
    const MakeupSet* row = MakeupSetOf(curLevel);
    // Without a row the ids stay as they are, which after InitState is -1, and OnFinish then
    // colours nothing.
    if (!row || curSelect < 1 || curSelect > 3) return;
    int32_t id = row->ids[static_cast<size_t>(curSelect - 1)];
    if (huaZhungType == HT::KouHong)
        huaZhuangFinishi_kouHongId = id;
    else
        huaZhuangFinishi_yanYingId = id;
}

void KO_HuaZhuangUI::ShowEnableRenderers(const std::vector<int32_t>& indicesToEnable) {
    for (size_t i = 0; i < huaZhuangMeshRenders.size(); ++i) {
        MeshRenderer* renderer = huaZhuangMeshRenders[i].get();
        if (!renderer) continue;
        bool on = std::find(indicesToEnable.begin(), indicesToEnable.end(), static_cast<int32_t>(i)) !=
                  indicesToEnable.end();
        renderer->enabled(on);
    }
}

// ---- painting ----

void KO_HuaZhuangUI::ClearRt() {
    for (size_t i = 0; i < 3; ++i) DrawBlank(PaintTexture(i));
}

void KO_HuaZhuangUI::DrawBlank(RenderTexture* renderTexture) {
    if (!renderTexture) return;
    const float w = static_cast<float>(renderTexture->width()), h = static_cast<float>(renderTexture->height());
    // The target must be set before drawing and put back to null at the end, or later drawing
    // would go into this texture. The matrix is pushed and popped for the same reason.
    RenderTexture::active(renderTexture);
    GL::PushMatrix();
    // Puts the origin at the top left with y running down, in texture pixels.
    GL::LoadPixelMatrix(0, w, h, 0);
    Graphics::DrawTexture(Rect(0, 0, w, h), blankTexture.get());
    GL::PopMatrix();
    RenderTexture::active(nullptr);
}

void KO_HuaZhuangUI::Draw(int32_t x, int32_t y, RenderTexture* renderTexture) {
    if (!renderTexture || !brushTexture) return;
    const float w = static_cast<float>(renderTexture->width()), h = static_cast<float>(renderTexture->height());
    const float dabW = brushSize * static_cast<float>(brushTexture->width());
    const float dabH = brushSize * static_cast<float>(brushTexture->height());
    RenderTexture::active(renderTexture);
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, w, h, 0);
    // Centres the dab: with a width of 40, x 100 gives a left edge of 80.
    Rect dab(static_cast<float>(x - static_cast<int32_t>(dabW * 0.5f)),
             static_cast<float>(y - static_cast<int32_t>(dabH * 0.5f)), dabW, dabH);
    Graphics::DrawTexture(dab, brushTexture.get());
    GL::PopMatrix();
    RenderTexture::active(nullptr);
}

void KO_HuaZhuangUI::DrawFun(RenderTexture* renderTexture, const RaycastHit& hit) {
    if (!renderTexture) return;
    const float w = static_cast<float>(renderTexture->width()), h = static_cast<float>(renderTexture->height());
    // textureCoord runs from 0 to 1 with v counted from the bottom, while Draw counts from the
    // top, so y is flipped. In a texture 512 high, v 0.25 becomes y 384.
    Draw(static_cast<int32_t>(hit.textureCoord.x * w), static_cast<int32_t>(h - hit.textureCoord.y * h), renderTexture);
}

void KO_HuaZhuangUI::OnPaintSurface(const RaycastHit& hit) {
    if (huaZhungType == HT::KouHong) {
        DrawFun(PaintTexture(2), hit);
        return;
    }
    // Each eye has its own texture, picked by the name of the surface hit; other names paint
    // nothing.
    const std::string& name = hit.gameObject()->name;
    if (name == kLeftEye)
        DrawFun(PaintTexture(0), hit);
    else if (name == kRightEye)
        DrawFun(PaintTexture(1), hit);
}

void KO_HuaZhuangUI::OnCheckPoint(const RaycastHit& hit) {
    // A point is removed on its first hit, so it counts once and does not stop the ray again.
    hit.gameObject()->SetActive(false);
    ++hasCheckColliders;
    curProgress = static_cast<float>(hasCheckColliders) / static_cast<float>(sumCheckColliders);
    SetState();
    if (curProgress < kFinishProgress) return;
    // One last dab is drawn at kFillBrushSize, for eyes on both textures, whichever eye the point
    // was on.
    brushSize = kFillBrushSize;
    if (huaZhungType == HT::KouHong) {
        DrawFun(PaintTexture(2), hit);
    } else {
        DrawFun(PaintTexture(0), hit);
        DrawFun(PaintTexture(1), hit);
    }
    isFinishiShowAll = true;
}

void KO_HuaZhuangUI::Update() {
    if (isFinishi) return;
    if (curProgress >= kFinishProgress && isFinishiShowAll) {
        isFinishi = true;
        SetActive(tool.get(), false);
        curProgress = 1;
        SetState();
        txShine = Table("txs/skelShangGuanTx");
        SetActive(txShine.get(), true);
        SetActive(tip.get(), false);
        KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
        KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep);
        if (save && audio && save->IsOpenSound())
            audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/huaWanZhuangClip"));
        Ref<KO_HuaZhuangUI> self(this);
        // Held in allTweens, so closing the table cancels it. With autoFinishMakeup off, the
        // player can still change the colour until Btn_Sure is pressed.
        MyTool::DelayToDo(
            [self] {
                if (!self) return;
                SetActive(self->txShine.get(), false);
                if (self->autoFinishMakeup)
                    self->OnFinish();
                else
                    SetActive(self->btn_Sure.get(), true);
            },
            kFinishDelay, &allTweens);
    }
    if (!Input::GetMouseButton(0)) return;
    const Vector2 pointer = screens::PointerPosition();
    // A press on the buttons must not paint the face behind them.
    if (MyTool::isTouchUI(pointer.x, pointer.y)) return;
    RaycastHit hit;
    Camera* cam = Camera::main();
    // The ray reports one hit, so a frame either paints or counts a check point.
    if (cam && Physics::Raycast(cam->ScreenPointToRay(Vector3(pointer.x + inputOffset.x, pointer.y + inputOffset.y, 0)), hit) &&
        hit.gameObject()) {
        if (hit.gameObject()->CompareTag("huaZhuangPin"))
            OnPaintSurface(hit);
        else if (hit.gameObject()->CompareTag("huaZhuangCheckCollider"))
            OnCheckPoint(hit);
    }
    // Follows the bare pointer, without inputOffset, also when the ray hits nothing.
    screens::FollowScreenPoint(tool.get(), pointer);
}

// ---- buttons ----

void KO_HuaZhuangUI::Btn_ClickBtn(GameObject* btnObj) {
    // The colour is settled once an automatic finish is on its way.
    if (isFinishi && autoFinishMakeup) return;
    screens::Click();
    const std::string name = btnObj ? btnObj->name : "";
    if (name == "btn_free") {
        curSelect = 1;
    } else if (name == "btn_money") {
        if (!hasBuy) {
            KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
            if (!save) return;
            // A balance equal to the price is enough. On failure the selection stays unchanged.
            if (save->CurrMoney() < kColourPrice) {
                ShowTip(screens::LanguageTip("tip_jinBiBuZu_cn", "tip_shuEBuZu_en"));
                return;
            }
            save->CurrMoney(save->CurrMoney() - kColourPrice);
            // Paid once per opening; InitState clears this.
            hasBuy = true;
            ShowTip(screens::LanguageTip("tip_gouMaiChengGong_cn", "tip_gouMaiChengGong_en"));
        }
        curSelect = 2;
    } else if (name == "btn_vedio") {
        if (!hasVedioWatch) {
            Ref<KO_HuaZhuangUI> self(this);
            // The colour is selected in the callback, not here, so the old selection stays until
            // the callback runs.
            MyGameManager::ShowVideoAd(
                [self] {
                    if (!self) return;
                    self->hasVedioWatch = true;
                    ShowTip(screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en"));
                    self->curSelect = 3;
                    self->SetState();
                },
                "", "", nullptr, true);
            return;
        }
        curSelect = 3;
    }
    SetState();
}

void KO_HuaZhuangUI::Btn_Sure() {
    screens::Click();
    // Hidden before finishing, so a second press cannot finish twice.
    SetActive(btn_Sure.get(), false);
    OnFinish();
}

void KO_HuaZhuangUI::PlayCoinPanelAni() {
    // Skips the call while a pulse is running. A full pulse goes to 1.3 and back in 0.4 s.
    if (!coinPanel || coinPanel->transform()->localScale() != Vector3::one()) return;
    Transform* panel = coinPanel->transform();
    Ref<KO_HuaZhuangUI> self(this);
    allTweens.push_back(tw::DOScale(panel, Vector3::one() * 1.3f, 0.2f).OnComplete([self, panel = Ref<Transform>(panel)] {
        if (self && panel) self->allTweens.push_back(tw::DOScale(panel.get(), Vector3::one(), 0.2f));
    }));
}

// ---- the end ----

void KO_HuaZhuangUI::ColourGirl(GameObject* makeupNode, const char* nodeName, const std::string& material, bool log,
                                int32_t id) {
    GameObject* node = ChildAt(makeupNode, nodeName);
    if (!node) return;
    // The node is shown even if the material is missing; it then keeps the one it has.
    node->SetActive(true);
    Material* m = ProjectCommonFun::LoadOtherRes<Material>(material + std::to_string(id));
    if (log) Debug::Log("huaZhuangFinishi_yanYingId " + std::to_string(id));
    if (!m) {
        Debug::LogWarning("make-up material missing: " + material + std::to_string(id));
        return;
    }
    if (log) Debug::Log("targetMateri " + m->name);
    if (auto* renderer = node->GetComponent<SkinnedMeshRenderer>()) renderer->material(m);
}

void KO_HuaZhuangUI::OnFinish() {
    LevelCharacter* player = Player();
    if (!player) return;
    GameObject* makeup = player->yanYingAndKouHongs.get();
    if (huaZhuangFinishi_yanYingId != -1)
        ColourGirl(makeup, "Eye shadow_2", KindOf(HT::YanYing).materialPath, true, huaZhuangFinishi_yanYingId);
    if (huaZhuangFinishi_kouHongId != -1)
        ColourGirl(makeup, "Lips", KindOf(HT::KouHong).materialPath, false, huaZhuangFinishi_kouHongId);
    // Called last, when the girl already wears the colours.
    player->OnFinishHuaZhuang();
}

// ---- ads ----

void KO_HuaZhuangUI::ShowAd() {
    if (!VellUtils::openAd) return;
    auto startAndBanner = [] {
        if (KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep))
            VellGameAnalytics::GameStart(save->CuurrLevel(), "");
        if (VellUtils::adManager) VellUtils::adManager->showBannerAd(kBannerLocation);
    };
    auto bannerOnly = [] {
        if (VellUtils::adManager) VellUtils::adManager->showBannerAd(kBannerLocation);
    };
    // The first three slots also report a game start, the fourth only shows the banner and the
    // fifth is empty.
    MyGameManager::RunFun_EachPlatform(startAndBanner, startAndBanner, startAndBanner, bannerOnly, nullptr);
}

void KO_HuaZhuangUI::HideAd() {
    if (!VellUtils::openAd) return;
    MyGameManager::RunFun_EachPlatform(nullptr, nullptr,
                                       [] {
                                           VellUtils::registerServerInitEvent([] {
                                               // adManager is read when the event runs, not when it
                                               // is registered, so the check fits that moment.
                                               if (VellUtils::adManager) VellUtils::adManager->hideBannerAd();
                                           });
                                       },
                                       nullptr, nullptr);
}
