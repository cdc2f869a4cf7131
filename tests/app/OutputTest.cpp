// What `runway play` prints: a quiet default (the start line, one line a level, the final lines), the game's log with
// -v, only the level and final lines with -q, a status line on a terminal and nowhere else, and a command line
// that names what it refuses.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

int CountStarting(const std::string& text, const std::string& start) {
    int n = 0;
    for (const std::string& line : Lines(text)) n += line.rfind(start, 0) == 0;
    return n;
}

// Lines the game itself logs on every run (its version and language at start-up, a runner's wheel scale).
const char* const kGameLogLines[] = {"本地包版本号：", "MyGameManager.language: ", "runway: content "};

TEST(Output, TheDefaultPrintsTheStartLineOneLineALevelAndTheFinalLinesWithoutTheGamesLog) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    const Outcome r =
        Runway({"play", "--levels", "2", "--save", (dir.path / "save").string(), "--trace", trace.string()}, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("start screen up at frame ", 0), 0u) << r.out;
    EXPECT_TRUE(Has(lines.front(), ", sdk ready: yes")) << r.out;
    EXPECT_EQ(CountStarting(r.out, "level "), 2) << r.out;
    EXPECT_EQ(CountStarting(r.out, "levels played: 2 of 2 requested, "), 1) << r.out;
    for (const char* summary :
         {"coins 1500 to ", "garage: ", "screens shown: ", "triggers handled: ", "ran into ", "videos: "})
        EXPECT_EQ(CountStarting(r.out, summary), 1) << summary << "\n" << r.out;
    EXPECT_EQ(lines.back().rfind("saved state: level 3, coins ", 0), 0u) << r.out;
    // start line, two levels, levels played, six summary lines, the saved state.
    EXPECT_EQ(lines.size(), 11u) << r.out;
    EXPECT_EQ(r.err, "");
    // The game's log lines reach the trace only.
    const std::string t = ReadFile(trace);
    for (const char* logged : kGameLogLines) {
        EXPECT_FALSE(Has(r.out + r.err, logged)) << logged;
        EXPECT_TRUE(Has(t, std::string(" I ") + logged)) << logged;
    }
}

TEST(Output, VerboseAddsTheGamesLogAndQuietKeepsOnlyTheLevelAndFinalLines) {
    TempDir dir;
    const std::string save = (dir.path / "save").string();
    const Outcome verbose = Runway({"play", "-v", "--levels", "1", "--save", save}, dir.path);
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    for (const char* logged : kGameLogLines) EXPECT_TRUE(Has(verbose.err, logged)) << logged << "\n" << verbose.err;
    EXPECT_EQ(CountStarting(verbose.out, "level "), 1) << verbose.out;

    const Outcome quiet = Runway({"play", "-q", "--levels", "1", "--save", save}, dir.path);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    const std::vector<std::string> lines = Lines(quiet.out);
    ASSERT_EQ(lines.size(), 3u) << quiet.out;
    EXPECT_EQ(lines[0].rfind("level 1: counter 2, ", 0), 0u) << quiet.out;
    EXPECT_EQ(lines[1].rfind("levels played: 1 of 1 requested", 0), 0u) << quiet.out;
    EXPECT_EQ(lines[2].rfind("saved state: level 3", 0), 0u) << quiet.out;
    EXPECT_EQ(quiet.err, "");

    const Outcome both = Runway({"play", "-q", "-v", "--save", save}, dir.path);
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(Has(both.err, "excludes")) << both.err;
}

