#pragma once
// The runner of a loaded level: the player's girl on "playerSum/player" and, in levels with a rival, the rival on
// "aiSum/ai". One class for both (isPlayer tells them apart); its fields are one record that every runner step
// reads and writes, grouped below as the level's data model groups them. The definitions are split by concern
// into LevelCharacter_<Concern>.cpp files (see docs/runner.md); each concern's methods are declared in its own
// section of this class.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/character/CharaModeRunner.h"
#include "runner/GateItemName.h"
#include "runner/TriggerContext.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine
class Rotation;
class KO_MainUI;
class KO_GameUI;

// The tweens one behaviour owns (the same list type as the foundation's).
using TweenList = std::vector<engine::Tween>;

// Tail or legs.
enum class CharacterBodyState {
    WeiBa = 0,
    Normal = 1,
};

// The camera views of ChangeCamareView.
enum class CameraViewMode {
    NormalLevel = 0,
    CarLevel = 1,
};

class LevelCharacter : public engine::Behaviour, public CharaModeRunner {
    RW_COMPONENT(LevelCharacter, engine::Behaviour)

    using GameObject = engine::GameObject;
    using Vector3 = engine::Vector3;
    template <class T>
    using Ref = engine::Ref<T>;
    using ObjList = std::vector<Ref<GameObject>>;

    // ==== screens and scene structure ====
    // Taken from the global root at the first activation.
    Ref<KO_MainUI> mainUI;
    Ref<KO_GameUI> gameUI;
    // The once-per-level set-up has run.
    bool hasInit = false;
    // The player's runner (true) or the rival's (false, set on the rival in the level content).
    bool isPlayer = true;
    // Content: the root that moves along the level, the steered body under it, the model holder's normal parent,
    // the girl's model holder and the ride holder.
    Ref<GameObject> playerSum;
    Ref<GameObject> player;
    Ref<GameObject> ModePar;
    Ref<GameObject> characterModePar;
    Ref<GameObject> zaiJuModePar;
    // The girl's model ("playerMode(Clone)" under characterModePar) and its animator.
    Ref<GameObject> charaMode;
    Ref<engine::Animator> animator;
    // Bone nodes of the model.
    Ref<GameObject> nodes, upBody1, upBody2, head, downBody, leftThigh, rightThigh, leftBigArm, rightBigArm, leftHand,
        rightHand;
    // The model's "Render" node and its outfit slot groups.
    Ref<GameObject> Render, downClothing, Hair, Face, HeadCover, Shoe, upClothing, hat, mask, wings, glasses,
        yanYingAndKouHongs;
    // Every body-skin mesh of the model plus the face mesh.
    ObjList allSkins;
    // Tears anchor, long-skirt rig, tails rig and cloak rig, as the model build returns them.
    Ref<GameObject> tx_yanLei_parNode, longSkits, OtherDownBodys, cloak;
    Vector3 headNodeOriginLocalPos;
    Vector3 headNodeDeChuangMoLocalPos;

    // ==== movement and steering (units and degrees per second) ====
    float playerSumMoveSpeed = 5.33f;
    float playSumSlefStartSpeend = 5.33f;
    float lastPlayerSumMoveSpeed = 5.33f;
    float playSumRotaSpeed = 150;
    Vector3 playerSumMoveDir;
    Vector3 playerSumTurnAngle;
    float playModeMoveSpeed = 4.2f;
    float playModeRotaSpeed = 150;
    float playerModeLimitX_max = 1.6f;
    float playerModeLimitX_min = -1.6f;
    // Steering gain and its line through (0.1, min) and (1, max).
    float deltaPlayMoveSpeed = 1;
    float deltaPlayMoveSpeed_min = 0.3f;
    float deltaPlayMoveSpeed_max = 0.8f;
    float deltaPlayMoveSpeed_k = 1;
    float deltaPlayMoveSpeed_b = 0;
    // Speed factor of the steering child.
    float deltaPlayModeSpeed_curr = 1;
    float deltaPlayModeSpeed_min = 1;
    float deltaPlayModeSpeed_max = 10;
    bool canControl = false;
    bool canControlPlayer = false;
    bool canMove = false;
    bool auToRun = false;
    bool isArriveZhongDian = false;
    bool canPlayUpdateAni = true;
    // The running re-centring of player's yaw.
    engine::Tween playerRotaTween;
    bool playerHasOperator = false;
    // Engine hold timer, 0 to 3.
    float pressTimer = 0;
    CharacterBodyState bodyState = CharacterBodyState::Normal;

    // ==== camera ====
    bool camFollowPos = true;
    bool camFollowRota = true;
    Vector3 cameraOffset = Vector3(0, 3.2f, -6.3f);
    Vector3 camRotaOffset = Vector3(15, 0, 0);
    // The offset and the camera's world angles at set-up.
    Vector3 camraOriginOffset;
    Vector3 cameraOriginWorldAngle;
    Vector3 cameraOffset_normalLevel = Vector3(0, 3.2f, -6.3f);
    Vector3 cameraAngle_normalLevel = Vector3(15, 0, 0);
    float cameraFov_normal = 60;
    Vector3 cameraOffset_carLevel = Vector3(0, 5.2f, -5.9f);
    Vector3 cameraAngle_carLevel = Vector3(33, 0, 0);
    float cameraFov_carLevel = 70;
    // Running camera offset and angle tweens; they advance only while the finger is held.
    engine::Tween cameraOffset_tween;
    engine::Tween cameraAngle_tween;
    // The camera place remembered before a set piece.
    Vector3 lastCameraWorldPos;
    Vector3 lastCameraWorldAngle;
    // The finish's winner point and camera point.
    Ref<GameObject> winStatePoint;
    Ref<GameObject> camLastStatePoint;
    // Wind effect under the camera's "fengTxPar" (player).
    Ref<GameObject> camFengTx;

