// The saved state as outside input. The game boots once; each input is a set of stored entries, loaded into a
// fresh in-memory store, then read by every accessor and by the places that use them, a few frames each: the
// start screen's activation (the level of the stored counter), the result screen's grant of a won or lost level
// and its fixed coins, and the home's set-up on a freshly loaded house (furniture, aquarium, garage, animals)
// with two of its payment rings charged.
//
// An input is lines. A line's first byte picks the key ('A' the first of kKeys, 'B' the next, any byte modulo
// their number), its second the entry's type ('i' an integer, the rest read as a decimal wrapped to 32 bits; 'f'
// a float; anything else a text, the rest of the line), e.g. "Ai2147483647" or "Js0_0_0". A line starting with
// '+' makes the level a win.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"
#include "game/Boot.h"
#include "home/HomeCharacter.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace {

const char* const kKeys[] = {
    "KO_CurrLevel", "KO_CurrMoney", "KO_CurrKey", "KO_CurrDance", "KO_OwnDancesStr", "KO_IsOpenSound",
    "KO_GetCars", "KO_GetCarsColors", "KO_CarSaveShiPins_3", "KO_FurnituresCostMoneys", "hasGet_wuGui",
    "hasGet_xiaoNiao", "hasGet_xueRen", "hasGet_chongWuZuoQi_1_huiLu", "hasGet_chongWuZuoQi_2_konLong",
    "color_chongWuZuoQi_1_huiLu", "color_chongWuZuoQi_2_konLong", "ShouJiPinNum", "ShouJiPinJinDu",
    "hasTipHouseTip", "HasCostShaYu", "HasUpdateShaYu", "HasUpdateFurnitures", "HasWatchLevel_1_Guide",
    "HasWatchLevel_1_Guide2", "KO_CarSaveShiPins_2", "levelComplateCount", "st_key_privacy_panel",
};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// A frame after each step: what the screens start at once runs, and the deferred destruction of what they replaced.
constexpr int kFrames = 1;
// The layout the start screen has standing, and the inputs since it was loaded.
int32_t loadedLayout = 0;
int sinceReload = 0;
constexpr int kReloadEvery = 16;

void Frames(int n) { World::RunFrames(n, 0.02f); }

// Loads the input's entries into a fresh store; answers whether the level is won.
bool Load(std::string_view input) {
    PlayerPrefs::UseMemory();
    bool win = false;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (line.empty()) continue;
        if (line[0] == '+') {
            win = true;
            continue;
        }
        const std::string key = kKeys[static_cast<unsigned char>(line[0] - 'A') % kKeyCount];
        const char type = line.size() > 1 ? line[1] : 's';
        const std::string value(line.size() > 2 ? line.substr(2) : std::string_view());
        if (type == 'i')
            PlayerPrefs::SetInt(key, static_cast<int32_t>(static_cast<uint32_t>(std::strtoull(value.c_str(), nullptr, 10))));
        else if (type == 'f')
            PlayerPrefs::SetFloat(key, std::strtof(value.c_str(), nullptr));
        else
            PlayerPrefs::SetString(key, value);
    }
    return win;
}

// Every accessor; the failures the saved state specifies (an index outside a list, a strict item that is no
// number) are its answers, not faults.
void ReadEveryAccessor(const KO_SavaManager& s) {
    (void)s.CuurrLevel(), (void)s.CurrMoney(), (void)s.CurrKey(), (void)s.CurrDance(), (void)s.OwnDancesList();
    (void)s.IsOpenSound(), (void)s.IsOpenVirvate(), (void)s.FurnituresCostMoneys(), (void)s.ShouJiPinNum();
    (void)s.ShouJiPinJinDu(), (void)s.HasCostShaYu(), (void)s.HasUpdateShaYu(), (void)s.HasUpdateFurnitures();
    for (int32_t car = 0; car <= 12; ++car) {
        try {
            (void)s.getCarColor(car);
        } catch (const std::out_of_range&) {
        }
        try {
            (void)s.GetCarSavaShiPins(car);
        } catch (const FormatError&) {
        }
    }
    try {
        (void)s.cheKuCars();
        (void)s.isRemainCarPos();
    } catch (const std::out_of_range&) {
    }
}

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The ring's own trigger: a collider named "checkCollider" two levels below the ring's root.
Collider* CheckCollider(GameObject* ring) {
    if (!ring) return nullptr;
    for (Transform* part : ring->transform()->children())
        for (Transform* t : part->children())
            if (t->gameObject()->name == "checkCollider")
                if (auto* c = t->gameObject()->GetComponent<Collider>()) return c;
    return nullptr;
}

