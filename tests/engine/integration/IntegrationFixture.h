#pragma once
// The whole engine brought up by InitEngine, with a local HTTP server over a folder for the network tests.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"

namespace integration {

using namespace engine;
namespace fs = std::filesystem;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitEngine();
        World::Reset();
        tw::Clear();
        Input::Reset();
        Screen::SetSize(1080, 2400);
    }
    void TearDown() override {
        Input::Reset();
        tw::Clear();
        World::Reset();
        Screen::SetSize(1080, 2400);
    }
    // Frames until the condition holds, within five seconds of real time (the network runs on its own clock).
    static bool StepUntil(const std::function<bool()>& done) {
        using namespace std::chrono_literals;
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            World::Step(0.02f);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

// A server on 127.0.0.1 with handlers added by the test and `folder` mounted at /res/.
class ServedTest : public EngineTest {
protected:
    httplib::Server server;
    std::thread thread;
    std::string base;  // http://127.0.0.1:port
    fs::path folder;
    void SetUp() override {
        EngineTest::SetUp();
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("runway-integration-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder / "served");
        ASSERT_TRUE(server.set_mount_point("/res/", (folder / "served").string()));
    }
    void Listen() {
        using namespace std::chrono_literals;
        int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
        base = "http://127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        // Connections first, so the server does not wait out their keep-alive.
        Http::Shutdown();
        server.stop();
        if (thread.joinable()) thread.join();
        AssetBundle::UnloadAllAssetBundles(false);
        Resources::ClearCache();
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static void WriteFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

}  // namespace integration
