// The analytics transport against a real local server that records each form post.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/platform/Platform.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/LocalServer.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// Compared with the document's whole key list, so the order matters too. The Linux player used
// here gets no channel, app_version or kyx_app_id after these, unlike the editor and the
// quick-game channels.
const std::vector<std::string> kCommon = {"app_id", "sdk_version", "app_type", "country", "uuid", "uid", "is_aes"};

// Gives a test its own local server and settings that point the SDK at it. The launch is left to
// the test, which can first set replies, timeouts or another configuration.
class TransportTest : public sdktest::SdkTest {
protected:
    // The server must exist before Configure runs, because the settings take their address from
    // it.
    void SetUp() override {
        SdkTest::SetUp();
        server = std::make_unique<sdktest::LocalServer>();
        UsePlatform(RuntimePlatform::LinuxPlayer);
        Configure("{}");
    }
    void TearDown() override {
        // The timeout is global to Http, and some tests shorten it to 0.3 seconds, so the default
        // is put back for whichever test runs next.
        Http::SetTimeoutSeconds(Http::kDefaultTimeoutSeconds);
        SdkTest::TearDown();
        // Requests still open would keep the server's workers waiting for them.
        Http::Shutdown();
        server.reset();
    }
    // Replaces the settings as a whole, so a test may call it again with its own section before
    // launching. The app id given here is the one the login document must carry.
    void Configure(const std::string& section) {
        VellSettings s;
        s.configText = sdktest::ConfigText(section, "app-1");
        s.mainUrl = server->base();
        VellUtils::ApplySettings(s);
    }
    // Launches and waits for the login's answer.
    void LaunchAndLogin() {
        Launch();
        // commonIsInit also becomes true after a failed login, so passing here does not prove
        // success. A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }));
    }
    // Waits for at least this many posts; a test that needs an exact number checks the size
    // itself. A recorded post does not mean that the SDK has handled the answer yet.
    bool WaitForPosts(const std::string& path, size_t count) {
        return StepUntil([&] { return server->postsTo(path).size() >= count; });
    }
    // The one form field's document.
    static JsonValue Document(const sdktest::LocalServer::Post& post) {
        // These expectations do not stop the helper, so on a post without fields at(0) throws,
        // which googletest reports as a failure of the test.
        EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(post.fields.size(), 1u);
        EXPECT_EQ(post.fields.at(0).first, "data");
        // The field holds compact JSON: parsing and writing it again gives the same text.
        const JsonValue doc = JsonValue::Parse(post.fields.at(0).second);
        EXPECT_EQ(doc.ToJson(), post.fields.at(0).second);
        return doc;
    }
    // An event's own fields come before the common ones, so With({"level_id", "status", "time"})
    // yields those three followed by the seven of kCommon. The list is taken by value because it
    // is extended in place.
    static std::vector<std::string> With(std::vector<std::string> head) {
        head.insert(head.end(), kCommon.begin(), kCommon.end());
        return head;
    }

    // Released by hand in TearDown, after Http::Shutdown, rather than left to the destructor.
    std::unique_ptr<sdktest::LocalServer> server;
};

TEST_F(TransportTest, TheLoginPostsTheCommonFieldsAndStoresTheServersUid) {
    const std::string reply = R"({"code":0,"data":{"uid":777},"app_data":{"first_show_ad_time":60}})";
    server->Reply("as/login/v2", 200, reply);
    server->Reply("ae/glevel", 200, R"({"code":0})");
    VellUtils::directShowLog = true;
    LogCapture log;
    LaunchAndLogin();
    // The success line repeats the reply as received and ends with the uid that was read from it.
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 登录成功! >>result:" + reply + " #uid=777"));
    ASSERT_EQ(server->postsTo("as/login/v2").size(), 1u);
    const JsonValue login = Document(server->postsTo("as/login/v2")[0]);
    // The login carries the common fields and nothing else.
    EXPECT_EQ(login.Keys(), kCommon);
    EXPECT_EQ(login["app_id"].Text(), "app-1");
    EXPECT_EQ(login["sdk_version"].Text(), "1.1.2");
    // ToJson tells a number from a string: the text "3" would come out with quotes around it.
    EXPECT_EQ(login["app_type"].ToJson(), "3");
    EXPECT_EQ(login["country"].Text(), "CN");
    // No uid has been assigned yet, so the login sends -1; once the reply is stored, later
    // documents carry 777.
    EXPECT_EQ(login["uid"].ToJson(), "-1");
    EXPECT_EQ(login["is_aes"].ToJson(), "false");
    const std::string uuid = login["uuid"].Text();
    EXPECT_EQ(uuid.size(), 32u);
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), 777);
    // The reply's configuration is live: the grace is now 60 s.
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("first_show_ad_time", 0), 60);
    EXPECT_FALSE(VellUtils::adManager->checkShowAdTime());
    // The fixture's clock moves by exactly the grace, so this also fixes the boundary: 60 elapsed
    // seconds out of 60 are enough.
    AdvanceClock(60);
    EXPECT_TRUE(VellUtils::adManager->checkShowAdTime());
    // Later documents carry the server's uid and the same device id; neither secret reaches the log.
    VellGameAnalytics::GameStart(3);
    ASSERT_TRUE(WaitForPosts("ae/glevel", 1));
    const JsonValue level = Document(server->postsTo("ae/glevel")[0]);
    EXPECT_EQ(level["uid"].ToJson(), "777");
    EXPECT_EQ(level["uuid"].Text(), uuid);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(uuid), std::string::npos) << line.text;
}