    // ==== counters of the egg, money and snowball levels ====
    int32_t danVal = 10;
    // The carried egg (or wings, ears); later also the barrel or snowball at the finish.
    Ref<GameObject> playerBeiEgg;
    int32_t jianQianMode_curMoney = 500;
    int32_t jianQianMode_minMoney = 100;
    int32_t jianQianMode_maxViewMoney = 2000;
    float minQianTongScale = 0.4f;
    float maxQianTongScale = 1;
    float minCharacterModeLocalPosY = 0.4f;
    float maxCharacterModeLocalPosY = 1;

    // ==== rides and vehicles ====
    // Current ride: car, plane, UFO, boat, mount, money barrel or snowball.
    Ref<GameObject> zuoQiMode;
    Ref<GameObject> carMode;
    Ref<GameObject> flyToolMode;
    Ref<GameObject> chuangMode;
    // The car pool, and car id to the house-car template.
    ObjList carPrefabs;
    std::map<int32_t, Ref<GameObject>> originCarModeDict;
    int32_t currCarColor = -1;
    int32_t currTieZhi = -1;
    // Neck length and hand size steps.
    int32_t currBoZiChangDu = 0;
    int32_t currHandScale = 0;
    int32_t zaiJuHP = 6;
    int32_t zaiJuFullHP = 6;
    // Car ornament n fitted (n 1 to 21).
    std::array<bool, 22> isShowingShiPins{};
    int32_t curShiPin_17_danceCharacter = 1;
    int32_t currCarAttackShiPinId = -1;
    // The ride left for a boat, and the boat timer.
    std::string lastZaiJuName;
    float lastChuangMoveTime = -1;
    // Body and wheel scale of the car being replaced.
    float lastCarMode_carBody_localScale_x = 0;
    float lastCarMode_carCheLun_localScale_x = 0;
    Vector3 enter_carLevel_jiangLiLevel_before_playerSum_worldPos;
    bool isCarChangeing = false;
    bool isShowCarAddShiPinAniing = false;
    bool isCarBodyZhenDongingOnEquic = false;
    bool daPaoIsTweenging = false;
    bool canCheckBirthWaterWave = false;
    // The wheels spin.
    bool canLunZiZhuan = false;
    // Mud and pests of the car.
    bool cheLunIsZhanNi = false;
    bool carIsZhanNi = false;
    bool HasCaChuWuZhi = false;
    bool hasZhan_zhangLang = false;
    bool hasZhan_laoShu = false;
    // Active wheels, all wheels, wheel tweens.
    ObjList allLunZis;
    ObjList sumAllLunZis;
    TweenList chiLunTweens;
    Ref<GameObject> carDoor, xiaCheDian, tieZhis, carDoor_tieZhis;
    // Ornament hooks, set when an ornament is fitted and driven each frame.
    Ref<engine::AudioSource> shiPin_11_yinXiangAudioSource;
    engine::Tween shiPin_11_yinXiang_Tween;
    Ref<Rotation> shiPin_14_rotation, shiPin_21_rotation_1, shiPin_21_rotation_2;
    Ref<GameObject> shiPin_2_chiBangWeiLiu_1, shiPin_2_chiBangWeiLiu_2;
    Ref<engine::Animator> shiPin_19_denglong_Ani1, shiPin_19_denglong_Ani2;
    Ref<engine::ParticleSystem> carPaoPaoTx_1, carPaoPaoTx_2, carPaoPaoTx_3, carPaoPaoTx_4;

    // ==== body, outfit and effects ====
    bool hasHuDun = false;
    Ref<GameObject> huDunObj;
    bool isShinengHuDun = false;
    Ref<GameObject> fuZhuJingLingObj;
    Ref<GameObject> huaZhuanTaiSunObj;
    bool clotherIsZhanNi = false;
    std::map<std::string, Ref<GameObject>> charaModeResDict;
    int32_t lastSkinMateiialId = 0;
    // The level started in the long-skirt or the tails rig.
    bool isStartDressLongSkit = false;
    bool isStartDressOtherDownbodys = false;
    Ref<GameObject> xianHuaTx, chouYouTx;
    // Pools of the bubble, body-shatter and light-burst effects.
    ObjList tx_maoPaos, tx_bodyPoSuis, tx_jianModeToolShangGuangs;
    Ref<GameObject> caiHongQiaoXingXingTx;
    Ref<GameObject> caiHongTangGuoTx;
    bool canPlayCaiHongTangGuoTx = false;
    float lastTriggerZhangAiTime = 0;
    std::string lastLevelToolEventReportPlayerLineHang;
    int32_t curDestroyIndex = 0;

    // ==== sound sources (each none until first needed; none while the sound is off) ====
    Ref<engine::AudioSource> faDongJiAudioSource;
    Ref<engine::AudioSource> OtherZaiJuFaDongJiAudioSource;
    Ref<engine::AudioSource> jiaoBuAudioSource;
    Ref<engine::AudioSource> zhiBangAudioSource;
    Ref<engine::AudioSource> zuoQiRunAudioSource;
    Ref<engine::AudioSource> meiRenYuAudioSource;
    bool canPlayMeiRenYuZouLu = false;
    Ref<engine::AudioSource> youYongAudioSource;
    Ref<engine::AudioSource> haiDiWaterAudioSource;
    // The level's ambient sound objects.
    ObjList levelAudioSourceObjs;

    // Every tween and delay the runner keeps; killed when the runner is destroyed with its level.
    TweenList allTweens;

    void VisitFields(engine::FieldVisitor& v) override;

    // ---- what the character model service reads of a runner ----
    int32_t CharaModeSkinId() const override { return lastSkinMateiialId; }
    bool CharaModeClothesMuddy() const override { return clotherIsZhanNi; }
    engine::AudioSource* CharaModeFootsteps() const override;
    void CharaModeSetStartDress(bool longSkirt, bool tails) override {
        isStartDressLongSkit = longSkirt;
        isStartDressOtherDownbodys = tails;
    }

