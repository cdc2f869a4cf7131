/*
 * Exercises both directions of NativeBridge without a real native side: calls that go out by class
 * and method name, and text messages that come back to a named game object. The fixture gives each
 * test a reset world and bridge plus a new ScriptedNativeLayer, which supplies scripted answers or
 * failures and records the calls made to it. Outgoing calls are answered at once, while a posted
 * message waits until World::Step reaches the frame it is due in. Message tests therefore post,
 * step the world, and then look at what a Receiver has gathered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Register.h"
#include "engine/platform/ScriptedNativeLayer.h"

using namespace engine;

namespace {

const std::string kClass = "aa.b.c.a";

// Shared order log for all receivers. It stays null unless a test points it at a local vector, so
// receivers check it before writing.
std::vector<std::string>* journal = nullptr;

// Target component for messages. Texts are kept per receiver in got, while the order of messages
// and updates goes to the shared journal, tagged with id.
struct Receiver : Behaviour {
    RW_COMPONENT(Receiver, Behaviour)
    std::string id = "r";
    std::vector<std::string> got;
    void rewardVideoAdCallBack(const std::string& text) {
        got.push_back(text);
        if (journal) journal->push_back(id + ".message");
    }
    void Update() override {
        if (journal) journal->push_back(id + ".Update");
    }
};

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        NativeBridge::Reset();
        Application::ResetToDefaults();
        RegisterPlatformTypes();
        // A message names its method as text, so the member function has to be registered under
        // that same text before a delivery can find it.
        MethodRegistry::Add<Receiver>("rewardVideoAdCallBack", &Receiver::rewardVideoAdCallBack);
        Application::platform(RuntimePlatform::Android);
        // The fixture keeps its own reference so that a test can script and inspect the layer
        // after the bridge has it. A new layer per test means recorded calls start from none.
        layer = std::make_shared<ScriptedNativeLayer>();
        NativeBridge::SetLayer(layer);
    }
    void TearDown() override {
        // The vector behind this pointer is a local of the test body and is already gone here, so
        // the pointer is cleared before the world is torn down.
        journal = nullptr;
        NativeBridge::Reset();
        Application::ResetToDefaults();
        World::Reset();
    }
    Receiver* MakeReceiver(const std::string& name, const std::string& id = "r") {
        auto* r = GameObject::Create(name)->AddComponent<Receiver>();
        r->id = id;
        return r;
    }
    std::shared_ptr<ScriptedNativeLayer> layer;
};

// ---- calls ----

TEST_F(NativeBridgeTest, CallsAreRecordedWithTypedArguments) {
    // One step brings the frame number to 1, the value each recorded call is checked against
    // below.
    World::Step(0.02f);
    EXPECT_TRUE(NativeBridge::CallStatic(kClass, "eventLevel", {3, "complete", "game"}));
    NativeBridge::CallStatic(kClass, "showVideoV2", {true});
    NativeBridge::CallStatic(kClass, "eventWithNameAndIntValue", {"coins", 2.5f});
    // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647, so it needs the Long kind. The
    // expected row passes a plain int64_t instead, which shows that both spellings give equal
    // arguments.
    NativeBridge::CallStatic("android.os.Vibrator", "vibrate", {NativeArg::Long(int64_t{5'000'000'000})});
    NativeBridge::CallStaticString(kClass, "getLocalConfig");

    const auto& calls = layer->calls();
    // Stops the test on a mismatch, because the loop below indexes calls by row number and would
    // run past the end of a shorter list.
    ASSERT_EQ(calls.size(), 5u);
    struct Row {
        std::string className, method;
        NativeArgs args;
        // Kinds are listed apart from args so that the check on argument types does not depend on
        // how NativeArgs compares values.
        std::vector<NativeArg::Kind> kinds;
        bool wantsText;
    };
    const std::vector<Row> rows = {
        {kClass, "eventLevel", {3, "complete", "game"},
         {NativeArg::Kind::Int, NativeArg::Kind::Text, NativeArg::Kind::Text}, false},
        {kClass, "showVideoV2", {true}, {NativeArg::Kind::Bool}, false},
        {kClass, "eventWithNameAndIntValue", {"coins", 2.5f}, {NativeArg::Kind::Text, NativeArg::Kind::Float}, false},
        {"android.os.Vibrator", "vibrate", {int64_t{5'000'000'000}}, {NativeArg::Kind::Long}, false},
        {kClass, "getLocalConfig", {}, {}, true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].method);
        EXPECT_EQ(calls[i].className, rows[i].className);
        EXPECT_EQ(calls[i].method, rows[i].method);
        EXPECT_EQ(calls[i].args, rows[i].args);
        ASSERT_EQ(calls[i].args.size(), rows[i].kinds.size());
        for (size_t a = 0; a < rows[i].kinds.size(); ++a) EXPECT_EQ(calls[i].args[a].kind(), rows[i].kinds[a]);
        EXPECT_EQ(calls[i].wantsText, rows[i].wantsText);
        EXPECT_EQ(calls[i].frame, 1);
    }
    EXPECT_EQ(calls[0].args[0].asInt(), 3);
    EXPECT_EQ(calls[2].args[1].asFloat(), 2.5f);
    EXPECT_EQ(calls[3].args[0].asLong(), int64_t{5'000'000'000});
    EXPECT_EQ(calls[0].args[0].asText("not text"), "not text");  // a wrong-kind read answers the fallback
    EXPECT_EQ(calls[2].args[1].ToString(), "float 2.5");
    EXPECT_EQ(layer->CallCount("showVideoV2"), 1);
}

TEST_F(NativeBridgeTest, ScriptedAnswers) {
    layer->SetResult("getLocalConfig", std::string(R"({"app_id":"x"})"));
    // An empty answer must stay distinct from no answer: this method gives "", while the
    // unscripted one gives nullopt.
    layer->SetResult("empty", std::string());
    // at(0) throws when there is no argument, so echo has to be called with at least one.
    layer->SetHandler("echo", [](const NativeCall& c) { return std::optional<std::string>(c.args.at(0).asText()); });
    struct Row {
        const char* method;
        NativeArgs args;
        std::optional<std::string> answer;
    };
    const std::vector<Row> rows = {
        {"getLocalConfig", {}, R"({"app_id":"x"})"},
        {"empty", {}, ""},
        {"echo", {"hello"}, "hello"},
        {"unscripted", {}, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(NativeBridge::CallStaticString(kClass, r.method, r.args), r.answer);
        EXPECT_EQ(NativeClass(kClass).CallStaticString(r.method, r.args), r.answer);
    }
    // A void call discards the answer but still runs the method.
    EXPECT_TRUE(NativeBridge::CallStatic(kClass, "echo", {"x"}));
    // The echo row calls it twice, once through the bridge and once through a class handle, and
    // the void call makes 3.
    EXPECT_EQ(layer->CallCount("echo"), 3);
}

TEST_F(NativeBridgeTest, FailuresAreCaughtByTheGuardedCallsAndReachTheOthers) {
    layer->SetThrow("showBanner", "native side exploded");
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // deduce void.
    layer->SetHandler("hideBanner", [](const NativeCall&) -> std::optional<std::string> {
        throw std::runtime_error("handler raised");
    });
    // Once classes are listed, a name outside the list counts as not found. kClass must be in it,
    // or the first two rows would fail for the wrong reason.
    layer->SetClasses({kClass});

    struct Row {
        const char* className;
        const char* method;
        const char* message;
    };
    const Row rows[] = {
        {kClass.c_str(), "showBanner", "native side exploded"},
        {kClass.c_str(), "hideBanner", "handler raised"},
        {"no.such.Class", "anything", "native class not found: no.such.Class"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.method);
        // Created inside the loop so that each row counts only its own log lines.
        LogCapture log;
        EXPECT_FALSE(NativeBridge::CallStatic(r.className, r.method, {"{}"}));
        EXPECT_EQ(NativeBridge::CallStaticString(r.className, r.method), std::nullopt);
        // One error from each of the two guarded calls above. The throwing call comes after this
        // count.
        EXPECT_EQ(log.Count(LogType::Error), 2);
        EXPECT_TRUE(log.Contains(r.message));
        EXPECT_TRUE(log.Contains(std::string(r.className) + "." + r.method));
        // Accepts any exception type, since one row starts from a plain std::runtime_error. The
        // NativeError type is checked separately below.
        EXPECT_ANY_THROW(NativeBridge::CallStaticOrThrow(r.className, r.method));
    }
    // A failing call was still made, and recorded.
    EXPECT_EQ(layer->CallCount("showBanner"), 3);
    // A missing class is reported when the handle is made, before any method is called on it.
    EXPECT_THROW(NativeClass("no.such.Class"), NativeError);
    EXPECT_THROW(NativeClass(kClass).CallStatic("showBanner"), NativeError);
    // Removing the scripted failure lets the same call succeed.
    layer->ClearMethod("showBanner");
    EXPECT_NO_THROW(NativeClass(kClass).CallStatic("showBanner"));
}

TEST_F(NativeBridgeTest, WithoutANativeLayerCallsAnswerNothingAndAreLoggedOncePerMethod) {
    NativeBridge::SetLayer(nullptr);
    Application::platform(RuntimePlatform::LinuxPlayer);
    LogCapture log;
    EXPECT_FALSE(NativeBridge::CallStatic(kClass, "showInterstitial"));
    EXPECT_FALSE(NativeBridge::CallStatic(kClass, "showInterstitial"));
    EXPECT_EQ(NativeBridge::CallStaticString(kClass, "getLocalConfig"), std::nullopt);
    EXPECT_EQ(NativeBridge::CallStaticString(kClass, "getLocalConfig"), std::nullopt);
    // Four calls over two methods leave two ordinary log lines, because the repeat of each method
    // is silent.
    EXPECT_EQ(log.Count(LogType::Log), 2);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_TRUE(log.Contains("showInterstitial"));
    EXPECT_TRUE(log.Contains("getLocalConfig"));
    // A class handle cannot be made where there is no native side.
    EXPECT_THROW(NativeClass{kClass}, NativeError);
    EXPECT_THROW(NativeBridge::CallStaticStringOrThrow(kClass, "getLocalConfig"), NativeError);
}

TEST_F(NativeBridgeTest, CallsReachTheInstalledLayerWhateverThePlatform) {
    Application::platform(RuntimePlatform::WindowsEditor);
    layer->SetResult("getLocalConfig", std::string("{}"));
    EXPECT_EQ(NativeBridge::CallStaticString(kClass, "getLocalConfig"), "{}");
    EXPECT_EQ(layer->CallCount("getLocalConfig"), 1);
}

// ---- messages ----

TEST_F(NativeBridgeTest, MessagesArriveAtTheInputPhaseOfTheFrameTheyAreDueIn) {
    struct Row {
        int afterFrames;
        int deliveredOnStep;
    };
    // The earliest delivery is the next step, so delays of 0 and -5 behave like 1, while 3 waits
    // for the third step.
    const Row rows[] = {{1, 1}, {0, 1}, {-5, 1}, {3, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.afterFrames);
        World::Reset();
        auto* receiver = MakeReceiver("VellUtils");
        World::Step(0.02f);  // Start has run
        layer->PostMessage("VellUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":""})", r.afterFrames);
        EXPECT_TRUE(receiver->got.empty());  // never inside the call
        int step = 0;
        // The limit of 10 steps turns a message that never arrives into a failed check instead of
        // an endless loop.
        while (receiver->got.empty() && step < 10) {
            World::Step(0.02f);
            ++step;
        }
        EXPECT_EQ(step, r.deliveredOnStep);
        EXPECT_EQ(receiver->got, (std::vector<std::string>{R"({"code":1,"msg":""})"}));
        EXPECT_EQ(NativeBridge::pendingMessages(), 0u);
    }
}

TEST_F(NativeBridgeTest, MessageComesBeforeUpdateOfItsFrameAndInPostOrder) {
    std::vector<std::string> log;
    journal = &log;
    auto* receiver = MakeReceiver("VellUtils");
    World::Step(0.02f);
    // Drops what the warm-up frame recorded, so the expected list covers a single frame.
    log.clear();
    NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", "first");
    NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", "second");
    World::Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.message", "r.message", "r.Update"}));
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(NativeBridgeTest, AScriptedCallCanAnswerLaterWithAMessage) {
    auto* receiver = MakeReceiver("VellUtils");
    // Captures the fixture pointer rather than a copy of the shared pointer, so the layer does not
    // end up holding a reference to itself through its own handler.
    layer->SetHandler("showVideoV2", [this](const NativeCall& call) {
        // Posted before any step with a delay of 2, so the first step delivers nothing and the
        // second delivers "waited".
        layer->PostMessage("VellUtils", "rewardVideoAdCallBack", call.args.at(0).asBool() ? "waited" : "now", 2);
        return std::optional<std::string>();
    });
    NativeBridge::CallStatic(kClass, "showVideoV2", {true});
    World::Step(0.02f);
    EXPECT_TRUE(receiver->got.empty());
    World::Step(0.02f);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"waited"}));
}

TEST_F(NativeBridgeTest, MessageGoesToTheActiveObjectNotAnInactiveNamesake) {
    // A freshly loaded copy keeps its "VellUtils" inactive; the kept one is active.
    GameObject* fresh = GameObject::Create("VellUtilsPar");
    // The inactive namesake is created first, so a lookup that took the first match by name alone
    // could pick it.
    auto* inactive = MakeReceiver("VellUtils", "inactive");
    inactive->transform()->SetParent(fresh->transform(), false);
    inactive->gameObject()->SetActive(false);
    GameObject* kept = GameObject::Create("VellUtilsPar_Instance");
    auto* active = MakeReceiver("VellUtils", "active");
    active->transform()->SetParent(kept->transform(), false);

    NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", "hello");
    World::Step(0.02f);
    EXPECT_TRUE(inactive->got.empty());
    EXPECT_EQ(active->got, (std::vector<std::string>{"hello"}));
}

TEST_F(NativeBridgeTest, MissingObjectOrMethodIsAWarningAndPlayGoesOn) {
    auto* receiver = MakeReceiver("VellUtils");
    struct Row {
        const char* object;
        const char* method;
        const char* warning;
    };
    const Row rows[] = {
        {"Nobody", "rewardVideoAdCallBack", "no active object"},
        {"VellUtils", "KyxEventAd", "no such method"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.object);
        LogCapture log;
        NativeBridge::PostMessage(r.object, r.method, "{}");
        // A good message queued behind the bad one shows that a failed delivery does not hold up
        // the rest of the queue.
        NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", "after");
        World::Step(0.02f);
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains(r.warning));
        EXPECT_TRUE(log.Contains(r.object));
        EXPECT_TRUE(log.Contains(r.method));
    }
    // One receiver serves both rows, so it ends with one "after" from each.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"after", "after"}));
}

TEST_F(NativeBridgeTest, MessagesPostedFromAnotherThreadArriveOnTheMainThread) {
    auto* receiver = MakeReceiver("VellUtils");
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", std::to_string(i));
    });
    // Joining first guarantees that all 50 messages are queued before the step; otherwise the
    // number delivered would depend on thread timing.
    worker.join();
    EXPECT_TRUE(receiver->got.empty());
    World::Step(0.02f);
    ASSERT_EQ(receiver->got.size(), 50u);
    EXPECT_EQ(receiver->got.front(), "0");
    EXPECT_EQ(receiver->got.back(), "49");
}

TEST_F(NativeBridgeTest, ResetDropsQueuedMessages) {
    auto* receiver = MakeReceiver("VellUtils");
    NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", "stale", 2);
    NativeBridge::Reset();
    // Three frames run past the due frame of 2, so silence means the message was dropped and not
    // merely still waiting.
    World::RunFrames(3, 0.02f);
    EXPECT_TRUE(receiver->got.empty());
}

}  // namespace
