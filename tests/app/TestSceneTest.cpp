// `runway play --scene TestScene`: the developer's test scene from the build's content, tried out to the eraser's
// end by the autoplayer, the same for a seed every time.
#include <gtest/gtest.h>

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
        // One line: every button pressed, the trigger's collision, and the eraser done with every check cube.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
        for (const char* part : {"test scene: ", "the SDK up; ", "pressed 5 buttons (Btn_ZhenDong_1, Btn_ZhenDong_2, "
                                 "Btn_ZhenDong_3, Btn_HaoPing, Btn_StringConversion), no rating prompt (none allowed), "
                                 "\"2.55\" parsed as 2.55; ", " forward while the finger was down and met testWall; ",
                                 "the eraser finished: 12 check cubes wiped in "})
            EXPECT_TRUE(Has(r.out, part)) << part << " in " << r.out;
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

}  // namespace
