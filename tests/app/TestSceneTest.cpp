// `runway play --scene TestScene`: the developer's test scene from the build's content, tried out to the eraser's
// end by the autoplayer, the same for a seed every time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

TEST(TestScene, PlaysToTheErasersEndAndTheSameEachTime) {
    TempDir dir;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        const fs::path trace = dir.path / ("trace" + std::to_string(run) + ".txt");
        Outcome r = Runway({"play", "--scene", "TestScene", "--save", (dir.path / ("save" + std::to_string(run))).string(),
                            "--trace", trace.string()},
                           dir.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        if (run == 1) {
            EXPECT_EQ(r.out, first);
            break;
        }
        first = r.out;
        // One line: every button pressed, the trigger's collision, and the eraser done with every check cube, in
        // as many frames, steps and strokes as the documents show.
        EXPECT_EQ(r.out, "test scene: 113 frames (1.9 s of game time); the SDK up; pressed 5 buttons (Btn_ZhenDong_1, "
                         "Btn_ZhenDong_2, Btn_ZhenDong_3, Btn_HaoPing, Btn_StringConversion), no rating prompt (none "
                         "allowed), \"2.55\" parsed as 2.55; the trigger went 4.0 forward while the finger was down and "
                         "met testWall; the eraser finished: 12 check cubes wiped in 4 strokes, 50 % of its dirt erased\n");
        // What the scene's own components logged: the height over the target, the parse, what the trigger met.
        const std::string t = ReadFile(trace);
        for (const char* line : {" I 1.5\n", " I 2.55\n", " I testWall\n", " I (0.00, 30.00, 0.00)\n", " R test scene: "})
            EXPECT_TRUE(Has(t, line)) << line;
        EXPECT_FALSE(Has(t, " E ")) << t;
    }
}

TEST(TestScene, AContentFolderWithoutItIsRefusedBeforeAnythingIsMade) {
    TempDir dir;
    fs::create_directories(dir.path / "content");
    Outcome r = Runway({"play", "--scene", "TestScene", "--save", (dir.path / "save").string(), "--content",
                        (dir.path / "content").string()},
                       dir.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "runway: --content: the folder " + (dir.path / "content").string() +
                               " holds no TestScene.scene.json")) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "save"));
}

// A content folder whose test scene is the build's but for one text of it changed (none when `from` is empty).
fs::path ContentWithTestScene(const fs::path& folder, const std::string& from, const std::string& to) {
    const fs::path data = fs::path(RUNWAY_BINARY_DIR) / "content" / "data";
    fs::create_directories(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(data))
        if (e.path().filename() != "TestScene.scene.json") fs::create_symlink(e.path(), folder / e.path().filename());
    std::string scene = ReadFile(data / "TestScene.scene.json");
    if (!from.empty()) {
        const size_t at = scene.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) scene.replace(at, from.size(), to);
    }
    std::ofstream(folder / "TestScene.scene.json") << scene;
    return folder;
}

// A button whose call names no method of the scene logs an error when pressed: the run plays to its end, says so
// last and exits 4; a scene file that is not a scene stops the run before anything is played, and a frame limit
// before the end stops it where it stands, each with status 1.
TEST(TestScene, AnErrorInPlayAFileThatIsNoSceneOrTheFrameLimitSaySoAndSetTheStatus) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> more;
        int status;
        const char* err;
        const char* out;
    };
    const Case cases[] = {
        {"\"method\":\"Btn_ZhenDong_1\"", "\"method\":\"Btn_ZhenDong_0\"", {}, 4,
         "runway: the game logged 1 game error in the test scene (the first: UI event: no method 'Btn_ZhenDong_0' on "
         "'testScene')\n",
         " 50 % of its dirt erased (1 game error)\n"},
        {"{\"roots\":[", "{\"roots\":", {}, 1, "runway: the scene \"TestScene\" could not be loaded from ", ""},
        {"", "", {"--max-frames", "50"}, 1,
         "runway: stopped after 50 frames, waiting a moment after the eraser finished: the limit --max-frames set\n",
         " 50 % of its dirt erased\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TempDir dir;
        const fs::path content = ContentWithTestScene(dir.path / "content", c.from, c.to);
        std::vector<std::string> args = {"play", "--scene", "TestScene", "--save", (dir.path / "save").string(),
                                         "--content", content.string()};
        args.insert(args.end(), c.more.begin(), c.more.end());
        Outcome r = Runway(args, dir.path);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Has(r.err, c.err)) << r.err;
        if (*c.out) {
            EXPECT_TRUE(r.out.ends_with(c.out)) << r.out;
        } else {
            EXPECT_TRUE(Has(r.err, content.string())) << r.err;
            EXPECT_FALSE(Has(r.out, "test scene: ")) << r.out;
        }
    }
}

}  // namespace