// The code is 0, so the reply counts as a login, but its parts are judged separately. The array in
// app_data leaves the configured 5 seconds in force, and the uid "x", not being a number, is not
// stored.
TEST_F(TransportTest, AReplyConfigurationThatFailsValidationIsRefused) {
    Configure(R"({"first_show_ad_time":5})");
    server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":"x"},"app_data":[1,2]})");
    LogCapture log;
    LaunchAndLogin();
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("first_show_ad_time", 0), 5);
    EXPECT_TRUE(log.Contains("登录返回的app_data不是JSON对象，保留当前配置"));
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), -1);
}

TEST_F(TransportTest, ALoginThatFailsStillMakesTheSdkReady) {
    VellUtils::directShowLog = true;
    server->Reply("as/login/v2", 500, "down");
    LogCapture log;
    bool ran = false;
    Launch();
    // Registered after the launch but before the answer has been handled, so the event must run
    // once the failed login completes.
    VellUtils::registerServerInitEvent([&] { ran = true; });
    ASSERT_TRUE(StepUntil([&] { return ran; }));
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 登录失败!"));
    EXPECT_TRUE(log.Contains("测试模式拉取配置失败"));
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), -1);
    EXPECT_EQ(VellGameAnalytics::eventAdTimer, -1);  // no batches without a login
}

// The reply is well formed and has HTTP status 200, so only its code 3 keeps the uid 9 and the 60
// seconds from being taken over. The SDK still becomes ready, or LaunchAndLogin would fail.
TEST_F(TransportTest, ALoginReplyWithAnotherCodeChangesNothing) {
    server->Reply("as/login/v2", 200, R"({"code":3,"data":{"uid":9},"app_data":{"first_show_ad_time":60}})");
    VellUtils::directShowLog = true;
    LogCapture log;
    LaunchAndLogin();
    EXPECT_FALSE(log.Contains("登录成功"));
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), -1);
    // Asks for the key itself, since reading the value would return the default passed in and hide
    // the difference.
    EXPECT_FALSE(VellUtils::checkConfigHashKey("first_show_ad_time"));
}

TEST_F(TransportTest, ALoginThatNeverAnswersTimesOutAndTheSdkBecomesReady) {
    Http::SetTimeoutSeconds(0.3f);
    server->Hang("as/login/v2");
    Launch();
    EXPECT_FALSE(VellUtils::commonIsInit);
    // The 5 second limit leaves ample room over the 0.3 second timeout; the check just before it
    // shows that the SDK was not ready straight after the launch.
    EXPECT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }, 5.0));
}