    // ==== set-up and start look (LevelCharacter_SetUp.cpp) ====
    // The on-foot tuning of level kinds 0 and 3; also used when a car-level set piece takes the girl out.
    void InitNormalLevelPlayerData();
    // The car tuning.
    void InitCarLevelPlayerData();
    // Seats the girl beside the start car in car levels; nothing in other levels.
    void StartCarLevelScene();

    // ==== running and camera (LevelCharacter_Run.cpp) ====
    // Starts the runner; the HUD calls it for the player's runner, then for the rival's.
    void StartGame();
    // Tweens the camera to the normal or the car view; the offset advances only while the finger is held.
    void ChangeCamareView(CameraViewMode cameraViewMode, float tweenTime);
    // Gives control back after a mini game.
    void ResumeGameNoramLState();
    // A car is set and active and its engine source exists.
    bool canCheckFaDongJiSound() const;

    // ==== locomotion and sounds (LevelCharacter_Locomotion.cpp) ====
    void PlayRunAni();
    void PlayIdleAni();
    void PlayNormalRunJiaoBuSheng();
    void StopNormalRunJiaoBuSheng();
    // The mount's calls, repeating while the sound is on and there is a ride.
    void LuJiao();
    void NiaoJiao();
    // player back to the lane centre and straight in time.
    void PlayerGuiWei(float time);
    void PlayOtherZaiJuFaDongJiSound();
    void StopOtherZaiJuFaDongJiSound();
    void PlayLevelAudioSourceObjs();
    void StopLevelAudioSourceObjs();
    void PlayShiPin_11_YinXiang();
    void StopShiPin_11_YinXiang();

    // ==== counters (LevelCharacter_Counters.cpp) ====
    // Clamps danVal to 3..100 and sizes the egg (at once when isInit, else by a tween).
    void SetDanVal(bool isInit);
    // Clamps the money value and sizes the barrel and the girl's height on it.
    void SetJianQianMode();
    // The same for the snowball.
    void SetGunXunQiuMode();

    // ==== rival's path nodes (LevelCharacter_PathNodes.cpp) ====
    // The last section of a contact: a rival touching an "aiPathNode" slides to its lane and leans. Answers
    // whether it acted.
    bool HandleAiPathNode(const TriggerContext& context, const std::string& tag);

    // ==== shared effects: shield flash, effect pools, rainbow stars, tears, the rival's mud
    //      (LevelCharacter_Effects.cpp) ====
    void PlayHuDunShineEffect();
    void ShowMaoPaoTx();
    void ShowBodyPoSuiTx();
    void ShowJianModeToolShangGuang();
    void ShowJianModeToolShangGuang_carLevel(float x, float y, float z);
    void PlayCaiHongQiaoXingXingTx();
    void Cry();
    void StopCry();
    void DirtAiClothes();

    // ==== contacts: dispatch and the two chains (LevelCharacter_Contacts.cpp) ====
    // Whether the handling of a contact goes on after a section or a chain row.
    enum class ContactFlow { Next, End };
    // A row's step in the finish names, the exact-name chain and the keyword chain (runner/ContactChains.h).
    using ContactStep = ContactFlow (LevelCharacter::*)(const TriggerContextPtr& context);
    // The physics step reports the runner's colliders entering a trigger here.
    void OnTriggerEnter(engine::Collider* other) override;
    // One contact: the record, the report, the collider rule, then the gate section, the finish names, the
    // exact-name chain, the keyword chain and the rival's path nodes, each of which may end the handling.
    void HandleTriggerContact(engine::Collider* other);
    // The shield ending shared by the sections and rows: with the shield up it flashes and the handling ends
    // (answers true); otherwise nothing.
    bool ShieldEnding();
    // The touched collider on again, so that the other runner still meets the trigger.
    static void ReopenCollider(const TriggerContext& context);

    // ==== gate items (LevelCharacter_GateItems.cpp) ====
    // An item step of a gate: dresses, reshapes or changes the ride with the numbers of its own gate, at the
    // contact or when its flying item lands.
    using GateItemStep = ContactFlow (LevelCharacter::*)(const GateItemName& gate);
    // The gate section of a contact with a "door" object: the name's grammar, the wrong-gate interception, the
    // choice sound, the row lock, coins, counters and the score, then the item's effect.
    ContactFlow HandleGateContact(const TriggerContextPtr& context, bool isRivalPassThrough);
    // The egg factor of a gate ("x1.5", "/3", "/2", "x1", "/1" or a number) on danVal, then its clamp.
    void ApplyEggGate(const GateItemName& gate);
    // The money factor of a barrel or snowball gate on jianQianMode_curMoney, then the refresh.
    void ApplyMoneyGate(const GateItemName& gate);
    ContactFlow AddSpeedItem(const GateItemName& gate);
    ContactFlow TieZhiItem(const GateItemName& gate);

    // ==== dressing (LevelCharacter_Dressing.cpp) ====
    // The outfit items, slot by slot, with the fix-ups that keep pieces from clashing (hair through hats, skin
    // under skirts, shoes under long dresses, the face under helmets). Each answers ContactFlow::Next.
    ContactFlow DressHair(const GateItemName& gate);
    // Wings, hat, mask, glasses, and the snowman ride's hat, scarf, gloves and skin: id -1 empties the slot.
    ContactFlow daiMaoZiFun(const GateItemName& gate);
    ContactFlow DressShoe(const GateItemName& gate);
    // Upper clothing, or the cloak rig for a "cloak" item.
    ContactFlow upClothingFun(const GateItemName& gate);
    ContactFlow downClothingFun(const GateItemName& gate);
    ContactFlow outfitFun(const GateItemName& gate);
    // The arrivals of a flying "head" (hair) item and of a "Head cover".
    ContactFlow DressHeadItem(const GateItemName& gate);
    ContactFlow DressHeadCover(const GateItemName& gate);

