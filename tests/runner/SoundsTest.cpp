// The runner's sounds by kind: for each, the step that starts it and the step that stops or fades it, with what
// the scene plays after each step (every playing source, by clip and volume).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "content/runner/GateContent.h"
#include "content/runner/PropContent.h"
#include "content/runner/TrackContent.h"
#include "content/runner/TrackParts.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

class SoundKinds;
using Step = void (SoundKinds::*)();

// A step of a row, the seconds run after it, what plays then, and the lines the step logs.
struct Stage {
    Step step;  // null: only the time runs on
    float seconds;
    const char* heard;
    std::vector<std::string> logged = {};
};

struct SoundRow {
    const char* kind;
    std::vector<Stage> stages;
};

GameObject* Node(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(at);
    return go;
}

// A stopped looping source on go with a clip of that name.
AudioSource* LoopSource(GameObject* go, const std::string& clip) {
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake(false);
    s->loop(true);
    s->clip(AudioClip::Create(clip, 5));
    return s;
}

class SoundKinds : public TrackTest, public ::testing::WithParamInterface<SoundRow> {
public:
    // Every source in the scene that plays now, as "clip@volume", in name order. The sound player plays a one-shot
    // on a source of its pool for the clip's length, so it shows here as a loop does.
    static std::string Heard() {
        std::vector<std::string> heard;
        for (GameObject* r : World::roots()) {
            for (AudioSource* s : r->GetComponentsInChildren<AudioSource>(true)) {
                if (!s->isPlaying()) continue;
                char volume[16];
                std::snprintf(volume, sizeof volume, "%g", static_cast<double>(s->volume()));
                heard.push_back((s->clip() ? s->clip()->name : s->gameObject()->name) + "@" + volume);
            }
        }
        std::sort(heard.begin(), heard.end());
        std::string out;
        for (const std::string& h : heard) out += (out.empty() ? "" : ", ") + h;
        return out;
    }

    // ---- levels, started ----
    void ClothesRace() {
        LoadLevel(5, LevelType::matchClother_normal);
        Frames(1);
        StartPlay();
    }
    // The level's ambient object of two sources, which the start screen's loader collected.
    void ClothesRaceWithAmbience() {
        GameObject* ambience = Node(nullptr, "ambience");
        LoopSource(ambience, "wind");
        LoopSource(ambience, "waves");
        mainUI->otherLevelAudioSource.emplace_back(ambience);
        ClothesRace();
    }
    // A bomb rolling on the player's line, rumbling and hissing until it goes off. Its sources wait for the
    // runner's start like any ambient object's.
    void ClothesRaceWithRollingBomb() {
        LoadLevel(5, LevelType::matchClother_normal, false, [](GameObject* layout) {
            content::track::AddBomb(At(layout, "GameTools/GameTools_1/playerLine/2"), 0, true, true);
        });
        bomb = At(level, "GameTools/GameTools_1/playerLine/2/boom_1__error");
        Frames(1);
        StartPlay();
    }
    // Dynamite on the player's line, its fuse hissing until it goes off.
    void ClothesRaceWithDynamite() {
        LoadLevel(5, LevelType::matchClother_normal, false, [](GameObject* layout) {
            content::track::AddDynamite(At(layout, "GameTools/GameTools_1/playerLine/2"));
        });
        dynamite = At(level, "GameTools/GameTools_1/playerLine/2/zhaYao_1_error");
        Frames(1);
        StartPlay();
    }
    void ClothesRaceWithMudMan() {
        LoadLevel(5, LevelType::matchClother_normal, false, [](GameObject* layout) {
            content::track::AddMudManSlot(At(layout, "GameTools/GameTools_1/playerLine/2"));
        });
        Frames(1);
        StartPlay();
    }
    void ClothesRaceWithTails() {
        ClothesRace();
        player->OtherDownBodys->SetActive(true);
        MyTool::ShowObjTargetChildObj(player->OtherDownBodys.get(), "tail_1");
        player->bodyState = CharacterBodyState::WeiBa;
    }
    // The swimming loop as the player's runner would hold it, stopped.
    void ClothesRaceWithSwimming() {
        ClothesRace();
        AudioSource* swim = root->audioManager->PlaySound(AudioClip::Create("swim", 10), true, 1, 1);
        swim->Stop();
        player->youYongAudioSource = swim;
    }
    void ClothesRaceWithSwingingHammer() {
        ClothesRace();
        content::props::AddSwingingHammer(Row("playerLine", 3), 0);
    }
    // The money level: she rides the barrel.
    void BarrelLevel() {
        LoadLevel(18, LevelType::danRenJianQianMode);
        Frames(1);
        StartPlay();
    }
    void BirdLevel() {
        LoadLevel(14, LevelType::danRenZuoQiMode);
        Frames(1);
        StartPlay();
    }
    void HorseLevel() {
        LoadLevel(107, LevelType::danRenZuoQiMode);
        Frames(1);
        StartPlay();
    }
    // The girl seated in the start car: the small car, in level 2 the motorbike; level 50 has a car wash.
    void CarLevel() { StartCarLevel(22); }
    void MotorbikeLevel() { StartCarLevel(2); }
    void CarWashLevelWithMusic() {
        PlayMusic();
        StartCarLevel(50);
    }
    void CarLevelWithMusic() {
        PlayMusic();
        CarLevel();
    }
    void MotorbikeLevelWithMusic() {
        PlayMusic();
        MotorbikeLevel();
    }
    void SoundOff() { root->saveManager->IsOpenSound(false); }