TEST_F(TransportTest, LevelAndNamedEventDocuments) {
    server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":5}})");
    server->Reply("ae/glevel", 200, R"({"code":0})");
    server->Reply("ae/event", 200, R"({"code":0})");
    VellUtils::directShowLog = true;
    LogCapture log;
    LaunchAndLogin();
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 调用登录接口"));
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 获取设备信息完成！微信获取设备信息完成"));
    const int64_t made = now;
    VellGameAnalytics::GameStart(3);
    VellGameAnalytics::GameWin(4, false);
    VellGameAnalytics::GameFail(5, false);
    VellGameAnalytics::EventWithName("open");
    VellGameAnalytics::EventWithNameAndstringValue("pick", "hat_2");
    VellGameAnalytics::EventWithNameAndIntValue("coins", 2.5f);
    VellGameAnalytics::EventWithNameAndJsonValue("look", JsonValue::Parse(R"({"a":1,"b":"x"})"));
    ASSERT_TRUE(WaitForPosts("ae/glevel", 3));
    ASSERT_TRUE(WaitForPosts("ae/event", 4));
    // Each report is named as it is made, and each answer is logged.
    for (const char* line : {"GameStart #level=3", "GameWin #level=4", "GameFail #level=5", "上报自定义事件:open",
                             "上报带字符串参数自定义事件:#name=pick #value=hat_2",
                             "上报带数字参数自定义事件:#name=coins #value=2.5",
                             R"(上报带JSON对象参数自定义事件:#name=look #value={"a":1,"b":"x"})"})
        EXPECT_TRUE(log.Contains(std::string("[VellCommon]:") + line)) << line;
    // Counts whole lines, prefix included, so each answer has to be logged in exactly this form.
    const auto answers = [&](const std::string& text) { return log.CountExact("[VellCommon]:[DornAnalytics] --- " + text); };
    // The server has the posts before their answers are handled, so the log needs a wait of its
    // own: three level answers and four event answers.
    EXPECT_TRUE(StepUntil([&] {
        return answers(R"(上报关卡事件成功:{"code":0})") == 3 && answers(R"(上报自定义事件成功:{"code":0})") == 4;
    }));

    std::vector<JsonValue> levels;
    for (const auto& p : server->postsTo("ae/glevel")) levels.push_back(Document(p));
    // Separate requests may arrive in any order. After sorting by level, index i stands for level
    // i + 3 and status i + 1, so i = 2 is the GameFail of level 5 with status 3.
    std::sort(levels.begin(), levels.end(),
              [](const JsonValue& a, const JsonValue& b) { return a["level_id"].ToInt(0) < b["level_id"].ToInt(0); });
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].Keys(), With({"level_id", "status", "time"}));
        EXPECT_EQ(levels[i]["level_id"].ToInt(0), static_cast<int>(i) + 3);
        EXPECT_EQ(levels[i]["status"].ToInt(0), static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i]["time"].ToLong(0), made);  // the fake clock's time when the event was made
    }

    // Keyed by name because the arrival order is open. An event that never arrived would show up
    // as an empty document whose keys do not match.
    std::map<std::string, JsonValue> events;
    for (const auto& p : server->postsTo("ae/event")) {
        const JsonValue doc = Document(p);
        events[doc["event_key"].Text()] = doc;
    }
    EXPECT_EQ(events["open"].Keys(), With({"event_key", "event_type", "event_value_type"}));
    // The value type tells the server how to read event_value: 0 for none, in which case the key
    // is absent, 1 for a number, 2 for a string and 3 for JSON.
    EXPECT_EQ(events["open"]["event_type"].ToJson(), "2");
    EXPECT_EQ(events["open"]["event_value_type"].ToJson(), "0");
    EXPECT_EQ(events["pick"].Keys(), With({"event_key", "event_type", "event_value", "event_value_type"}));
    EXPECT_EQ(events["pick"]["event_value"].ToJson(), R"("hat_2")");
    EXPECT_EQ(events["pick"]["event_value_type"].ToJson(), "2");
    EXPECT_EQ(events["coins"]["event_value"].ToJson(), "2.5");
    EXPECT_EQ(events["coins"]["event_value_type"].ToJson(), "1");
    // A JSON value is sent as a string holding its text, hence the escaped quotes.
    EXPECT_EQ(events["look"]["event_value"].ToJson(), R"("{\"a\":1,\"b\":\"x\"}")");
    EXPECT_EQ(events["look"]["event_value_type"].ToJson(), "3");
    EXPECT_EQ(events["look"]["uid"].ToJson(), "5");
}

// Starts each test with a completed login, because the batch timer does not run without one. The
// reply for "ae/ad" is left to the test, since that answer decides what happens to the queue.
class BatchTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":1}})");
        LaunchAndLogin();
    }
    // The ids start at unit-0 again on each call, so Queue(3) followed by Queue(2) holds unit-0
    // twice.
    void Queue(int n) {
        for (int i = 0; i < n; ++i)
            VellGameAnalytics::EventAdWithObj(DornAdType::REWARD_VIDEO, DornAdStatus::REQUEST,
                                              AdEventParameter("unit-" + std::to_string(i)));
    }
    // The flag is set while a batch is in flight and cleared by an answer or a timeout. It is also
    // clear before a batch starts, so this is useful only after one has been started.
    bool WaitIdle() {
        return StepUntil([] { return !VellGameAnalytics::isProcessQueue; });
    }
};

