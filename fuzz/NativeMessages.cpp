// The messages the native Android layer sends the game, as an Android SDK with a rewarded video pending receives
// them. The input is a run of messages, each a byte that picks the method (the rewarded video's report, the two
// ad events, a method no one has) and whether a new video is asked for first, then its text up to a zero byte.
// Each message is delivered on its frame: a video's report answers the request that is pending, exactly once,
// granting it or failing it; any other message answers none; no request is ever answered twice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/ScriptedNativeLayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"
#include "sdk/Register.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

const char* const kMethods[] = {"rewardVideoAdCallBack", "KyxEventAd", "KyxEventAdWithObj", "noSuchMethod"};

// How often each request was granted and failed.
struct Answers {
    int granted = 0;
    int failed = 0;
};

void StartSdk() {
    World::Reset();
    VellUtils::ResetStatics();
    NativeBridge::Reset();
    PlayerPrefs::UseMemory();
    Application::ResetToDefaults();
    Application::platform(RuntimePlatform::Android);
    auto layer = std::make_shared<ScriptedNativeLayer>();
    layer->SetResult("getLocalConfig", "{}");
    NativeBridge::SetLayer(layer);
    VellUtils::ApplySettings(VellSettings{.configText = R"({"other":{"dorn_app_id":"fuzz"},"test":{}})"});
    GameObject* par = GameObject::Create("VellUtilsPar");
    GameObject* child = GameObject::Create("VellUtils");
    child->transform()->SetParent(par->transform(), false);
    child->SetActive(false);
    child->AddComponent<VellUtils>();
    VellUtils::LaunchAdCompent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::Silence();
    RegisterSdkTypes();
    NativeBridge::EnsureHooked();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartSdk();
    FUZZ_CHECK(VellUtils::checkCommonIsInit());
    std::vector<std::unique_ptr<Answers>> requests;
    Answers* pending = nullptr;
    auto ask = [&] {
        requests.push_back(std::make_unique<Answers>());
        Answers* answers = requests.back().get();
        VellUtils::adManager->showReardVideoAd(
            RewardVideoCallBack([answers] { ++answers->granted; }, [answers](const std::string&) { ++answers->failed; }),
            true);
        pending = answers;
    };
    ask();
    size_t pos = 0;
    while (pos < size) {
        const uint8_t pick = data[pos++];
        size_t end = pos;
        while (end < size && data[end] != 0) ++end;
        const std::string text(reinterpret_cast<const char*>(data) + pos, end - pos);
        pos = end + 1;
        if (pick & 0x10) ask();
        const std::string method = kMethods[pick % 4];
        std::vector<int> before;
        for (const auto& r : requests) before.push_back(r->granted + r->failed);
        NativeBridge::PostMessage("VellUtils", method, text, 1 + (pick >> 5) % 3);
        for (int frame = 0; frame < 4 && NativeBridge::pendingMessages() > 0; ++frame) World::Step(0.02f);
        FUZZ_CHECK(NativeBridge::pendingMessages() == 0);
        for (size_t i = 0; i < requests.size(); ++i) {
            const Answers& r = *requests[i];
            FUZZ_CHECK(r.granted + r.failed <= 1);
            const bool answeredNow = r.granted + r.failed != before[i];
            FUZZ_CHECK(!answeredNow || (method == kMethods[0] && requests[i].get() == pending));
        }
        if (method == kMethods[0] && pending) {
            FUZZ_CHECK(pending->granted + pending->failed == 1);
            pending = nullptr;
        }
    }
    World::Reset();
    VellUtils::ResetStatics();
    NativeBridge::Reset();
    return 0;
}