    // ---- steps ----
    // She rides a mount of the mount table, by its number there.
    template <int N>
    void Ride() {
        static constexpr const char* kMounts[] = {"lu", "chongWuZuoQi_1_huiLu", "chongWuZuoQi_2_konLong",
                                                  "chongWuZuoQi_3_lang", "chongWuZuoQi_4_niu", "chongWuZuoQi_5_ma",
                                                  "chongWuZuoQi_6_luoTuo", "Bird"};
        GameObject* mount = Node(player->zaiJuModePar.get(), std::string(kMounts[N]) + (N == 0 ? "" : "(Clone)"));
        Node(mount, "body");
        player->zuoQiMode = mount;
    }
    // The mount's call, as the hatching or the bird level starts it; the reward deer has its own.
    void Call() { player->NiaoJiao(); }
    void DeerCall() { player->LuJiao(); }
    void Hold() {
        input->PointerDown(Vector2(500, 500)).Wait();
        Frames(2);
    }
    void Release() {
        input->PointerUp().Wait();
        Frames(2);
    }
    // Gates met while she runs: a dress that covers her shoes, the tails.
    void LongDressGate() { Touch(player, Gate("door_right_downClothing_33_1")); }
    void TailGate() { Touch(player, Gate("door_right_tail_1_1")); }
    void Dive() { Touch(player, content::track::AddWaterJump(Row("playerLine", 2), true, Vector3(0, -2, 6))); }
    void JumpOut() { Touch(player, content::track::AddWaterJump(Row("playerLine", 4), false, Vector3(0, 0, 5))); }
    // The podium keeps its collider on; this contact came by hand, so none comes again on the way up.
    void Podium() {
        GameObject* trigger = Platform("endJump_leiTai_trigger");
        Touch(player, trigger);
        trigger->GetComponent<Collider>()->enabled(false);
    }
    void MountFinish() { Touch(player, Platform("endJump_leiTai_trigger_3")); }
    void BarrelFinish() { Touch(player, Platform("endJump_leiTai_trigger_2")); }
    void Landing() {
        Touch(player, content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)}));
    }
    void Dynamite() { Touch(player, dynamite); }
    void Obstacle() { Touch(player, content::track::AddPiece(Row("playerLine", 2), "zhangAiWus_chiLun_1_notCloseCollider")); }
    // The shield blocks an obstacle and blinks.
    void ShieldedObstacle() {
        GiveShield(player);
        Obstacle();
    }
    void CleanUp() { player->ClearClothes(); }
    void Coin() { Touch(player, content::track::AddCoin(Row("playerLine", 2))); }
    void CoinSwitch() { Touch(player, content::track::AddCoinSwitch(Row("playerLine", 2), 0.5f)); }
    // The video gifts: collection boxes, the outfit's shine.
    void GiftBoxes() { Touch(player, content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3")); }
    void OutfitShine() { Touch(player, content::track::AddPiece(Row("playerLine", 3), "vedioGameTool_1_1")); }
    void Slide() { Touch(player, content::track::AddPiece(Row("playerLine", 2), "luBiao_xiaHuaXiangQian")); }
    // The video rescue: she runs to the little girl, frees her and flies onto the special road.
    void Rescue() { Touch(player, content::track::AddRoadChange(level, Row("playerLine", 4))); }
    void MudManChases() {
        Touch(player, At(level, "GameTools/GameTools_1/playerLine/2/niBaRenSlot/niBaRen/niBaRen_checkPlayer"));
    }
    void Bomb() {
        if (!bomb) bomb = content::track::AddBomb(Row("playerLine", 2), 0, LevelKind() != LevelType::carLevel);
        Touch(player, bomb);
    }
    // The car's last hit point goes on a stone.
    void Crash() {
        player->zaiJuHP = 1;
        StrikeStone();
    }
    void LeaveLevel() {
        DestroyLevel();
        Frames(1);
    }
    void ToMotorbike() { ChangeRide("car", 2); }
    void ToSportsCar() { ChangeRide("car", 6); }
    void ToPlane() { ChangeRide("feiXingQi", 1); }
    void ToUfo() { ChangeRide("ufo", 1); }
    void ToBoat() { ChangeRide("xiaoChuang", 1); }
    void ToSpeedboat() { ChangeRide("kuaiTing", 1); }
    void BackToCar() {
        player->ResumeCar();
        Frames(1);
    }
    // The car level's finish: the car follows the last road (3 s), a plane or a UFO drops the girl off.
    void CarEnd() {
        GameObject* endTai = Node(level, "endTai_car", Ahead(20));
        content::trackpieces::AddCarPlatformParts(endTai);
        mainUI->endLeiTai_1 = endTai;
        GameObject* paths = Node(endTai, "paths");
        for (int i = 0; i < 3; ++i)
            Node(paths, "point_" + std::to_string(i + 1), Vector3(0, 0, 8.0f * static_cast<float>(i)));
        GameObject* platform = Node(endTai, "platform");
        Node(platform, "winStatePoint", Vector3(0, 1, 30));
        Node(platform, "camLastStatePoint", Vector3(0, 3, 20));
        Touch(player, content::track::AddFinishTrigger(platform, "carEndTrigger"));
    }
    // The loudspeaker is fitted at the end of its show-off flight.
    void FitSpeaker() {
        player->AddCarShiPin(11);
        auto playing = [this] {
            AudioSource* speaker = player->shiPin_11_yinXiangAudioSource.get();
            return speaker && speaker->isPlaying();
        };
        for (int i = 0; i < 120 && !playing(); ++i) Frames(1);
    }
    // Runs until the loudspeaker's fade-out has stopped it, which takes 1 s.
    void SpeakerFadedOut() {
        AudioSource* speaker = player->shiPin_11_yinXiangAudioSource.get();
        int frames = 0;
        for (; frames < 120 && speaker && speaker->isPlaying(); ++frames) Frames(1);
        EXPECT_NEAR(frames / 60.0f, 1, 0.05f);
    }
    void CarWash() { Touch(player, At(CarPiece("QiCheCaCuTrigger"), "QiCheCaCuTrigger")); }
    // The car stunts: the small hop, the jump onto the rainbow road.
    void Hop() { player->OnCarHopContact(Contact(player, CarPiece("carLevel_xiangQianXiaoTiao_Left"))); }
    void RainbowJump() { player->OnJumpToCaiHongContact(Contact(player, CarPiece("carLevel_jumpToCaiHong_1"))); }
    // The car-wash screen is done; the camera comes back in 0.8 s and hands the car back.
    void CarWashed() {
        player->CaQiCheFinish();
        int frames = 0;
        for (; frames < 120 && !player->canControl; ++frames) Frames(1);
        EXPECT_NEAR(frames / 60.0f, 0.8f, 0.05f);
    }
    // The saw strikes a stone; its sound is longer than the second the strike lets it run.
    void SawStrike() {
        Weapon(16)->GetComponent<AudioSource>()->clip(AudioClip::Create("sawing", 3));
        StrikeStone();
    }
    // The flame thrower and the man-eating flower strike a stone.
    void FlameStrike() {
        Weapon(12);
        StrikeStone();
    }
    void FlowerStrike() {
        Weapon(18);
        StrikeStone();
    }

    GameObject* bomb = nullptr;
    GameObject* dynamite = nullptr;
    // The video offers' steps go on at once.
    runnertest::AdsOff ads;

private:
    LevelType LevelKind() const { return gameUI->levelType; }
    GameObject* Gate(const std::string& name) { return content::runner::AddGate(Row("playerLine", 3), name); }
    void StartCarLevel(int32_t localLevelNum) {
        Application::ResetToDefaults();
        // The car wash hands the car to its screen and its wiping tool.
        KO_QiCheCaCuUI* wash = runnertest::Screen<KO_QiCheCaCuUI>("qiCheCaCuUI");
        GameObject* tool = Node(wash->gameObject(), "erasedMaterialMapTool");
        wash->erasedMaterialMapTool = tool->AddComponent<ErasedMaterialMapTool>();
        root->qiCheCaCuUI = wash;
        LoadLevel(localLevelNum, LevelType::carLevel);
        StartPlay();
        Seconds(1.2f);
    }
    void PlayMusic() {
        AudioSource* music = Node(nullptr, "gameBgm")->AddComponent<AudioSource>();
        music->playOnAwake(false);
        music->loop(true);
        root->audioManager->gameBgmAudioSource = music;
        root->audioManager->PlayGameBgm();
    }
    // A place on the track that far ahead of the girl.
    Vector3 Ahead(float distance) const {
        return Vector3(0, 0, player->playerSum->transform()->position().z + distance);
    }
    void ChangeRide(const char* kind, int32_t id) {
        player->CarLevel_ChangeZaiJu(kind, id);
        Frames(1);
    }
    // The car's ornament n, fitted.
    GameObject* Weapon(int n) {
        GameObject* w = At(player->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(n));
        w->SetActive(true);
        return w;
    }
    void StrikeStone() { player->OnCarObstacleContact(Contact(player, CarPiece("shiTou_notCloseCollider"))); }
    GameObject* CarPiece(const std::string& name) {
        GameObject* tpl = content::trackpieces::BuildCarPiece(name);
        GameObject* piece = Instantiate(tpl, level->transform());
        piece->name = tpl->name;
        DestroyImmediate(tpl);
        piece->transform()->localPosition(Vector3(0, 0, -100));
        return piece;
    }
    // A finish platform 20 ahead of the girl with its points, and its trigger.
    GameObject* Platform(const std::string& trigger) {
        GameObject* platform = Node(level, "endLeiTai", Ahead(20));
        Node(platform, "playerPoint", Vector3(-0.5f, 1, 2));
        Node(platform, "aiPoint", Vector3(0.8f, 1, 2));
        Node(platform, "winStatePoint", Vector3(0, 1, 4));
        Node(platform, "camLastStatePoint", Vector3(0, 3, -4));
        return content::track::AddFinishTrigger(platform, trigger);
    }
};

// What a stage expects, as a pattern: a "*" in a clip name stands for any part of it (the gates' cheers are
// drawn at random).
std::regex Expected(const std::string& heard) {
    std::string pattern;
    for (char c : heard) {
        if (c == '*')
            pattern += "[^,@]*";
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == ',' || c == '@')
            pattern += c;
        else
            pattern += std::string("\\") + c;
    }
    return std::regex(pattern);
}