TEST_F(BatchTest, TheTimerSendsTheQueueAsOneTextField) {
    server->Reply("ae/ad", 200, R"({"code":0})");
    VellUtils::directShowLog = true;
    LogCapture log;
    // Queued first and without a parameter object, so it becomes events[0] and has neither ad_id
    // nor ad_info; unit-0 is events[1].
    VellGameAnalytics::EventAd(DornAdType::BANNER, DornAdStatus::SHOW_SUCCESS);
    Queue(2);
    // 101 frames of 0.1 seconds make 10.1 seconds; the extra frame keeps rounding in the sum from
    // falling just short of 10.
    Frames(101, 0.1f);  // the 10-second batch timer
    ASSERT_TRUE(WaitForPosts("ae/ad", 1));
    ASSERT_TRUE(WaitIdle());
    const JsonValue doc = Document(server->postsTo("ae/ad")[0]);
    // Here the common fields come first and the payload last, the reverse of what With builds for
    // level and named events.
    EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"app_id", "sdk_version", "app_type", "country", "uuid", "uid",
                                                    "is_aes", "ad_data"}));
    // The batch is an array written into one string field, so its text has to be parsed a second
    // time.
    ASSERT_TRUE(doc["ad_data"].IsString());
    const JsonValue events = JsonValue::Parse(doc["ad_data"].Text());
    ASSERT_EQ(events.Count(), 3);
    EXPECT_EQ(events[0].Keys(), (std::vector<std::string>{"ad_type", "ad_status", "time"}));
    EXPECT_EQ(events[1].Keys(), (std::vector<std::string>{"ad_type", "ad_status", "ad_id", "ad_info", "time"}));
    EXPECT_EQ(events[1]["ad_info"].ToJson(), R"({"adId":"unit-0"})");
    EXPECT_TRUE(VellGameAnalytics::eventAdList.empty());
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 上报广告事件队列成功!"));
    EXPECT_FALSE(log.Contains("上报广告事件队列失败"));
}

// A successful answer may remove only the events that were in its batch. The queue holds 0, 1, 2,
// 0, 1 when the answer comes, and dropping the first three leaves the two that were added during
// the flight.
TEST_F(BatchTest, EventsQueuedWhileABatchIsInFlightStay) {
    server->Reply("ae/ad", 200, R"({"code":0})");
    Queue(3);
    VellGameAnalytics::processEventAdQueue();
    Queue(2);
    VellGameAnalytics::processEventAdQueue();  // one batch at a time
    ASSERT_TRUE(WaitIdle());
    // The second call found a batch in flight and returned without sending; its events were not
    // lost but wait for a later batch.
    EXPECT_EQ(server->postsTo("ae/ad").size(), 1u);
    ASSERT_EQ(VellGameAnalytics::eventAdList.size(), 2u);
    EXPECT_EQ(VellGameAnalytics::eventAdList[0].adEventParameter->adId, "unit-0");
}

// A reply with another code and a reply that is not JSON both count as failures and leave the
// queue whole. The first batch carries 3 events, the second those 3 and 2 new ones, and all 5
// remain afterwards.
TEST_F(BatchTest, AFailedBatchKeepsEveryEventForTheNext) {
    server->Reply("ae/ad", 200, R"({"code":1})");
    VellUtils::directShowLog = true;
    LogCapture log;
    Queue(3);
    VellGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VellGameAnalytics::eventAdList.size(), 3u);
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 上报广告事件队列失败！"));
    EXPECT_FALSE(log.Contains("上报广告事件队列成功"));
    Queue(2);
    // Changes the answer for the second batch only; the first has already been answered.
    server->Reply("ae/ad", 200, "not json");
    VellGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(server->postsTo("ae/ad").size(), 2u);
    EXPECT_EQ(JsonValue::Parse(Document(server->postsTo("ae/ad")[1])["ad_data"].Text()).Count(), 5);
    EXPECT_EQ(VellGameAnalytics::eventAdList.size(), 5u);
}

