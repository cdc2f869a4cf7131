// Ctrl-C typed on the terminal and SIGTERM during a long run: the run stops after the frame in hand, tells the
// level in play as interrupted, prints the summary and the saved state, exits 130 or 143, and leaves a save that
// the next run goes on from. A signal during the start-up stops it too; a second signal ends runway at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;
using namespace std::chrono_literals;

namespace {

bool Starts(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }

TEST(StopSignals, ARunStoppedByASignalEndsCleanlyAndTheNextRunGoesOn) {
    struct Case {
        const char* name;
        bool typed;  // Ctrl-C at the keyboard, else SIGTERM sent to it
        const char* signalName;
        int status;
    } cases[] = {{"Ctrl-C", true, "SIGINT", 130}, {"SIGTERM", false, "SIGTERM", 143}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string save = (dir.path / "save").string();
        const fs::path trace = dir.path / "trace.txt";
        TerminalChild run({"play", "--levels", "1000", "--save", save, "--trace", trace.string()}, dir.path);
        // Two levels over and the next one's HUD up: the signal comes in the middle of a level.
        ASSERT_TRUE(run.ReadUntil([&] {
            const std::string t = ReadFile(trace);
            const size_t second = t.find(" R level 2: ");
            return second != std::string::npos && t.find(" R screen gameUI", second) != std::string::npos;
        })) << c.name;
        if (c.typed)
            run.Type("\x03");
        else
            kill(run.pid(), SIGTERM);
        const Outcome r = run.Wait();
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.killedBy, 0) << c.name << ": it exits by itself";

        const std::vector<std::string> lines = Lines(r.out);
        size_t played = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (Starts(lines[i], "levels played: ")) played = i;
        ASSERT_LT(played, lines.size()) << r.out;
        EXPECT_TRUE(Starts(lines[played], "levels played: ")) << r.out;
        EXPECT_TRUE(Has(lines[played], " of 1000 requested")) << r.out;
        const int count = std::stoi(lines[played].substr(15));
        EXPECT_GE(count, 2) << r.out;
        // The level in play is told before the count, as interrupted, or the run says it stood between levels.
        const std::string interrupted = "level " + std::to_string(count + 1) + ": ";
        if (played > 0 && Starts(lines[played - 1], interrupted)) {
            EXPECT_TRUE(Has(lines[played - 1], ", interrupted, ")) << lines[played - 1];
            EXPECT_TRUE(Has(r.err, std::string("runway: stopped by ") + c.signalName + " in the level of counter "))
                << r.err;
        } else {
            EXPECT_TRUE(Has(r.err, std::string("runway: stopped by ") + c.signalName + " between levels")) << r.err;
        }
        for (const char* summary : {"coins ", "garage: ", "screens shown: ", "videos: "}) {
            int n = 0;
            for (const std::string& line : lines) n += Starts(line, summary);
            EXPECT_EQ(n, 1) << summary << "\n" << r.out;
        }
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_TRUE(Starts(last, "saved state: level ")) << r.out;
        EXPECT_TRUE(Has(last, std::string("(stopped by ") + c.signalName + ")")) << last;
        // The status line was cleared before the lines that followed it.
        const size_t status = r.err.rfind("playing: ");
        ASSERT_NE(status, std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\r\033[K", status), std::string::npos) << r.err.substr(status);

        // The save is whole: the next run goes on from the level the last line names.
        const int level = std::stoi(last.substr(std::string("saved state: level ").size()));
        const Outcome next = Runway({"play", "--levels", "1", "--save", save}, dir.path);
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_TRUE(Has(next.out, "level 1: counter " + std::to_string(level) + ",")) << next.out;
    }
}

// A second signal while the first is still being acted on ends runway at once, by that signal: no summary, no
// last line. The run is held (SIGSTOP) while both arrive, so that each reaches it before it goes on.
TEST(StopSignals, ASecondSignalEndsTheRunAtOnce) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    Child run({"play", "--levels", "1000", "--save", (dir.path / "save").string(), "--trace", trace.string()},
              dir.path);
    ASSERT_TRUE(Until(run, [&] { return Has(ReadFile(trace), " R level 1: "); }));
    for (int signal : {SIGSTOP, SIGINT, SIGTERM, SIGCONT}) run.Kill(signal);
    const bool ended = Until(run, [] { return false; }) || run.Ended();
    if (!ended) run.Kill(SIGKILL);
    const Outcome r = run.Wait();
    ASSERT_TRUE(ended) << "the second signal did not end it";
    EXPECT_TRUE(r.killedBy == SIGINT || r.killedBy == SIGTERM) << r.status;
    EXPECT_FALSE(Has(r.out, "levels played")) << r.out;
}

// A signal before the start screen is up (its scene bundle is still on its way from a slow server) stops the
// start-up: status 130, a line that says so, nothing played. By then the trace already holds the lines said before
// it was opened (the default save folder's fallback to memory).
TEST(StopSignals, ASignalBeforeTheStartScreenStopsTheStartUp) {
    TempDir dir;
    std::ofstream(dir.path / "a-file") << "x";
    const fs::path trace = dir.path / "trace.txt";
    httplib::Server server;
    std::atomic<bool> asked{false}, release{false};
    server.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        for (int i = 0; i < 10000 && !release; ++i) std::this_thread::sleep_for(1ms);
        res.status = 404;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    Child run({"play", "--trace", trace.string(), "--bundles", "http://127.0.0.1:" + std::to_string(port)}, dir.path,
              {"XDG_DATA_HOME=" + (dir.path / "a-file").string()});
    const bool waiting = Until(run, [&] { return asked.load(); });
    const std::string early = ReadFile(trace);
    run.Kill(SIGINT);
    const Outcome r = run.Wait();
    release = true;
    server.stop();
    thread.join();
    ASSERT_TRUE(waiting) << r.err;
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_EQ(r.killedBy, 0);
    EXPECT_TRUE(Has(r.err, "runway: stopped by SIGINT before the start screen came up\n")) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(early.rfind("0 W runway: cannot keep the saved state in ", 0), 0u) << early;
}

}  // namespace
