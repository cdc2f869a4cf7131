// The downloads a manifest drives, against a bundle server that refuses every connection (a local port bound and
// never listened on). The input is read as a bundle; the bundle manager then starts as the game does (the manifest
// "win64", taken from the input when that is what it holds, then "scene_root" and "prefab_bundle" in the manifest's
// order) and asks for every bundle the game loads later. Each request answers once and within a bounded time,
// nothing downloaded is stored (a slot holds at most the input's own bundle), and no transfer is left behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/MyGameManager.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"

using namespace engine;

namespace {

const char* const kLaterBundles[] = {"scene_root", "prefab_bundle", "house_bundle", "levels_bundle_1",
                                     "levels_bundle_2", "levels_bundle_3", "levels_bundle_4", "win64"};

// A port on 127.0.0.1 that refuses connections: bound for the whole process, never listened on.
int ClosedPort() {
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        FUZZ_CHECK(fd >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FUZZ_CHECK(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        socklen_t length = sizeof addr;
        FUZZ_CHECK(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0);
        return static_cast<int>(ntohs(addr.sin_port));
    }();
    return port;
}

// Frames until the request has answered; a refused connection takes a few. Checks it answered once, in time.
void WaitFor(const int& answers) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answers == 0 && std::chrono::steady_clock::now() < deadline) World::Step(0.02f);
    FUZZ_CHECK(answers == 1);
    World::Step(0.02f);
    FUZZ_CHECK(answers == 1);
}

bool HeldOnlyIfGiven(AssetBundle* given) {
    for (const char* name : kLaterBundles) {
        AssetBundle* held = AssestBundleManager::GetTargetBundle(name);
        if (held && held != given) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::SetUp();
    InitEngine();
    MyGameManager::bundleServerAddress = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // Refused at once: the limits only bound a request that would otherwise wait.
    Http::SetConnectTimeoutSeconds(2);
    Http::SetTimeoutSeconds(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World::Reset();
    Application::ResetToDefaults();
    AssestBundleManager::ResetStatics();
    AssetBundle* given = AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size), "", "fuzz");
    auto* manager = GameObject::Create("abManager")->AddComponent<AssestBundleManager>();
    int answers = 0;
    manager->Init([&answers] { ++answers; });
    WaitFor(answers);
    FUZZ_CHECK(HeldOnlyIfGiven(given));
    for (const char* name : kLaterBundles) {
        answers = 0;
        manager->LoadOtherBundle(name, [&answers] { ++answers; });
        WaitFor(answers);
    }
    FUZZ_CHECK(HeldOnlyIfGiven(given));
    FUZZ_CHECK(AssetBundle::PendingDownloads() == 0);
    FUZZ_CHECK(Http::PendingCount() == 0);
    World::Reset();
    AssestBundleManager::ResetStatics();
    AssetBundle::UnloadAllAssetBundles(true);
    return 0;
}