// The timeout must clear the in-flight flag as an answer does, or no later batch could start. The
// event stays queued through it and goes out with the second batch.
TEST_F(BatchTest, ABatchThatNeverAnswersFreesTheQueueForTheNext) {
    Http::SetTimeoutSeconds(0.3f);
    server->Hang("ae/ad");
    Queue(1);
    VellGameAnalytics::processEventAdQueue();
    EXPECT_TRUE(VellGameAnalytics::isProcessQueue);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VellGameAnalytics::eventAdList.size(), 1u);
    server->Reply("ae/ad", 200, R"({"code":0})");
    VellGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(VellGameAnalytics::eventAdList.empty());
}

// A GET names its address as it starts; a POST names it only when it fails. Both log the answer.
TEST_F(TransportTest, AGetNamesItsAddressBeforeItIsSent) {
    server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":1}})");
    server->Reply("page", 200, "hello");
    LaunchAndLogin();
    VellUtils::directShowLog = true;
    LogCapture log;
    std::string got;
    // The braces hold the success callback and then the failure callback; either may be left
    // empty.
    VellUtils::sendGetRequest(server->base() + "page", {[&](const std::string& text) { got = text; }, {}});
    // Checked before any waiting, so the address must be logged within the call itself.
    EXPECT_TRUE(log.Contains("GetRequest #url=" + server->base() + "page"));
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_TRUE(log.Contains("GetRequest success result:hello"));
    // Drops the GET's lines, so that the checks below see only what the POST logs.
    log.Clear();
    bool posted = false;
    const HttpForm form{{"data", "{}"}};
    VellUtils::sendPostRequest(server->base() + "page", form, {[&](const std::string&) { posted = true; }, {}});
    ASSERT_TRUE(StepUntil([&] { return posted; }));
    EXPECT_FALSE(log.Contains("PostRequest #url="));
    EXPECT_FALSE(log.Contains("GetRequest"));
    EXPECT_TRUE(log.Contains("PostRequest success result:hello"));

    // A failure names the address and the error handed to onFail, whichever kind of request it was.
    enum class Kind { Post, Get };
    // No reply is set for this path, so both kinds of request are expected to end in onFail.
    const std::string missing = server->base() + "missing";
    for (Kind kind : {Kind::Post, Kind::Get}) {
        SCOPED_TRACE(static_cast<int>(kind));
        log.Clear();
        std::string error;
        auto onFail = [&](const std::string& e) { error = e; };
        if (kind == Kind::Post)
            VellUtils::sendPostRequest(missing, form, {{}, onFail});
        else
            VellUtils::sendGetRequest(missing, {{}, onFail});
        // The error text doubles as the signal that the request is over, so an empty error would
        // count as no answer.
        ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
        const std::string name = kind == Kind::Post ? "PostRequest" : "GetRequest";
        EXPECT_TRUE(log.Contains(name + " #url=" + missing + " #erro:" + error)) << error;
    }
}

TEST_F(TransportTest, WithoutAServerAddressNothingIsPostedAndTheSdkIsReady) {
    // Replaces the settings from SetUp with ones that have no server address, while the local
    // server keeps running to show that nothing reaches it.
    VellSettings s;
    s.configText = sdktest::ConfigText("{}");
    VellUtils::ApplySettings(s);
    VellUtils::directShowLog = true;
    LogCapture log;
    Launch();
    // True straight after the launch, without stepping, because there is no answer to wait for.
    EXPECT_TRUE(VellUtils::commonIsInit);
    // A report still goes through connect, which fails it at once without a request.
    VellGameAnalytics::GameStart(2);
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 上报关卡事件失败:analytics server address is not set"));
    EXPECT_EQ(Http::PendingCount(), 0u);
    EXPECT_TRUE(server->posts().empty());
}