TEST(Output, TheStatusLineShowsOnATerminalOnlyAndIsClearedAtTheEnd) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    const std::vector<std::string> args{"play", "--levels", "2", "--save", (dir.path / "save").string(), "--trace",
                                        trace.string()};
    const Outcome tty = OnATerminal(args, dir.path);
    ASSERT_EQ(tty.status, 0) << tty.err;
    EXPECT_TRUE(Has(tty.err, "\r\033[Kplaying: 0 of 2 levels, 0 won, 0 lost, ")) << tty.err;
    EXPECT_TRUE(Has(tty.err, "playing: 2 of 2 levels, 2 won, 0 lost, ")) << tty.err;
    EXPECT_TRUE(Has(tty.err, " levels/s")) << tty.err;
    // Cleared at the end: the terminal's last bytes wipe the line.
    const std::string clear = "\r\033[K";
    ASSERT_GE(tty.err.size(), clear.size());
    EXPECT_EQ(tty.err.substr(tty.err.size() - clear.size()), clear);
    // Never into the output file or the trace.
    EXPECT_FALSE(Has(tty.out, "playing:")) << tty.out;
    EXPECT_FALSE(Has(ReadFile(trace), "playing:"));
    EXPECT_EQ(CountStarting(tty.out, "level "), 2) << tty.out;
    // A run that stops clears it before it says why, and it is not drawn again.
    const Outcome stopped =
        OnATerminal({"play", "--levels", "2", "--max-frames", "500", "--save", (dir.path / "stopped").string()},
                    dir.path);
    ASSERT_EQ(stopped.status, 1) << stopped.err;
    const size_t why = stopped.err.find("runway: stopped after 500 frames");
    ASSERT_NE(why, std::string::npos) << stopped.err;
    EXPECT_TRUE(Has(stopped.err.substr(0, why), "playing: 0 of 2 levels")) << stopped.err;
    EXPECT_EQ(stopped.err.substr(why - clear.size(), clear.size()), clear) << stopped.err;
    EXPECT_FALSE(Has(stopped.err.substr(why), "playing:")) << stopped.err;

    // Into files, and on a terminal for a single level or a quiet run, there is none.
    const Outcome files = Runway(args, dir.path);
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(files.err, "");
    const Outcome one = OnATerminal({"play", "--levels", "1", "--save", (dir.path / "save").string()}, dir.path);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_FALSE(Has(one.err, "playing:")) << one.err;
    const Outcome quiet = OnATerminal({"play", "-q", "--levels", "2", "--save", (dir.path / "save").string()}, dir.path);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_FALSE(Has(quiet.err, "playing:")) << quiet.err;

    // With -v the game's lines go to the terminal too, and the status line stays below them: drawn again after
    // each line, it is cleared before the next.
    const Outcome verbose = OnATerminal({"play", "-v", "--levels", "2", "--save", (dir.path / "fresh").string()}, dir.path);
    ASSERT_EQ(verbose.status, 0) << verbose.err.substr(0, 2000);
    const size_t first = verbose.err.find(clear + "playing: ");
    const size_t last = verbose.err.rfind(clear + "playing: ");
    ASSERT_NE(first, std::string::npos);
    int lines = 0;
    for (size_t end = verbose.err.find('\n', first); end < last; end = verbose.err.find('\n', end + 1)) {
        ++lines;
        ASSERT_EQ(verbose.err.compare(end + 1, clear.size() + 9, clear + "playing: "), 0)
            << "no status line after line " << lines << ":\n" << verbose.err.substr(end > 300 ? end - 300 : 0, 600);
    }
    EXPECT_GT(lines, 20);
}

// Each line reaches the output as it is printed, so one who reads a run's output file or pipe while it plays sees
// each level's line once the level is over: held still after its second level, the run has written the first's.
TEST(Output, TheLinesReachTheOutputFileAsTheRunGoes) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    Child run({"play", "--levels", "1000", "--save", (dir.path / "save").string(), "--trace", trace.string()}, dir.path);
    const bool second = Until(run, [&] { return Has(ReadFile(trace), " R level 2: "); });
    run.Kill(SIGSTOP);
    const std::string out = ReadFile(dir.path / "stdout.txt");
    run.Kill(SIGKILL);
    run.Wait();
    ASSERT_TRUE(second);
    EXPECT_EQ(out.rfind("start screen up at frame ", 0), 0u) << out;
    EXPECT_TRUE(Has(out, "\nlevel 1: counter 1, ")) << out;
}