TEST_P(SoundKinds, EachStepStartsStopsOrFadesItsSound) {
    int n = 0;
    LogCapture log;
    for (const Stage& stage : GetParam().stages) {
        log.Clear();
        if (stage.step) (this->*stage.step)();
        Seconds(stage.seconds);
        const std::string heard = Heard();
        EXPECT_TRUE(std::regex_match(heard, Expected(stage.heard)))
            << GetParam().kind << ", stage " << n << ": heard \"" << heard << "\", expected \"" << stage.heard
            << "\"";
        for (const std::string& line : stage.logged)
            EXPECT_TRUE(log.Contains(line)) << GetParam().kind << ", stage " << n << ": " << line;
        ++n;
    }
}

using S = SoundKinds;

INSTANTIATE_TEST_SUITE_P(
    Table, SoundKinds,
    ::testing::Values(
        // Made stopped at the start, played while she runs, stopped when she stands and at the podium.
        SoundRow{"Footsteps",
                 {{&S::ClothesRace, 0, ""}, {&S::Hold, 0, "jiaobu@1"}, {&S::Release, 0, ""}, {&S::Hold, 0, "jiaobu@1"},
                  {&S::Podium, 0, ""}, {nullptr, 1, ""}}},
        // A dress over her shoes silences her steps at once and for as long as she wears it.
        SoundRow{"FootstepsUnderALongDress",
                 {{&S::ClothesRace, 0, ""}, {&S::Hold, 0, "jiaobu@1"}, {&S::LongDressGate, 0, "selectRight_*@1"},
                  {nullptr, 1.05f, ""}}},
        // The tails gate stops the footsteps and starts the tail steps, which run on with her.
        SoundRow{"FootstepsToTailSteps",
                 {{&S::ClothesRace, 0, ""}, {&S::Hold, 0, "jiaobu@1"},
                  {&S::TailGate, 0, "meiRenYuZouLuClip@1, selectRight_*@1"},
                  {nullptr, 1.05f, "meiRenYuZouLuClip@1"}}},
        // The tail steps run and stand with her; the dive stops them for the water (the splash 1 s later);
        // back on land they run again.
        SoundRow{"TailSteps",
                 {{&S::ClothesRaceWithTails, 0, ""}, {&S::Hold, 0, "meiRenYuZouLuClip@1"}, {&S::Release, 0, ""},
                  {&S::Hold, 0, "meiRenYuZouLuClip@1"}, {&S::Dive, 0, ""}, {nullptr, 1.05f, "waterJump@1"},
                  {nullptr, 1.3f, ""}, {&S::JumpOut, 1.2f, "meiRenYuZouLuClip@1"}}},
        // The run to the video rescue's little girl sounds her tail steps, not her footsteps.
        SoundRow{"TailStepsToTheRescue",
                 {{&S::ClothesRaceWithTails, 0, ""}, {&S::Hold, 0, "meiRenYuZouLuClip@1"}, {&S::Release, 0, ""},
                  {&S::Rescue, 0, "meiRenYuZouLuClip@1"}}},
        // The swimming loop starts with the "Swimming" state 2.27 s after the dive and fades out in 0.5 s on
        // the jump out.
        SoundRow{"Swimming",
                 {{&S::ClothesRaceWithSwimming, 0, ""}, {&S::Dive, 2.2f, ""}, {nullptr, 0.1f, "swim@1"},
                  {&S::JumpOut, 0, "swim@1"}, {nullptr, 0.55f, "swim@0"}}},
        // The bird level flaps from the start (the first call 1 s later); the mount finish stops the wings when
        // the ride to the place ends, 1.5 s after the contact; a landing stops them at once.
        SoundRow{"WingsToTheMountFinish",
                 {{&S::BirdLevel, 0, "chibang@1"}, {nullptr, 1.05f, "chibang@1, niaoJiaoClip@1"},
                  {&S::MountFinish, 1.4f, "chibang@1"}, {nullptr, 0.15f, ""}}},
        SoundRow{"WingsToTheLanding", {{&S::BirdLevel, 0, "chibang@1"}, {&S::Landing, 0, ""}}},
        // The mount's steps are made on the first run frame, paused when she stands, stopped at the finish.
        SoundRow{"MountSteps",
                 {{&S::HorseLevel, 0, ""}, {&S::Hold, 0, "maTiSheng@1"}, {&S::Release, 0, ""},
                  {&S::Hold, 0, "maTiSheng@1"}, {&S::MountFinish, 1.4f, "maTiSheng@1"}, {nullptr, 0.15f, ""}}},
        // Each mount's own steps, and its own call at its own volume; none for the bird.
        SoundRow{"RewardDeerSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<0>, 0, ""}, {&S::Hold, 0, "maTiSheng@1"},
                                     {&S::Release, 0, ""}, {&S::DeerCall, 0, "luJiaoClip@1"}}},
        SoundRow{"DeerSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<1>, 0, ""}, {&S::Hold, 0, "maTiSheng@1"},
                               {&S::Release, 0, ""}, {&S::Call, 0, "luJiaoClip@1"}}},
        SoundRow{"DinosaurSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<2>, 0, ""},
                                   {&S::Hold, 0, "kongLongJiaoBuShengClip@1"}, {&S::Release, 0, ""},
                                   {&S::Call, 0, "kongLongJiaoShengClip@0.45"}}},
        SoundRow{"WolfSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<3>, 0, ""}, {&S::Hold, 0, "langJiaoBuClip@1"},
                               {&S::Release, 0, ""}, {&S::Call, 0, "langJiaoClip@0.6"}}},
        SoundRow{"CowSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<4>, 0, ""}, {&S::Hold, 0, "maTiSheng@1"},
                              {&S::Release, 0, ""}, {&S::Call, 0, "niuJiaoClip@1"}}},
        SoundRow{"HorseSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<5>, 0, ""}, {&S::Hold, 0, "maTiSheng@1"},
                                {&S::Release, 0, ""}, {&S::Call, 0, "maJiaoClip@0.6"}}},
        SoundRow{"CamelSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<6>, 0, ""}, {&S::Hold, 0, "maTiSheng@1"},
                                {&S::Release, 0, ""}, {&S::Call, 0, "luoTuoJiaoClip@0.6"}}},
        SoundRow{"BirdSteps", {{&S::ClothesRace, 0, ""}, {&S::Ride<7>, 0, ""}, {&S::Hold, 0, ""}}},
        // The car's engine plays from the start (the log tells the other rides' engine has nothing to play for
        // a car); a new car changes its clip, the bomb silences it.
        SoundRow{"CarEngine",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4",
                   {"播放其他类型载具的发动机声音", "zuoQiType: car", "停止播放其他类型载具的发动机声音"}},
                  {&S::ToMotorbike, 0, "faDongJi_moTuoChe@0.4"},
                  {&S::Bomb, 0, "baoZhaClip@0.5"}}},
        // The other rides' engines take over from the car's (the log names the ride's kind), which comes back
        // with the car, or with a new car from a car gate met in the air.
        SoundRow{"PlaneEngine",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::ToPlane, 0, "feiXingQiClip@1", {"播放其他类型载具的发动机声音", "zuoQiType: feiXingQi"}},
                  {&S::BackToCar, 0, "faDongJi_qiChe@0.4", {"停止播放其他类型载具的发动机声音"}}}},
        // A boat straight after the plane plays its own engine on the same source.
        SoundRow{"PlaneEngineToABoat",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToPlane, 0, "feiXingQiClip@1"},
                  {&S::ToBoat, 0, "xiaoChuangClip@1"}}},
        // A bomb met on the plane silences its engine too.
        SoundRow{"BombOnAPlane",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToPlane, 0, "feiXingQiClip@1"},
                  {&S::Bomb, 0, "baoZhaClip@0.5"}}},
        SoundRow{"PlaneEngineToANewCar",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToPlane, 0, "feiXingQiClip@1"},
                  {&S::ToSportsCar, 0, "faDongJi_qiChe@0.4"}}},
        SoundRow{"UfoEngine",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToUfo, 0, "ufoClip@1", {"zuoQiType: ufo"}},
                  {&S::BackToCar, 0, "faDongJi_qiChe@0.4"}}},
        SoundRow{"BoatEngine",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::ToBoat, 0, "xiaoChuangClip@1", {"zuoQiType: xiaoChuang"}},
                  {&S::BackToCar, 0, "faDongJi_qiChe@0.4"}}},
        SoundRow{"SpeedboatEngine",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::ToSpeedboat, 0, "kuaiTingClip@1", {"zuoQiType: kuaiTing"}},
                  {&S::BackToCar, 0, "faDongJi_qiChe@0.4"}}},
        // At the finish the plane drops her off, rises for 1.5 s and goes silent when it is gone.
        SoundRow{"PlaneEngineToTheFinish",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToPlane, 0, "feiXingQiClip@1"},
                  {&S::CarEnd, 2.5f, "feiXingQiClip@1"}, {nullptr, 0.2f, ""}}},
        // The UFO drops her off, rises for 2 s and goes silent when it is gone.
        SoundRow{"UfoEngineToTheFinish",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::ToUfo, 0, "ufoClip@1"},
                  {&S::CarEnd, 3.4f, "ufoClip@1"}, {nullptr, 0.2f, ""}}},
        // At the car's finish the engine stops as the car halts (3 s); her steps sound on the walk onto the stage,
        // after the door (1 s) and the step out to it (0.5 s), and stop when she arrives 1.4 s later.
        SoundRow{"FootstepsToTheCarFinish",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::CarEnd, 3.1f, "", {"停止播放其他类型载具的发动机声音"}}, {nullptr, 1.45f, "jiaobu@1"},
                  {nullptr, 1.4f, ""}}},
        // The loudspeaker takes over from the music (fitting it bumps the car) and turns the engine down in 1 s;
        // at the finish it fades out in 1 s, the music comes back and the engine fades back up in 1 s more.
        SoundRow{"Loudspeaker",
                 {{&S::CarLevelWithMusic, 0, "bgm@0.1, faDongJi_qiChe@0.4"},
                  {&S::FitSpeaker, 0, "bgm@0.1, danceMusic_1@0.1, faDongJi_qiChe@0.4, pengClip@1"},
                  {nullptr, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::CarEnd, 0, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::SpeakerFadedOut, 0, "bgm@0.1, faDongJi_qiChe@0.07"},
                  {nullptr, 1.05f, "bgm@0.1, faDongJi_qiChe@0.4"}}},
        // A plane fades the loudspeaker out and the music comes back; back in the car the loudspeaker plays again.
        SoundRow{"LoudspeakerToAPlaneAndBack",
                 {{&S::CarLevelWithMusic, 0, "bgm@0.1, faDongJi_qiChe@0.4"},
                  {&S::FitSpeaker, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::ToPlane, 1.05f, "bgm@0.1, feiXingQiClip@1"},
                  {&S::BackToCar, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"}}},
        SoundRow{"LoudspeakerOnTheMotorbike",
                 {{&S::MotorbikeLevelWithMusic, 0, "bgm@0.1, faDongJi_moTuoChe@0.1"},
                  {&S::FitSpeaker, 1.05f, "danceMusic_1@0.1, faDongJi_moTuoChe@0.02"},
                  {&S::CarEnd, 0, "danceMusic_1@0.1, faDongJi_moTuoChe@0.02"},
                  {&S::SpeakerFadedOut, 0, "bgm@0.1, faDongJi_moTuoChe@0.02"},
                  {nullptr, 1.05f, "bgm@0.1, faDongJi_moTuoChe@0.1"}}},
        // The bomb fades the loudspeaker out as the finish does; the music comes back, the engine stays off.
        SoundRow{"BombWithTheLoudspeaker",
                 {{&S::CarLevelWithMusic, 0, "bgm@0.1, faDongJi_qiChe@0.4"},
                  {&S::FitSpeaker, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::Bomb, 0, "baoZhaClip@0.5, danceMusic_1@0.1"}, {nullptr, 1.05f, "baoZhaClip@0.5, bgm@0.1"}}},
        // The car wash winds the engine down for 1 s and stops it, and fades the loudspeaker out; the washed car
        // drives on with both.
        SoundRow{"CarWash",
                 {{&S::CarWashLevelWithMusic, 0, "bgm@0.1, faDongJi_qiChe@0.4"},
                  {&S::FitSpeaker, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::CarWash, 0, "danceMusic_1@0.1, faDongJi_qiChe@0.07"}, {nullptr, 1.05f, "bgm@0.1"},
                  {nullptr, 1.3f, "bgm@0.1"}, {&S::CarWashed, 0, "bgm@0.1, danceMusic_1@0.1, faDongJi_qiChe@0.4"},
                  {nullptr, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"}}},
        // The level's ambient object plays its first source at the start and its second 0.5 s later; the
        // finish stops both.
        SoundRow{"Ambience",
                 {{&S::ClothesRaceWithAmbience, 0.45f, "wind@1"}, {nullptr, 0.1f, "waves@1, wind@1"},
                  {&S::Podium, 0, ""}}},
        SoundRow{"AmbienceGoesWithTheLevel",
                 {{&S::ClothesRaceWithAmbience, 0.6f, "waves@1, wind@1"}, {&S::LeaveLevel, 0, ""}}},
        // The swinging hammer sounds at each bottom of its swing: 0.86 s from its top, then every 1.71 s.
        SoundRow{"SwingingHammer",
                 {{&S::ClothesRaceWithSwingingHammer, 0.8f, ""}, {nullptr, 0.1f, "chuiZiClip@1"}, {nullptr, 0.5f, ""},
                  {nullptr, 1.2f, "chuiZiClip@1"}}},
        // The saw sounds for one second of its strike, over the explosion at half volume.
        SoundRow{"Saw",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::SawStrike, 0.9f, "baoZhaClip@0.5, faDongJi_qiChe@0.4, sawing@1"},
                  {nullptr, 0.15f, "baoZhaClip@0.5, faDongJi_qiChe@0.4"}}},
        // A rolling bomb's sounds join the level's ambience; going off it silences them and the footsteps.
        SoundRow{"Bomb",
                 {{&S::ClothesRaceWithRollingBomb, 0, "zhaDanGunDongClip@0.6"},
                  {&S::Hold, 0.55f, "jiaobu@1, zhaDanGunDongClip@0.6, zhaDanYinXianClip@0.6"},
                  {&S::Bomb, 0, "baoZhaClip@0.5"}, {nullptr, 1.55f, ""}}},
        // Dynamite going off silences its fuse; she runs on.
        SoundRow{"Dynamite",
                 {{&S::ClothesRaceWithDynamite, 0, "zhaDanYinXianClip@0.6"},
                  {&S::Hold, 0, "jiaobu@1, zhaDanYinXianClip@0.6"}, {&S::Dynamite, 0, "baoZhaClip@0.5, jiaobu@1"}}},
        // The mud man blows up 6 s after he starts the chase.
        SoundRow{"MudMan",
                 {{&S::ClothesRaceWithMudMan, 0, ""}, {&S::MudManChases, 5.95f, ""}, {nullptr, 0.1f, "nibaBaoZha@1"}}},
        // The flame thrower roars at the strike; the flower bites 0.5 s after it.
        SoundRow{"FlameThrower",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::FlameStrike, 0, "faDongJi_qiChe@0.4, penHuoClip@1"},
                  {nullptr, 0.85f, "faDongJi_qiChe@0.4"}}},
        SoundRow{"ManEatingFlower",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::FlowerStrike, 0.45f, "faDongJi_qiChe@0.4"},
                  {nullptr, 0.1f, "faDongJi_qiChe@0.4, shiRenHuaYaoClip@1"}}},
        // The car's last hit point: the explosion silences the engine.
        SoundRow{"CarCrash",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"},
                  {&S::Crash, 0, "baoZhaClip@0.5", {"停止播放其他类型载具的发动机声音"}}}},
        SoundRow{"CarHop", {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::Hop, 0, "faDongJi_qiChe@0.4, tanTiaoClip@1"}}},
        SoundRow{"RainbowJump",
                 {{&S::CarLevel, 0, "faDongJi_qiChe@0.4"}, {&S::RainbowJump, 0, "bianShengClip@1, faDongJi_qiChe@0.4"}}},
        // A crash with the loudspeaker fitted fades it out in 1 s and gives the music back.
        SoundRow{"LoudspeakerToTheCrash",
                 {{&S::CarLevelWithMusic, 0, "bgm@0.1, faDongJi_qiChe@0.4"},
                  {&S::FitSpeaker, 1.05f, "danceMusic_1@0.1, faDongJi_qiChe@0.07"},
                  {&S::Crash, 0, "baoZhaClip@0.5, danceMusic_1@0.1"},
                  {&S::SpeakerFadedOut, 0, "baoZhaClip@0.5, bgm@0.1"}}},
        // The track's one-shots, each heard once at its step.
        SoundRow{"ShieldBlink",
                 {{&S::ClothesRace, 0, ""}, {&S::ShieldedObstacle, 0, "huDunClip@1"}, {nullptr, 0.55f, ""}}},
        // Obstacles count half a second after the one before, the first half a second into the game clock.
        SoundRow{"ObstacleInAClothesRace", {{&S::ClothesRace, 0.55f, ""}, {&S::Obstacle, 0, "cuowu@1"}}},
        SoundRow{"ObstacleOnTheBarrel", {{&S::BarrelLevel, 0.55f, ""}, {&S::Obstacle, 0, "cuowu@1"}}},
        SoundRow{"CleanUp", {{&S::ClothesRace, 0, ""}, {&S::CleanUp, 0, "MaoluPaoPapClip@1"}, {nullptr, 1.05f, ""}}},
        SoundRow{"Coin", {{&S::ClothesRace, 0, ""}, {&S::Coin, 0, "jinbi@1"}}},
        SoundRow{"CoinSwitch",
                 {{&S::ClothesRace, 0, ""}, {&S::CoinSwitch, 0, "touchJianQianKaiGuanClip@1"}, {nullptr, 0.55f, ""}}},
        SoundRow{"VideoGifts",
                 {{&S::ClothesRace, 0, ""}, {&S::GiftBoxes, 0, "touchMenClip@1"}, {nullptr, 0.85f, ""},
                  {&S::OutfitShine, 0, "touchMenClip@1"}}},
        SoundRow{"Slide", {{&S::ClothesRace, 0, ""}, {&S::Slide, 0, "huaChanClip@1"}, {nullptr, 0.95f, ""}}},
        // A stunt stops her footsteps as it takes over.
        SoundRow{"FootstepsIntoAStunt",
                 {{&S::ClothesRace, 0, ""}, {&S::Hold, 0, "jiaobu@1"}, {&S::Slide, 0, "huaChanClip@1"}}},
        // The barrel's coins ring when it is held up over the point.
        SoundRow{"BarrelFinish", {{&S::BarrelLevel, 0, ""}, {&S::BarrelFinish, 3.4f, ""}, {nullptr, 0.2f, "jinbi@1"}}},
        // The rescue: her steps on the run to the little girl, the change into wings, the wings' loop on the
        // special road.
        SoundRow{"Rescue",
                 {{&S::ClothesRace, 0, ""}, {&S::Rescue, 0, "jiaobu@1"}, {nullptr, 0.45f, ""},
                  {nullptr, 2.5f, "bianShengClip@1"}, {nullptr, 1.3f, "bianShengClip@1, chibang@1"},
                  {nullptr, 1.3f, "chibang@1"}}},
        // With the sound switch off none of these steps plays anything.
        SoundRow{"SoundOffOnFoot",
                 {{&S::SoundOff, 0, ""}, {&S::ClothesRaceWithAmbience, 0.6f, ""}, {&S::Hold, 0, ""},
                  {&S::Podium, 0, ""}}},
        SoundRow{"SoundOffOnMounts", {{&S::SoundOff, 0, ""}, {&S::BirdLevel, 1.1f, ""}, {&S::Hold, 0, ""}}},
        SoundRow{"SoundOffInTheCar",
                 {{&S::SoundOff, 0, ""}, {&S::CarLevelWithMusic, 0, ""}, {&S::ToPlane, 0, ""},
                  {&S::BackToCar, 0, ""}, {&S::ToBoat, 0, ""}}},
        // The ornaments' and the hazards' own sources wait for the runner, which plays them only with the sound on.
        SoundRow{"SoundOffWithOrnamentsAndHazards",
                 {{&S::SoundOff, 0, ""}, {&S::CarLevelWithMusic, 0, ""}, {&S::FitSpeaker, 0, ""},
                  {&S::SawStrike, 0.9f, ""}}},
        SoundRow{"SoundOffWithARollingBomb", {{&S::SoundOff, 0, ""}, {&S::ClothesRaceWithRollingBomb, 0, ""}}},
        SoundRow{"SoundOffWithDynamite", {{&S::SoundOff, 0, ""}, {&S::ClothesRaceWithDynamite, 0.6f, ""}}}),
    [](const ::testing::TestParamInfo<SoundRow>& info) { return std::string(info.param.kind); });

}  // namespace