// Identifiers go only over TLS, or to this machine: a plain http server address to any other host, from the
// settings (the command line) or from the configuration resource, leaves analytics off exactly as no address does,
// with one warning naming it when it is first used; the settings keep the address as read.
TEST_F(TransportTest, PlainHttpToAnotherHostLeavesAnalyticsOffWithOneWarning) {
    // The server's base ends in a slash and this keeps it, so for port 8080 the text is "8080/"
    // and the addresses built from it are complete bases.
    const std::string port = server->base().substr(std::string("http://127.0.0.1:").size());
    // Names under .invalid are reserved and do not resolve, so no request could reach a real host.
    const std::string remote = "http://analytics.example.invalid/";
    const std::string plain = " is plain http to a host other than this machine; only https is taken for it, or http "
                              "to 127.0.0.1, ::1 or localhost";
    struct Case {
        std::string address;
        bool fromResource;  // "main_url" of the resource's "other" section instead of the settings
        std::string warning;  // empty: the address is used
    } cases[] = {
        {server->base(), false, ""},
        {"http://localhost:" + port, true, ""},
        {"https://analytics.example.invalid/", false, ""},
        {"https://analytics.example.invalid/", true, ""},
        {remote, false, "analytics off: the address " + remote + plain},
        {remote, true, "analytics off: the address " + remote + plain},
        {"http://127.0.0.2:" + port, false, "analytics off: the address http://127.0.0.2:" + port + plain},
        {"analytics.example.invalid/", false,
         "analytics off: the address analytics.example.invalid/ is not an http:// or https:// address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + (c.fromResource ? " (resource)" : " (settings)"));
        // A fresh SDK each time, on the same server.
        Http::Shutdown();
        // Calls the base fixture's steps by name; the TearDown of TransportTest would also destroy
        // the server, which has to survive all cases.
        SdkTest::TearDown();
        SdkTest::SetUp();
        UsePlatform(RuntimePlatform::LinuxPlayer);
        // The server keeps its posts from case to case, so each case counts from where the last
        // one ended.
        const size_t posted = server->posts().size();
        server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":5}})");
        server->Reply("ae/glevel", 200, R"({"code":0})");
        VellSettings s;
        if (c.fromResource)
            s.configText = R"({"other":{"dorn_app_id":"app-1","main_url":")" + c.address + R"("},"test":{}})";
        else
            s.configText = sdktest::ConfigText("{}");
        // Only one of the two places holds the address, so each row tests the source it names.
        if (!c.fromResource) s.mainUrl = c.address;
        VellUtils::ApplySettings(s);
        VellUtils::directShowLog = true;
        LogCapture log;
        Launch();
        const std::string login = "connect: #url" + c.address + "as/login/v2";
        // Marks the rows whose requests reach the local server. The https rows are accepted too,
        // but no login answer can be waited for there.
        const bool local = c.address.starts_with(server->base()) || c.address.starts_with("http://localhost");
        if (local) {
            ASSERT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }));
            EXPECT_EQ(server->posts().size(), posted + 1);
        }
        VellGameAnalytics::GameStart(2);
        Frames(3);
        // The local server has every post before the next case counts them.
        if (local) {
            ASSERT_TRUE(StepUntil([&] { return server->posts().size() == posted + 2; }));
        }
        // Refusing an address does not change the setting; it reads back the same in every row.
        EXPECT_EQ(VellUtils::mainUrl(), c.address);
        int warnings = 0;
        // The comparison adds 0 or 1 for each line. Both the login and the level event use the
        // address, so a count of 1 shows that the second use stayed silent.
        for (const auto& line : log.lines()) warnings += line.text.find(" off: the address ") != std::string::npos;
        if (c.warning.empty()) {
            EXPECT_EQ(warnings, 0);
            // For the https rows this line is the evidence that the address was used, since no
            // post can be counted.
            EXPECT_TRUE(log.Contains(login));
        } else {
            // Off as with no address: ready at once, nothing sent anywhere, one warning for the login and the event.
            EXPECT_TRUE(VellUtils::commonIsInit);
            EXPECT_EQ(Http::PendingCount(), 0u);
            EXPECT_EQ(server->posts().size(), posted);
            EXPECT_FALSE(log.Contains("connect: #url" + c.address));
            EXPECT_EQ(warnings, 1);
            EXPECT_TRUE(log.Contains("[VellCommon]:" + c.warning));
        }
    }
}