TEST(Output, TheCommandLineNamesWhatItRefusesAndHelpListsTheExitStatuses) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"plya"}, "runway: unknown command 'plya'; try 'runway play'\n"},
        {{"plya", "--levels", "2"}, "runway: unknown command 'plya'; try 'runway play'\n"},
        {{"play", "extra"}, "runway: unexpected argument 'extra'; the options are listed by 'runway play --help'\n"},
        {{"play", "-n", "2", "3"}, "runway: unexpected argument '3'; "},
        {{"play", "play"}, "runway: unexpected argument 'play'; "},
        {{}, "runway: a command is required; try 'runway play'"},
    };
    for (const Case& c : cases) {
        const Outcome r = Runway(c.args, dir.path);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"play", "--help"}}) {
        const Outcome r = Runway(help, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(Has(r.out, "Exit status (where several apply, the first in this list):")) << r.out;
        // Every status, in the order that decides between them.
        size_t at = 0;
        for (const char* status : {"  2    a refused option", "  3    another runway holds the save folder",
                                   "  130  stopped by Ctrl-C (SIGINT), 143 by SIGTERM", "  1    the game could not start",
                                   "  4    every level was played, but", "  0    the run played as asked"}) {
            const size_t found = r.out.find(status, at);
            EXPECT_NE(found, std::string::npos) << status << "\n" << r.out;
            if (found != std::string::npos) at = found;
        }
    }
    // The play command's help gives each option's default.
    const std::string help = Runway({"play", "--help"}, dir.path).out;
    EXPECT_TRUE(Has(help, "-v,--verbose")) << help;
    for (const char* option : {"Levels to play (default: 3)", "(default: 1)", "(default: desktop)", "0 to 1 (default: 0.1)",
                               "0 to 1 (default: 0.3)", "0 to 1 (default: 0.2)", "(default: Main)"})
        EXPECT_TRUE(Has(help, option)) << option << "\n" << help;
}

// The fenced block that follows the first place `after` stands in a document, a line each.
std::vector<std::string> BlockAfter(const std::string& doc, const std::string& after) {
    const size_t at = doc.find(after);
    const size_t open = at == std::string::npos ? at : doc.find("```\n", at);
    const size_t close = open == std::string::npos ? open : doc.find("\n```", open);
    if (close == std::string::npos) return {};
    return Lines(doc.substr(open + 4, close + 1 - (open + 4)));
}

// A level line's videos: taken, failed, declined.
std::array<int, 3> Videos(const std::string& line) {
    std::array<int, 3> v{-1, -1, -1};
    const size_t at = line.rfind("; videos ");
    if (at != std::string::npos)
        std::sscanf(line.c_str() + at, "; videos %d taken, %d failed, %d declined", &v[0], &v[1], &v[2]);
    return v;
}

// The line that starts so, or an empty one.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    return it == lines.end() ? std::string() : *it;
}

// The runs the documents show are what runway prints: the README's run of seed 1 (three levels on a fresh save)
// line for line, and the playing guide's home and shop visits, which are the same seed's visits before level 2
// with --home. The visits' videos are counted in the line of the level that follows them, beside the level's own,
// which the visits do not change; the dance the shop visit bought is the one she dances.
TEST(Output, TheRunsTheDocumentsShowAreWhatRunwayPrints) {
    TempDir dir;
    const std::vector<std::string> readme =
        BlockAfter(ReadFile(fs::path(RUNWAY_SOURCE_DIR) / "README.md"), "(seed 1, three levels, a fresh save):");
    ASSERT_FALSE(readme.empty()) << "the README's run";
    const Outcome run = Runway({"play", "--save", (dir.path / "plain").string()}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), readme);

    const std::vector<std::string> visits =
        BlockAfter(ReadFile(fs::path(RUNWAY_SOURCE_DIR) / "docs" / "playing.md"),
                   "One line a visit, numbered by the level line it comes before");
    ASSERT_EQ(visits.size(), 2u) << "the playing guide's visits";
    const fs::path save = dir.path / "home";
    const Outcome home = Runway({"play", "--home", "--levels", "2", "--save", save.string()}, dir.path);
    ASSERT_EQ(home.status, 0) << home.err;
    const std::vector<std::string> lines = Lines(home.out);
    const auto at = std::find(lines.begin(), lines.end(), visits[0]);
    ASSERT_TRUE(at != lines.end() && at != lines.begin() && lines.end() - at > 2) << home.out;
    EXPECT_EQ(at[-1].rfind("level 1: ", 0), 0u) << home.out;
    EXPECT_EQ(at[1], visits[1]) << home.out;
    ASSERT_EQ(at[2].rfind("level 2: ", 0), 0u) << home.out;
    // The free-coin video and the shop's coin video, both taken.
    std::array<int, 3> expected = Videos(LineStarting(readme, "level 2: "));
    expected[0] += 2;
    EXPECT_EQ(Videos(at[2]), expected) << at[2];
    std::string error;
    auto store = engine::SqlitePrefsStore::Open((save / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Get("KO_CurrDance"), engine::PrefsValue(int32_t{2}));
}