    // ==== body (LevelCharacter_Body.cpp) ====
    // The body items: head, neck, hands, torso, arms, thighs, skin, the mermaid tail, mud, cleaning and the two
    // effects. "daBiXiaoBi" answers ContactFlow::End where it ends the handling; the others answer Next.
    ContactFlow HeadBigger(const GateItemName& gate);
    ContactFlow Neck(const GateItemName& gate);
    ContactFlow Hands(const GateItemName& gate);
    ContactFlow Torso(const GateItemName& gate);
    ContactFlow DaBiXiaoBi(const GateItemName& gate);
    ContactFlow DaTuiXiaoTui(const GateItemName& gate);
    ContactFlow Skin(const GateItemName& gate);
    ContactFlow Tail(const GateItemName& gate);
    ContactFlow LookItem(const GateItemName& gate);
    // Thighs by n half steps, kept within 0.5..1.5 (the thigh gates; obstacles take n = -1).
    void ChangeThighScale(int32_t n);
    // The head's scale as its running tween will leave it, and a scale set at once (ending that tween).
    Vector3 HeadScale() const;
    void SetHeadScale(Vector3 scale);
    // The running head and arm tweens and their targets: a second gate within a tween reads the target.
    engine::Tween headScaleTween;
    Vector3 headScaleTarget;
    engine::Tween armScaleTween;
    float armScaleTarget = 1;
    // Jumps playerSum to a world point (one jump of jumpPower), player back to the lane centre and straight, all
    // in tweenTime; control is off until it lands, then onFinish (LevelCharacter_JumpToPoint.cpp). Both belong
    // to the jump: a jump killed never gives control back, and a jump started during another replaces it.
    void JumpToOnePoint(Vector3 jumpToPointWorldPos, float tweenTime, std::function<void()> onFinish, float jumpPower);
    engine::Tween jumpToOnePointTween;

    // ==== scoring and effects (LevelCharacter_Scoring.cpp) ====
    // Called on each runner after the HUD has filled the score tables; it has nothing to do.
    void GetCountScore() {}
    // Scores one clothing gate in the runner's own score map (clothes races only).
    void SuanFen(const std::string& itemType, bool isRightSelect);
    // The final check at the podium: head, neck, torso, the target outfit pairs and mud.
    void LastCheckScore();
    // Only the lower body is shown (the upper body is scaled to 0.01).
    bool IsOnlyHasDownbody() const;
    // The catwalk's question: the body ends in its normal state.
    bool CheckEndBodyStateIsNormal() const;
    // A gate item flies onto the upper body in 0.5 s; onFinish runs on arrival.
    void GameToolGoToBody(GameObject* obj, std::function<void()> onFinish);
    // 2 locks the head, 1 frees it; anything else does nothing.
    void SetHeadNodePos(int32_t i);
    // Undoes the head enlargement of the lower-body-only look.
    void EquipBodyOnResumeFullBody();
    // The whole outfit shines.
    void QuanShengYiFuShanShuo();

    // ==== finishes (LevelCharacter_Finishes.cpp) ====
    // A place the runner cannot go on from: logs why and, on the player's runner, ends the level as lost
    // through the result screen, so that a content fault never leaves the player frozen.
    void EndLevelAsLost(const std::string& why);
    // The rows of the finish names: the podium "endJump_leiTai_trigger", the car end "carEndTrigger", the lift
    // of the egg, barrel or snowball "endJump_leiTai_trigger_2", the mount finish "endJump_leiTai_trigger_3" and
    // the finish flag "zhongDianQiTri" (it ends the handling when the rival meets the player's flag).
    ContactFlow PodiumFinish(const TriggerContextPtr& context);
    ContactFlow CarEndFinish(const TriggerContextPtr& context);
    ContactFlow LiftFinish(const TriggerContextPtr& context);
    ContactFlow MountFinish(const TriggerContextPtr& context);
    ContactFlow FinishFlag(const TriggerContextPtr& context);
    // The results at the end of the lift: the egg cracks (and hatches the level's pet), or the barrel or the
    // snowball turns into the score.
    void EggResult(const TriggerContextPtr& context);
    void MoneyResult(const TriggerContextPtr& context);

    // ==== track keywords (LevelCharacter_TrackKeywords.cpp, LevelCharacter_TrackEvents.cpp) ====
    // The steps of the keyword chain's rows, each for a touched name that holds its keyword; the chain gives
    // each the runners and levels its row serves.
    // Slope "upDownPo_<v>": climbs or descends; the collider is switched back on.
    ContactFlow OnUpDownPo(const TriggerContextPtr& context);
    // Camera preset "changeCameOffset_<p>".
    ContactFlow OnChangeCameOffset(const TriggerContextPtr& context);
    // Turns "roadDirPoint_<right|left|guiLing1>_<90|z|x>_xiaoWan1_<neiCe|waiCe>".
    ContactFlow OnRoadDirPoint(const TriggerContextPtr& context);
    // The jumps into ("jumpToOnePoint_1_1") and out of ("jumpToOnePoint_1_2") the water.
    ContactFlow OnJumpToOnePoint(const TriggerContextPtr& context);
    // Landing path "goToLandPoint_<id>_<seconds>" (player's runner).
    ContactFlow OnGoToLandPoint(const TriggerContextPtr& context);
    // Pet decorations: the turtle's (level 7), the bird's (level 14), a pet mount's ornament and skin.
    ContactFlow OnWuGuiTool(const TriggerContextPtr& context);
    ContactFlow OnXiaoNiaoTool(const TriggerContextPtr& context);
    ContactFlow OnChongWuZhuangShi(const TriggerContextPtr& context);
    ContactFlow OnChongWuColor(const TriggerContextPtr& context);
    // A coin (player's runner): one saved coin.
    ContactFlow OnMoneyLevelMode(const TriggerContextPtr& context);
    // The coin switch "moneySwitch_fall_<y>" (player's runner) drops its coins onto the road.
    ContactFlow OnMoneySwitchFall(const TriggerContextPtr& context);
    // The video rescue "changeRoad_<id>" (player's runner).
    ContactFlow OnChangeRoad(const TriggerContextPtr& context);
    // The video gift "vedioGameTool_<id>_<amount>".
    ContactFlow OnVedioGameTool(const TriggerContextPtr& context);
    // The make-up table: ends the handling when the table stands on the other runner's line.
    ContactFlow OnHuazhuangtaiTool(const TriggerContextPtr& context);
    // The helper sprite's row trigger.
    ContactFlow OnJingLingDestoryTriger(const TriggerContextPtr& context);
    // An obstacle: ends the handling under the shield and within the debounce.
    ContactFlow OnZhangAiWus(const TriggerContextPtr& context);
    // A bystander of the car levels steps aside.
    ContactFlow OnCarLevelLuRen(const TriggerContextPtr& context);
    // The mud bomb "niBaTool_2_error": ends the handling under the shield.
    ContactFlow OnNiBaTool2Error(const TriggerContextPtr& context);
    // The mud man starts chasing the player.
    ContactFlow OnNiBaRenCheckPlayer(const TriggerContextPtr& context);
    // The end of every decoration pickup: bubbles, the row's other choices closed, the pickup sound, the
    // decoration taken off the track.
    void EndDecorationPickup(GameObject* obj);
    // The steps of the video rescue and the video gift after a granted video.
    void ChangeRoadRescue(const TriggerContextPtr& context);
    void VedioGameToolEnterFun(const TriggerContextPtr& context, int32_t id, int32_t amount);
    // The collection panel of the HUD shows min(saved pieces + this level's pieces, 20) of 20.
    void FillCollectionPanel();
    // The collection pieces a gift adds when its fly-in ends (or is dropped): counted, shown, and the panel
    // hidden 1.5 s later.
    void AddCollectionPieces(int32_t amount);

