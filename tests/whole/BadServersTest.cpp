// Servers that misbehave never block play: an analytics server that refuses, answers garbage, answers 500 or never
// answers leaves the levels playing as they play without one; a bundle server doing the same ends the run with a
// clear message and status 1, never a hang.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;
using namespace std::chrono_literals;

namespace {

enum class Misbehaviour { Refuses, Garbage, Error500, NeverAnswers };

const char* Name(Misbehaviour m) {
    switch (m) {
        case Misbehaviour::Refuses: return "refuses";
        case Misbehaviour::Garbage: return "garbage";
        case Misbehaviour::Error500: return "500";
        case Misbehaviour::NeverAnswers: return "never answers";
    }
    return "?";
}

// A local server that answers every request the same bad way; "refuses" is a port nothing listens on. Given a
// folder, it serves its files and misbehaves only on the paths that hold `badPart`.
class BadServer {
public:
    explicit BadServer(Misbehaviour m, const fs::path& folder = {}, const std::string& badPart = {}) : m_(m) {
        if (m == Misbehaviour::Refuses && folder.empty()) return;
        auto handler = [this, folder, badPart](const httplib::Request& req, httplib::Response& res) {
            if (!folder.empty() && !Has(req.path, badPart)) {
                const fs::path file = folder / req.path.substr(1);
                if (req.path.find("..") != std::string::npos || !fs::is_regular_file(file)) {
                    res.status = 404;
                    return;
                }
                res.set_content(ReadFile(file), "application/octet-stream");
                return;
            }
            switch (m_) {
                case Misbehaviour::Refuses:
                    res.status = 403;
                    break;
                case Misbehaviour::Garbage:
                    res.set_content(std::string("\x01{\"code\":\xff garbage ]]", 22), "application/json");
                    break;
                case Misbehaviour::Error500:
                    res.status = 500;
                    res.set_content("internal error", "text/plain");
                    break;
                default:
                    // Holds the request until the test is over (bounded, so the server always stops).
                    for (int i = 0; i < 60000 && !stopping_; ++i) std::this_thread::sleep_for(1ms);
                    break;
            }
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~BadServer() {
        if (!thread_.joinable()) return;
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_ ? port_ : 1); }

private:
    Misbehaviour m_;
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

std::string LevelLines(const std::string& out) {
    std::istringstream in(out);
    std::string line, lines;
    while (std::getline(in, line))
        if (line.rfind("level ", 0) == 0) lines += line + "\n";
    return lines;
}

// The level lines without the coins, keys, time and coin reward of each level.
std::string PlayedLevels(const std::string& lines) {
    static const std::regex coins(", coins [0-9]+, keys [0-9]+, [0-9.]+ s|,? ?reward [0-9]+ coins");
    return std::regex_replace(lines, coins, "");
}

size_t Count(const std::string& lines) { return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')); }

std::vector<std::string> PlayArgs(const TempDir& dir) {
    return {"play", "-q", "--levels", "2", "--seed", "5", "--save", (dir.path / "save").string()};
}

class BadServers : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(BadServers, AnalyticsLeavesTheLevelsPlayingAsWithoutIt) {
    TempDir plain, bad;
    const Outcome without = Runway(PlayArgs(plain), plain.path);
    ASSERT_EQ(without.status, 0) << without.err;
    ASSERT_NE(LevelLines(without.out), "");

    BadServer server(GetParam());
    std::vector<std::string> args = PlayArgs(bad);
    args.insert(args.end(), {"--analytics", server.address()});
    const Outcome with = Runway(args, bad.path);
    EXPECT_EQ(with.status, 0) << with.err;
    // A login that never answers leaves the SDK not ready until the transport gives up on it, in wall time: the
    // video offers made until then fail at once (the autoplayer goes on without them), and on a loaded machine
    // the time-out can fall inside the run, so only the number of levels played is the same.
    if (GetParam() == Misbehaviour::NeverAnswers)
        EXPECT_EQ(Count(LevelLines(with.out)), Count(LevelLines(without.out))) << with.out;
    else
        EXPECT_EQ(PlayedLevels(LevelLines(with.out)), PlayedLevels(LevelLines(without.out)));
    EXPECT_TRUE(Has(with.out, "levels played: 2 of 2")) << with.out;
}

TEST_P(BadServers, BundlesEndTheRunWithAClearMessageAndStatus1) {
    TempDir dir;
    BadServer server(GetParam());
    const fs::path trace = dir.path / "trace.txt";
    std::vector<std::string> args = PlayArgs(dir);
    args.insert(args.end(), {"--bundles", server.address(), "--trace", trace.string()});
    const Outcome r = Runway(args, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    // Given up because the start-up failed, not because the frames ran out: a server that never answers is
    // given up at the transport time-out.
    EXPECT_TRUE(Has(r.err, "runway: the start screen did not come up: the start-up could not bind the start screen"))
        << r.err;
    EXPECT_FALSE(Has(r.out, "level 1:")) << r.out;
}

// The scene comes up from the bundles; the first level's bundle then fails: once the loading screen has closed on
// the start screen, the run ends with status 1 and says which level could not be loaded.
TEST_P(BadServers, ALevelBundleThatFailsEndsTheRunWithStatus1) {
    TempDir dir;
    const fs::path served = dir.path / "served";
    fs::copy(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles", served, fs::copy_options::recursive);
    BadServer server(GetParam(), served, "levels_bundle_");
    std::vector<std::string> args = PlayArgs(dir);
    args.insert(args.end(), {"--bundles", server.address()});
    const Outcome r = Runway(args, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "runway: the level of counter 1 could not be loaded")) << r.err;
    EXPECT_FALSE(Has(r.out, "level 1:")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Servers, BadServers,
                         ::testing::Values(Misbehaviour::Refuses, Misbehaviour::Garbage, Misbehaviour::Error500,
                                           Misbehaviour::NeverAnswers),
                         [](const ::testing::TestParamInfo<Misbehaviour>& info) {
                             std::string n = Name(info.param);
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return "_" + n;
                         });

}  // namespace