// The girl stands in the shark ring and in one piece's ring (picked by the input's size) past their first
// second, for two charges each, and steps out.
void StandInRings(KO_HomeUI& home, GameObject* homeScene, size_t pick) {
    HomeCharacter* girl = homeScene ? homeScene->GetComponentInChildren<HomeCharacter>(true) : nullptr;
    if (!girl || !home.furnitures) return;
    Transform* pieces = home.furnitures->transform();
    GameObject* piece = pieces->childCount() > 0 ? pieces->GetChild(static_cast<int>(pick % pieces->childCount()))->gameObject()
                                                 : nullptr;
    for (GameObject* ring : {home.otherfurniture_shaYu_birth_9_5000.get(), piece}) {
        Collider* trigger = CheckCollider(ring);
        if (!trigger || !ring->activeInHierarchy()) continue;
        home.OnQuanEnter(*girl, trigger);
        girl->inCostQuanTime = 2;
        home.OnQuanStay(*girl, trigger);
        home.OnQuanStay(*girl, trigger);
        home.OnQuanExit(*girl, trigger);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::SetUp();
    PlayerPrefs::UseMemory();
    FUZZ_CHECK(BootMain({}));
    // The loading bar's action binds the screens and the start screen loads its level.
    Frames(60);
    FUZZ_CHECK(ProjectStart::Instance && ProjectStart::Instance->mainUI && ProjectStart::Instance->homeUI);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool win = Load(std::string_view(reinterpret_cast<const char*>(data), size));
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root->saveManager.get();
    KO_MainUI* main = root->mainUI.get();
    KO_HomeUI* home = root->homeUI.get();
    ReadEveryAccessor(*save);

    // The start screen loads and dresses the level of the stored counter. Loading a layout costs three times the
    // rest of an input, and which layout it is is all the load takes from the saved state; so another layout is
    // loaded at most once in kReloadEvery inputs, and the others keep the level standing and run the activation's
    // readers of the saved state again.
    const int32_t layout = leveltables::LayoutForCounter(save->CuurrLevel(), MyGameManager::maxLevel);
    ++sinceReload;
    if (!main->levelObj || (layout != loadedLayout && sinceReload >= kReloadEvery)) {
        if (main->levelObj) DestroyImmediate(main->levelObj.get());
        Show(main->gameObject(), false);
        Show(main->gameObject(), true);
        loadedLayout = layout;
        sinceReload = 0;
        Frames(kFrames);
    } else {
        main->SetUI();
        main->ShowLevelIcon();
        main->CheckShowBtnHelp();
        main->CheckAutoEnterXiaoWu();
    }

    // The level ends: the result screen grants what a win grants and pays its fixed coins.
    if (KO_ResultUI* result = root->levelResultUI.get()) {
        if (root->matchUI) root->matchUI->playerSumScore = win ? 90 : 40;
        result->isWin = win;
        Show(result->gameObject(), true);
        result->Btn_noThanks();
        Frames(kFrames);
        Show(result->gameObject(), false);
    }

    // The home on a house loaded anew, as the first visit after a scene load sets it up; the level stays where it
    // stands (the home does not look at it), and the house goes with the input.
    home->hasLoadRes = false;
    home->hasInit = false;
    Show(home->gameObject(), true);
    Frames(kFrames);
    StandInRings(*home, root->homeScene.get(), size);
    if (home->house) DestroyImmediate(home->house.get());
    Show(home->gameObject(), false);
    Show(root->homeScene.get(), false);

    // What the screens left pending (the coin burst that would continue the result, the home's delays) ends
    // with the input, as the scene reload that leaves the home ends it; so do the curtain and the sounds, whose
    // pooled sources are free again.
    tw::KillAll();
    if (root->loadingUI_game) Show(root->loadingUI_game->gameObject(), false);
    if (KO_AudioManager* audio = root->audioManager.get())
        for (const Ref<AudioSource>& source : audio->soundAudioSources)
            if (source) {
                source->Stop();
                source->clip(nullptr);
            }
    return 0;
}