    // ==== pickups (LevelCharacter_Pickups.cpp) ====
    // The exact-name chain's pickups and hazards; the shield and the melee endings end the handling. All but the
    // mud pipe serve the player's runner only.
    // "key": flies to the HUD's key counter and is saved on arrival.
    ContactFlow OnKey(const TriggerContextPtr& context);
    // "liHe": a gift box of five collection pieces.
    ContactFlow OnLiHe(const TriggerContextPtr& context);
    // "boom_1__error": the bomb knocks the girl out in clothes races and car levels.
    ContactFlow OnBoom(const TriggerContextPtr& context);
    // "niBaTool_1_error": the mud tool muddies the clothes or the car.
    ContactFlow OnNiBaTool1Error(const TriggerContextPtr& context);
    // "niBaGuanDao_Trigger": the mud pipe, for both runners; it stays on.
    ContactFlow OnNiBaGuanDao(const TriggerContextPtr& context);
    // "zhaYao_1_error": dynamite costs eggs or money.
    ContactFlow OnZhaYao(const TriggerContextPtr& context);
    // "money_JianQianlevelMode_300", "xueHua_GunXueQiuLevelMode_300" and their "-300" twins.
    ContactFlow OnJianQianPickup(const TriggerContextPtr& context);

    // ==== shield and sprite (LevelCharacter_Shield.cpp) ====
    // The shield object, when the runner has one.
    void ShowHuDun();
    void HideHuDun();
    // The start screen's help reward: the level's helper sprite flies with the runner.
    void VedioGetFuZhuJingLing();
    // The sprite trigger: the first row from the one it names that still holds obstacles is shot clear.
    void OnTouchJingLingDestoryTriger(GameObject* triggetObj);
    // An obstacle the sprite and the car weapons can clear: active, and "_error" in its name or one of the
    // track's hazards.
    static bool IsChildCanBeDestroy(GameObject* obj);
    // The weapons one sprite trigger fires with, decided once for all the shots of its row: the helper sprite,
    // and the car's cannon ornament (attack id 4) or rocket ornament (8, which wins when both are fitted).
    struct ShotWeapon {
        bool isEquciFuZhuJingLing = false;
        bool isCarEquicDaPaoActive = false;
        int32_t attatckId = -1;
        Ref<GameObject> shiPin_4, shiPin_8;
    };
    // The weapons the runner has now; none armed when neither flag is set.
    ShotWeapon CurrentShotWeapon() const;

    // ==== small effects and set-piece hand-over (LevelCharacter_HandOver.cpp) ====
    // Hides a gate's rings "quan", "quan_right" and "quan_error".
    void HideClothModeToolQuan(GameObject* ClothModeTool);
    // A random cheer 1 to 7 with its praise image.
    void PlaySelectRightAudioClip();
    // A set piece takes control at its start (the runner runs by herself, protected, her shield on her body)
    // and gives it back at its end.
    void DoActionBefor();
    void DoActionAfter();
    // Called first for every contact: remembers the track row of the player's line the runner reached.
    void LevelToolEventReport(GameObject* touchTriggerObj);
    // The girl's model plays the state on its base layer (her rigs re-posed for it).
    void PlayCharacterAni(const std::string& aniName);

    // ==== dirt (LevelCharacter_Dirt.cpp) ====
    // Mud on every dirtiable outfit piece that shows.
    void DirtClothes();
    // Every dirtiable piece gets its own clean materials back; the skin too.
    void ClearClothes();
    // The end of the make-up stop: the player's camera goes back and the make-up screen closes, the rival gets
    // the level's make-up; the table sinks and the runner plays on.
    void OnFinishHuaZhuang();

    // ==== cars: gate items (LevelCharacter_CarGates.cpp) ====
    // The vehicle items of a gate: "car"; the plane, UFO and boats; "penQi" paint; "carShiPin"; the wheel swaps
    // "cheLunChange" and "cheLunZhanNi"; the size steps "cheLunScale" and "cheBodyScale". A car or size gate met
    // while a change runs ends the handling.
    ContactFlow CarGateItem(const GateItemName& gate);
    ContactFlow OtherRideGateItem(const GateItemName& gate);
    ContactFlow PenQiGateItem(const GateItemName& gate);
    ContactFlow CarShiPinGateItem(const GateItemName& gate);
    ContactFlow CheLunGateItem(const GateItemName& gate);
    ContactFlow CarSizeGateItem(const GateItemName& gate);