// The furniture's six pieces paid in full (of the list's 91 entries), which opens the shark ring.
std::string FurniturePaid() {
    std::string list = "2000_800_1000_1200_600_1500";
    for (int i = 6; i < 91; ++i) list += "_0";
    return list;
}

// What a run's lines tell of what it did, each in the line of the level or the visit it belongs to: the car each of
// two car levels garages, the second into the garage's next slot; a home the game opens by itself (a car waiting
// to be revealed there), left by Back after its reveal; a home visit whose videos all fail, each counted failed in
// the next level's line beside the level's own; a shark bought once the furniture is paid.
TEST(Output, TheLinesTellWhatTheRunDidWhereItDidIt) {
    struct Told {
        const char* line;  // the start of the line
        const char* says;  // a part of it
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        SavedValues saved;
        std::vector<Told> told;
    } cases[] = {
        {"two cars garaged",
         {"--levels", "2", "--build", "test_setLevel=44"},
         {},
         {{"level 1: counter 44, ", " garaged car "}, {"level 2: counter 45, ", " garaged car "}}},
        {"a home opened by the game",
         {"--levels", "3", "--config", "isAutoEnterHouse=true"},
         {},
         {{"level 2: ", ", garaged car 1, "},
          {"home opened by the game before level 3 (counter 3): ", ": left it after its reveal, back to the start screen"}}},
        {"failed videos in a visit",
         {"--levels", "1", "--home", "--declines", "0", "--build", "isTest_Simulate_watchVedioTime=true", "--build",
          "isTest_watchVedioFail=true"},
         {{"KO_CurrLevel", engine::PrefsValue(int32_t{2})}},
         {{"home visit before level 1 (counter 2): ", ", the free-coin ring gave nothing, "},
          {"shop visit before level 1 (counter 2): ", ", the coin video gave nothing, "},
          // The visit's two and the result's coin video.
          {"level 1: counter 2, ", "; videos 0 taken, 3 failed, 0 declined"}}},
        {"a shark bought",
         {"--levels", "1", "--home"},
         {{"KO_CurrLevel", engine::PrefsValue(int32_t{2})},
          {"KO_CurrMoney", engine::PrefsValue(int32_t{8000})},
          {"KO_FurnituresCostMoneys", engine::PrefsValue(FurniturePaid())}},
         {{"home visit before level 1 (counter 2): no ring to pay, ", ", bought shark 1, "}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path save = dir.path / c.what;
        SeedSave(save, c.saved);
        std::vector<std::string> args{"play", "--save", save.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = Runway(args, dir.path);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        size_t after = 0;  // the lines come in the order told
        for (const Told& t : c.told) {
            const auto it = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(after), lines.end(),
                                         [&](const std::string& l) { return l.rfind(t.line, 0) == 0; });
            ASSERT_NE(it, lines.end()) << t.line << "\n" << r.out;
            EXPECT_TRUE(Has(*it, t.says)) << *it;
            after = static_cast<size_t>(it - lines.begin()) + 1;
        }
    }
}

}  // namespace