// The configuration's address is taken as the command line takes it: without its trailing "/" the paths are still
// appended below the host checked, never to its name ("http://localhost" + "as/login/v2").
TEST_F(TransportTest, AConfiguredAddressWithoutItsSlashSendsToTheHostChecked) {
    const std::string withoutSlash = server->base().substr(0, server->base().size() - 1);
    // The second address names no port, so its requests go to the default one and not to the test
    // server; for it only the logged addresses are checked.
    for (const std::string& address : {withoutSlash, std::string("http://localhost")}) {
        SCOPED_TRACE(address);
        Http::Shutdown();
        SdkTest::TearDown();
        SdkTest::SetUp();
        UsePlatform(RuntimePlatform::LinuxPlayer);
        server->Reply("as/login/v2", 200, R"({"code":0,"data":{"uid":5}})");
        server->Reply("ae/glevel", 200, R"({"code":0})");
        const size_t logins = server->postsTo("as/login/v2").size(), levels = server->postsTo("ae/glevel").size();
        VellSettings s;
        s.configText = R"({"other":{"dorn_app_id":"app-1","main_url":")" + address + R"("},"test":{}})";
        VellUtils::ApplySettings(s);
        VellUtils::directShowLog = true;
        LogCapture log;
        Launch();
        ASSERT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }));
        VellGameAnalytics::GameStart(2);
        // Login and event must both have ended, by answer or by failure, before posts and log
        // lines are counted.
        ASSERT_TRUE(StepUntil([] { return Http::PendingCount() == 0; }));
        if (address == withoutSlash) {
            // Both reach the loopback server on its port.
            EXPECT_EQ(server->postsTo("as/login/v2").size(), logins + 1);
            EXPECT_EQ(server->postsTo("ae/glevel").size(), levels + 1);
        }
        // Every request goes to the host and port of the address, below its root.
        const Url checked = *Url::Parse(address);
        int requests = 0;
        for (const auto& line : log.lines()) {
            const size_t at = line.text.find("connect: #url");
            if (at == std::string::npos) continue;
            const size_t from = at + std::string("connect: #url").size();
            // The address runs from the end of the prefix to " #paramer". If that marker were
            // absent, the length would be huge and substr would take the rest of the line.
            const std::string url = line.text.substr(from, line.text.find(" #paramer", from) - from);
            const std::optional<Url> sent = Url::Parse(url);
            ASSERT_TRUE(sent) << url;
            EXPECT_EQ(sent->host, checked.host) << url;
            EXPECT_EQ(sent->port, checked.port) << url;
            EXPECT_TRUE(sent->path.starts_with("/as/") || sent->path.starts_with("/ae/")) << url;
            ++requests;
        }
        // Login and level event make two. Without this count a log with no matching line would
        // pass the loop unchecked.
        EXPECT_EQ(requests, 2);
        EXPECT_EQ(VellUtils::mainUrl(), address);  // the setting is kept as read
    }
}

// A base address is handed on only when every path joined to it stays with the scheme, host and port checked and
// lands in its path; one whose join cannot be read as such, or that has a query or a fragment that the paths would
// land in, is refused like a plain address to another host, with one warning.
TEST_F(TransportTest, ABaseAddressIsHandedOnOnlyWhereItsJoinsStayOnItsHost) {
    // The first rows show the result for accepted addresses: a missing slash is added and an
    // existing path such as /api/ is kept. The row with "a b" has an acceptable address and is
    // refused for the space in its path.
    struct Case {
        std::string url;
        const char* path;  // joined after "as/login/v2"
        std::string base;  // empty: refused
    } cases[] = {
        {"http://localhost", "ae/event", "http://localhost/"},
        {"https://example.invalid", "ae/ad", "https://example.invalid/"},
        {"http://[::1]:8080", "ae/event", "http://[::1]:8080/"},
        {"http://127.0.0.1:8080/api/", "ae/event", "http://127.0.0.1:8080/api/"},
        {"https://example.invalid/", "a b", ""},
        {"http://example.invalid", "ae/event", ""},
        {"http://localhost:8080?x=1", "ae/event", ""},
        {"http://localhost:8080/api/?x=1", "ae/event", ""},
        {"http://localhost:8080#frag", "ae/event", ""},
        {"https://example.invalid/api#", "ae/event", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Each case must give its own warning, so what the previous case left in the statics is
        // cleared first.
        VellUtils::ResetStatics();
        LogCapture log;
        std::string base;
        // Asked twice, because the second call must give the same result without a second warning.
        for (int twice = 0; twice < 2; ++twice)
            base = VellUtils::secureBaseAddress(c.url, {"as/login/v2", c.path}, "analytics");
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(log.Count(LogType::Warning), c.base.empty() ? 1 : 0);
        if (c.base.empty()) {
            EXPECT_TRUE(log.Contains("[VellCommon]:analytics off: the address " + c.url));
            // Compares two truth values: the reason about a query or fragment must appear for
            // addresses with "?" or "#" and must be absent for those refused on other grounds.
            EXPECT_EQ(c.url.find_first_of("?#") != std::string::npos,
                      log.Contains("has a query or a fragment, after which no path can be appended"));
        }
    }
}

}  // namespace