    // ==== cars: pool (LevelCharacter_CarPool.cpp) ====
    // Builds the car pool for the level's start car and car gates.
    void InitCarPrefabs();
    void AddCarPresfab(const std::string& carResName);
    // A car for a template name: a free pool copy, or a new copy under the level object.
    GameObject* GetCarPrefab(const std::string& carResName);
    // Gives the current car's highlights one shared copy of their material.
    void CloneCarHightMatarials();
    // Full hit points and smoke off (car levels only).
    void ResetZaiJuHP();
    // Ornament shiPinId (1 to 21) of the current car, loaded (active or not as asked) when the car lacks it;
    // null without a car, for an id out of range or when the template is missing.
    GameObject* CheckAndLoadShiPin(int32_t shiPinId, bool isActive);

    // ==== cars: change (LevelCharacter_CarChange.cpp) ====
    // Changes the ride to a car (ids 1 to 11, any other id is car 1), a plane or UFO, or a small boat or
    // speedboat (id 1 only); isBianHuiChe brings the kept car back instead of taking a new one. onFinish runs
    // once when the change has finished, also when a change is refused.
    void CarLevel_ChangeZaiJu(const std::string& zaiJuType, int32_t zaiJiId, std::function<void()> onFinish = {},
                              bool isBianHuiChe = false);
    // Leaves a plane, UFO or boat and drives on in the kept car, at the car's speed.
    void ResumeCar();
    // The boats' water wave: a step that makes no wave and returns at once. Nothing calls it; canCheckBirthWaterWave
    // (set while a boat rides) is kept for it.
    void BirthWaterWave() {}
    // Paints the current plane, UFO or boat ("colorBase" meshes); the first argument is not used.
    void SetOtherZaiJuColor(GameObject* otherZaiJuMode, int32_t colorId);
    // The last steps of a change: the shield onto the new ride, the wheel size carried over, the ride's layers,
    // the car's final set-up, and the damage smoke by hit points.
    void GetHuDun(GameObject* changeStartHuDunObj);
    void ChangeCheLun(GameObject* changeStartHuDunObj, std::function<void()> onFinish);
    void SetZuoQiModeLayer();
    void ChangeCarFinish();
    void OnChangeFinish();
    // A plane or boat change kept the car's speed for the return.
    bool hasLastCarSpeed = false;
    // Binds the current car.
    void OnChangeCar(bool canPlayerCarAni, bool isBianHuiChe);
    // Colours a car (the current car when null) with currCarColor and switches the car light.
    void SetCarCoor(GameObject* carModeArag);
    // Seats the girl for the current car (seat table).
    void SetCharacterPosWhenCarScaleIsOne();
    // The seated pose for the current car; nothing without a car.
    void PlayCarSitAni();

    // ==== cars: ornaments (LevelCharacter_CarOrnaments.cpp) ====
    // Fits ornament specificItemType (1 to 21) to the current car with its show-off flight.
    void AddCarShiPin(int32_t specificItemType);
    // The short bounce of the car body when something is fitted.
    void CarBodyZhenDongOnEquic();

    // ==== cars: wheels and size (LevelCharacter_CarWheels.cpp) ====
    // Swaps to wheel set specificItemType with the fly-in show; refused while a change runs.
    void Change_CheLunAni(int32_t specificItemType, std::function<void()> onFinish);
    // The same show with muddy wheels; id 1 makes the wheels muddy.
    void Change_CheLun_zhanNiAni(int32_t specificItemType, std::function<void()> onFinish);
    // One wheel size step (+1 or -1) and one body size step; isChangeCar gives the short time of a car change.
    // Each answers whether its completion will run (false at the top or bottom class and for step 0).
    bool AdjustScale_CheLun(int32_t specificItemType, bool isChangeCar, float targetCarScaleX,
                            std::function<void()> onFinish);
    bool AdjustScale_CarBody(int32_t specificItemType, bool isChangeCar, std::function<void()> cb);
    // Mud on the active wheels.
    void LunZiZhanNiFun();
    // The tyre tracks re-fitted to the rear wheels; hidden and cleared before a teleport.
    void Adjust_CheHen();
    void ClearCheHen();
    // The wind effect and ornament 2's wing trails while a car drives.
    void ShowCarWeiLiu();
    void HideCarWeiLiu();

    // ==== cars: hit points and melee (LevelCharacter_CarMelee.cpp) ====
    // A weapon ornament (12, 16 or 18) is shown on the active car.
    bool canCarJinZhan() const;
    // The weapon's strike on a touched hazard.
    void CarShiPinAttck_JinZhan(GameObject* trigerObj);
    // The current car becomes muddy.
    void DirtCar();
    // Contact steps of the car obstacles (two hammers, the gear, the stone) and the pests (mouse, cockroach).
    // Each answers whether the handling of the contact goes on.
    ContactFlow OnCarObstacleContact(const TriggerContextPtr& context);
    ContactFlow OnCarPestContact(const TriggerContextPtr& context);

    // ==== cars: care (LevelCharacter_CarCare.cpp) ====
    // Contact steps of the water tap and the car-wash station; each answers whether the handling goes on.
    ContactFlow OnShuiLongTouContact(const TriggerContextPtr& context);
    ContactFlow OnQiCheCaCuContact(const TriggerContextPtr& context);
    // The car-wash screen's call once the car is clean: the dirt goes for the rest of the level, the ornaments
    // come back, and the camera returns before control does.
    void CaQiCheFinish();

