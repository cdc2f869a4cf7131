// Whole runs of a tester's build (runway play --build): each road the build settings open is taken and played to
// its end with no error or warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

struct Played {
    Outcome outcome;
    std::string trace;
};

// One level, quiet, in `dir`'s save folder, with the arguments added.
Played PlayOne(const TempDir& dir, std::vector<std::string> more) {
    const fs::path trace = dir.path / "trace.txt";
    std::vector<std::string> args{"play", "-q", "--levels", "1", "--save", (dir.path / "save").string(),
                                  "--trace", trace.string()};
    args.insert(args.end(), more.begin(), more.end());
    Played r{Runway(args, dir.path), ""};
    r.trace = ReadFile(trace);
    return r;
}

void ExpectPlayedCleanly(const Played& r) {
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.err;
    EXPECT_TRUE(Has(r.outcome.out, "levels played: 1 of 1")) << r.outcome.out;
    for (const char* tag : {" E ", " W ", " F "}) EXPECT_FALSE(Has(r.trace, tag)) << tag << "\n" << r.trace;
}

// The editor plays the channel of its test platform: the WeChat mini game's own native ads come with its levels.
TEST(BuildSwitchesRun, TheEditorPlaysTheWeChatMiniGamesAds) {
    for (const bool wechat : {false, true}) {
        TempDir dir;
        std::vector<std::string> args{"--platform", "editor"};
        if (wechat) args.insert(args.end(), {"--build", "testPlatform=WeChatMiniGame"});
        const Played r = PlayOne(dir, args);
        ExpectPlayedCleanly(r);
        EXPECT_EQ(Has(r.trace, " I [VellCommon]:显示原生模版广告: "), wechat) << wechat;
    }
}

// The OPPO mini game opens the privacy panel at start-up; it is agreed to, and the consent is kept for the next run.
TEST(BuildSwitchesRun, TheOppoMiniGamesPrivacyPanelIsAgreedToOnce) {
    TempDir dir;
    const std::vector<std::string> args{"--platform", "editor", "--build", "testPlatform=OppoMiniGame"};
    const Played first = PlayOne(dir, args);
    ExpectPlayedCleanly(first);
    EXPECT_TRUE(Has(first.trace, "[showPrivacyPanel] #privacyIsOk=-1")) << first.trace;
    EXPECT_TRUE(Has(first.trace, "PrivacyPanel btnName >>>BtnOK")) << first.trace;
    EXPECT_TRUE(Has(first.outcome.out, "agreed")) << first.outcome.out;
    const Played second = PlayOne(dir, args);
    ExpectPlayedCleanly(second);
    EXPECT_TRUE(Has(second.trace, "[showPrivacyPanel] #privacyIsOk=1")) << second.trace;
    EXPECT_FALSE(Has(second.trace, "PrivacyPanel btnName")) << second.trace;
}

// Every video fails 3 s after it is asked for: its failure step runs, and the level goes on without it. Seed 1's
// first level is lost on points; its retry video and then the result's coin video fail.
TEST(BuildSwitchesRun, FailedVideosLeaveTheLevelToGoOnWithoutThem) {
    TempDir dir;
    const Played r = PlayOne(dir, {"--declines", "0", "--build", "isTest_Simulate_watchVedioTime=true", "--build",
                                "isTest_watchVedioFail=true"});
    ExpectPlayedCleanly(r);
    EXPECT_TRUE(Has(r.trace, " I 执行失败回调")) << r.trace;
    EXPECT_FALSE(Has(r.trace, " I 执行成功回调")) << r.trace;
    // What the level's line tells: no retry won, the fixed coins of a loss, and both videos counted as failed, not
    // as taken.
    EXPECT_TRUE(Has(r.outcome.out, ", lost, ")) << r.outcome.out;
    EXPECT_TRUE(Has(r.outcome.out, "; the retry video failed, the coin video failed, reward 25 coins; videos 0 taken, "
                                   "2 failed, 0 declined\n"))
        << r.outcome.out;
}

// A hazard that knocks her out ends the level, and the run counts it through the runner's own contacts: layout 9's
// bomb, met with the revive said no to, is told in the level's line and in the summary.
TEST(BuildSwitchesRun, AHazardThatEndsTheLevelIsCountedInItsLineAndTheSummary) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    const Outcome r = Runway({"play", "--levels", "1", "--hazards", "1", "--declines", "1", "--build",
                              "test_setLevel=9", "--save", (dir.path / "save").string(), "--trace", trace.string()},
                             dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(ReadFile(trace), " R trigger boom_1__error\n"));
    EXPECT_TRUE(Has(r.out, "level 1: counter 9, layout 9, dress-up race, ")) << r.out;
    EXPECT_TRUE(Has(r.out, ", lost, ")) << r.out;
    EXPECT_TRUE(Has(r.out, "; gave up, ran into 1 hazard, reward 25 coins; ")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nran into 1 hazard, did the make-up 0 times\n")) << r.out;
}

// The frame of the trace's first line that holds `part` (-1: none).
int FrameOf(const std::string& trace, const std::string& part) {
    for (const std::string& line : Lines(trace))
        if (Has(line, part)) return std::stoi(line);
    return -1;
}

// With the developer panel up, seed 23's first level is finished at once from its quick-finish button, pressed as
// a tester presses it a few seconds into the level (3 s): the girl goes from there to the finish past every gate
// row.
TEST(BuildSwitchesRun, TheDeveloperPanelsQuickFinishEndsTheLevel) {
    TempDir dir;
    const Played r = PlayOne(dir, {"--seed", "23", "--build", "test_isOpenTestUI=true"});
    ExpectPlayedCleanly(r);
    EXPECT_TRUE(Has(r.outcome.out, "finished the level at once on the developer panel")) << r.outcome.out;
    EXPECT_TRUE(Has(r.outcome.out, "gates 0/9 right")) << r.outcome.out;
    const int hud = FrameOf(r.trace, " R screen gameUI");
    const int finish = FrameOf(r.trace, " R trigger endJump_leiTai_trigger");
    ASSERT_GE(hud, 0);
    ASSERT_GE(finish, 0);
    EXPECT_GE(finish - hud, 3 * 60) << "the finish came before the press was due";
    EXPECT_LT(finish - hud, 4 * 60) << "the finish came long after the press";
}

}  // namespace