    // ==== cars: in and out (LevelCharacter_CarInOut.cpp) ====
    // The girl's jump into the start car; control comes when she sits.
    void EnterCarStartGame();
    // The long skirt and the tails: back when she started the level in them (open rides), or both hidden.
    void ShowStartRigs();
    void HideRigs();
    // Getting out at the finish platform and walking onto it; the flying finishes; the car level's win.
    void XiaChe();
    void OnCarEndTrigger_FeiXingQi_1(GameObject* endTai_car);
    void OnCarEndTrigger_ufo_1(GameObject* endTai_car);
    void CarLevel_Character_InStateCenter();
    // Contact steps of the level-1 car stretch (player's and rival's triggers alike) and of the return to the
    // car after a boat stretch; each answers whether the handling goes on.
    ContactFlow OnJumpInCarLevel1Contact(const TriggerContextPtr& context);
    ContactFlow OnOutCarLevel1Contact(const TriggerContextPtr& context);
    ContactFlow OnResumeLastZaiJuContact(const TriggerContextPtr& context);

    // ==== cars: stunts (LevelCharacter_CarStunts.cpp) ====
    // The small hop and the jump onto the rainbow road; each answers whether the handling goes on.
    ContactFlow OnCarHopContact(const TriggerContextPtr& context);
    ContactFlow OnJumpToCaiHongContact(const TriggerContextPtr& context);

    // ==== offers (LevelCharacter_Offers.cpp) ====
    // A success or failure step of an offer, run with the offer's own contact.
    using OfferStep = void (LevelCharacter::*)(const TriggerContextPtr& context);
    // The rewarded-video offers of the exact-name chain: what the runner does at the contact, then the video.
    ContactFlow HaiMaOffer(const TriggerContextPtr& context);           // "touHaiMaTrigger_1"
    ContactFlow HuDunOffer(const TriggerContextPtr& context);           // "huDun_vedio_1"
    ContactFlow CarHuDunOffer(const TriggerContextPtr& context);        // "carHuDun_vedio_1"
    ContactFlow FuZhuJingLingOffer(const TriggerContextPtr& context);   // "fuZhuJingLing_1_vedio"
    ContactFlow QiLuOffer(const TriggerContextPtr& context);            // "vedio_qiLu_1"
    ContactFlow ChuangSongMenOffer(const TriggerContextPtr& context);   // "tx_chuangSongMen_in_trigger"
    ContactFlow TargetOutfitOffer(const TriggerContextPtr& context);    // "playerMode_vedioGetTargetTri"
    // Asks for a video for this runner: every video the runner asks for goes through here. The SDK answers once;
    // a video that has not answered within kOfferVideoTimeout seconds of unscaled time counts as failed, and an
    // answer after that is ignored. A step runs only while the runner lives; either may be empty.
    void ShowRunnerVideo(std::function<void(LevelCharacter&)> success, std::function<void(LevelCharacter&)> failure);
    // The same for an offer, its steps run with the offer's own contact.
    void ShowOfferVideo(const TriggerContextPtr& context, OfferStep success, OfferStep failure);
    static constexpr float kOfferVideoTimeout = 60;
    // The rewards the offers grant, and their failure steps.
    void HuDunReward(const TriggerContextPtr& context);
    void CarHuDunReward(const TriggerContextPtr& context);
    void FuZhuJingLingReward(const TriggerContextPtr& context);
    void TargetOutfitReward(const TriggerContextPtr& context);
    void GiveControlBack(const TriggerContextPtr& context);
    void HideOfferAndGiveControlBack(const TriggerContextPtr& context);
    void HidePortalAndGiveControlBack(const TriggerContextPtr& context);
    // The girl's model plays a state on its base layer.
    void PlayGirlAni(const std::string& aniName);
    // A callback of a tween or delay that belongs to no list: it does nothing once this runner is gone.
    template <class F>
    auto WhileAlive(F fn) {
        return [self = Ref<LevelCharacter>(this), fn](auto... args) mutable {
            if (self) fn(args...);
        };
    }

    // ==== rides (LevelCharacter_Rides.cpp) ====
    // The seahorse ride (success of "touHaiMaTrigger_1"): the girl reaches the hurt seahorse, it recovers, she
    // rides it to the undersea rainbow bridge and runs on twice as fast.
    void HaiMaRide(const TriggerContextPtr& context);
    // The deer ride (success of "vedio_qiLu_1"): the deer stands up, the girl mounts it and they leap onto the
    // special road.
    void QiLuRide(const TriggerContextPtr& context);
    // "Level_5_closeHaiDiScene": the undersea scenery and its water sound end.
    ContactFlow CloseHaiDiScene(const TriggerContextPtr& context);
    // A rival that waits at the finish runs on; in every case she runs 1.3 times faster.
    void SpeedUpRivalForRide();

    // ==== stunts (LevelCharacter_Stunts.cpp) ====
    // The stunt markers of the exact-name chain; each is framed by DoActionBefor and DoActionAfter.
    ContactFlow GunYuanTongStunt(const TriggerContextPtr& context);       // drum loop
    ContactFlow FanZuoQiangStunt(const TriggerContextPtr& context);       // wall climb
    ContactFlow ZhengXiangFanYueStunt(const TriggerContextPtr& context);  // forward flip
    ContactFlow XiaHuaStunt(const TriggerContextPtr& context);            // slide
    ContactFlow FanGunLeftStunt(const TriggerContextPtr& context);        // rolling leap to the left
    ContactFlow FanGunRightStunt(const TriggerContextPtr& context);       // rolling leap to the right
    ContactFlow FanGunRightInCenterStunt(const TriggerContextPtr& context);
    ContactFlow CheXiangZuoFanQiangStunt(const TriggerContextPtr& context);  // wall ride on the left
    ContactFlow CheXiangYouFanQiangStunt(const TriggerContextPtr& context);  // wall ride on the right
    // The timing of one stunt, cannon climb or portal trip, held with its contact by its later steps.
    struct StuntRecord {
        TriggerContextPtr context;
        float luBiaoTween1Time = 0;
        float tweenTime_shangXiaQiang = 0;
        float tweenTime1 = 0;
        Ref<engine::AudioSource> audioSourceJiaoBu;
        Ref<GameObject> centerPoint;
        Ref<GameObject> paoTong;
        Ref<GameObject> daPaoSumObj_1;
    };
    using StuntRecordPtr = std::shared_ptr<StuntRecord>;
    // A rolling leap to targetX; the alternate marker plays its sound before the stunt start.
    void RollingLeap(const TriggerContextPtr& context, float targetX, bool soundFirst);
    // A wall ride to that wall pose and back, timed by the forward speed at the contact.
    void WallRide(const TriggerContextPtr& context, Vector3 wallLocalPosition, Vector3 wallLocalAngles);

    // ==== cannon and portals (LevelCharacter_Cannon.cpp) ====
    // "daPaoTrigger_1": the girl climbs into the cannon's barrel and the cannon screen takes over.
    ContactFlow DaPaoTrigger(const TriggerContextPtr& context);
    // The entry portal's reward (into the car bonus road), the exit portal and the rival's portal.
    void ChuangSongMenReward(const TriggerContextPtr& context);
    ContactFlow ChuangSongMenOut(const TriggerContextPtr& context);   // "tx_chuangSongMen_out_trigger"
    ContactFlow AiChuangSongMen(const TriggerContextPtr& context);    // "tx_aiChungSong_Level_1_in_trigger"
    // The 0.8 s trip into a portal's centre with a full turn; toTheOtherSide places the runner there, the portal
    // hides and she comes out (from 5 behind to her place, unspun, full size), then has control again.
    void PortalTrip(const TriggerContextPtr& context, std::function<void(const StuntRecord& record)> toTheOtherSide);
    // The entry portal was touched in this level, so the exit portal has a place to return to.
    bool hasEnterCarJiangLiLevel = false;

    // ==== record player, tip, first-move report and camera (LevelCharacter_OneStep.cpp) ====
    ContactFlow ChangPianJiIn(const TriggerContextPtr& context);     // "onTrigger_in_chuangPianJi"
    ContactFlow ChangPianJiOut(const TriggerContextPtr& context);    // "onTrigger_out_chuangPianJi"
    ContactFlow GirlTip(const TriggerContextPtr& context);           // "girlTipTrigger"
    ContactFlow CheckPlayMove(const TriggerContextPtr& context);     // "checkPlayMoveTri"
    ContactFlow CameraResume(const TriggerContextPtr& context);      // "cameraResume"

    // ==== shooting (LevelCharacter_Shooting.cpp) ====
    // One shot of a sprite trigger's row at one target: the sprite's fire, the cannon's shell or a copy of the
    // rocket flies to it, blows up there and the target is hidden. Nothing of it is kept in a list.
    void Shoot(GameObject* target, const ShotWeapon& weapon);

protected:
    // Activation: the once-per-level set-up, then the start look (LevelCharacter_SetUp.cpp).
    void OnEnable() override;
    // The steering gain line (LevelCharacter_Run.cpp).
    void Start() override;
    // The run step, and the camera after the frame (LevelCharacter_Run.cpp).
    void Update() override;
    void LateUpdate() override;
    // Deactivation hands the audio listener back; destruction releases the loops and kills allTweens
    // (LevelCharacter.cpp).
    void OnDisable() override;
    void OnDestroy() override;

private:
    // ---- set-up steps (LevelCharacter_SetUp.cpp) ----
    void SetUpOncePerLevel(int32_t n);
    void SetUpWindEffect();
    void SetUpTuning(int32_t n);
    void ParkStarterCar();
    void BindModel();
    void SetUpRide(int32_t n);
    void SetUpStartCar(int32_t n);
    void SetUpEgg(int32_t n);
    void SetUpMoneyRide(int32_t n);
    void SetUpMount(int32_t n);
    void PlaceStartCamera();
    void DressStartLook(int32_t n);

    // ---- run steps (LevelCharacter_Run.cpp) ----
    void RunPlayer(float dt);
    void RunRival(float dt);
    void Steer(float axis, float dt);
    void DriveEngineAndOrnaments();
    void CrossFadeMountOnRelease();

    // ---- shared helpers ----
    // The saved sound switch.
    static bool SoundOn();
    // A looping or one-shot source of a clip from "Prefabs/OtherRes/..." (none while the sound is off).
    static engine::AudioSource* PlayOtherResSound(const std::string& path, bool loop, float volume, float pitch);
    // The HUD (the global root's until the first activation took it).
    KO_GameUI* Hud() const;
    // The HUD's level kind as an integer (0 before the HUD exists).
    int32_t LevelKind() const;
    bool ManRunLevel() const;
    // The ride is set and active in the scene.
    bool RideActive() const;
    // The loaded level's root.
    static GameObject* LevelObj();
    // The loaded layout's number.
    static int32_t LocalLevel();

    // ---- cars (LevelCharacter_Car*.cpp) ----
    // Runs fn on this runner after delay seconds, unless the runner is gone by then.
    void AfterDelay(float delay, std::function<void(LevelCharacter&)> fn, TweenList* list = nullptr);
    // The current car's id (0 without a car or when its name has none).
    int32_t CarId() const;
    // The current car's child at a path (null without a car).
    GameObject* CarChild(const std::string& path) const;
    // The clean template of a car id (the house car the water tap and the wheels copy from). The pool keeps one
    // for the cars of the right car gates; a car met otherwise (a wrong car gate) gets its template when first
    // asked for. Null for an id that names no car.
    GameObject* CleanCarTemplate(int32_t carId);
    void HookUpShiPin(int32_t n, GameObject* shiPin, bool whenAdded, engine::Vector3* lightPos);
    void FinishAddShiPin(int32_t n, engine::Ref<GameObject> shiPinPar, engine::Ref<GameObject> target);
    void RefreshShiPinFlags();
    void SetCarPaoPaoTx(bool active);
    void SmokePuff(float life);
    void KnockBack(float distance, float time, std::function<void(LevelCharacter&)> onBack);
    void MaoHuoHua();
    void CrashRide(const TriggerContextPtr& context);
    void WheelSwap(int32_t n, std::function<void()> onFinish, bool muddy);
    void OnCarDoorOpen();
    void JumpInCarLevel1(const TriggerContextPtr& context);
    void OutCarLevel1(const TriggerContextPtr& context);
};
