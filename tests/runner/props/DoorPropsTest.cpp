// The props that choose their version when the level comes up: the correct gates' colour, the make-up table or
// the money gate in its place, the two ad-point variants and the rival's turntable.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/Writer.h"
#include "content/runner/TrackContent.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/MyGameManager.h"
#include "runner/props/DoorProps.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/SmallProps.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/RunnerWorld.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Node;

namespace {

// Builds small prop hierarchies by hand, keeps them inactive while components and switches are
// set, then activates them and checks which material, child or replacement was picked. Gate makes
// a hierarchy, and MaterialOf reads the result back by name against the four materials SetUp puts
// on the main screen. The make-up table tests also write a money-gate prefab into the content
// folder and undo that afterwards. Order matters inside a test: switches and SDK state first, then
// activation, then one frame before colours or rings are read.
class DoorProps : public runnertest::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        setpiecetest::SdkReset();
        // Each material is named after the field that holds it, so a test can tell from the name
        // alone which field a gate's colour came from.
        for (auto [field, name] : {std::pair{&mainUI->door_1_material_blue, "door_1_material_blue"},
                                   std::pair{&mainUI->door_1_material_green, "door_1_material_green"},
                                   std::pair{&mainUI->door_2_material_blue, "door_2_material_blue"},
                                   std::pair{&mainUI->door_2_material_green, "door_2_material_green"}})
            *field = Material::New(name, "Lit");
    }
    void TearDown() override {
        setpiecetest::SdkReset();
        // The asset mode is static, so the remote-bundle setting of one test would otherwise carry
        // over into the next.
        MyGameManager::ResetToBuildDefaults();
        RunnerTest::TearDown();
    }
    // A gate or model with its painted parts, inactive until shown.
    GameObject* Gate(const std::string& name, const std::vector<std::string>& parts) {
        GameObject* gate = Node(nullptr, name);
        // Switched off before anything is added, so that a component attached later does not start
        // until the test activates the gate.
        gate->SetActive(false);
        for (const std::string& path : parts) {
            // Each path is walked from the gate down and reuses nodes that already exist: after
            // quan/quanTx_right/quanTx_right_green, the path ending in quanTx_right_blue adds just
            // its last node.
            GameObject* at = gate;
            size_t start = 0;
            while (start <= path.size()) {
                const size_t slash = path.find('/', start);
                // For doorModePar/door_right the first slash is at 11, so the first part is
                // characters 0 to 10 and the next search starts at 12. No slash is left there, so
                // the rest is the last part and the loop breaks.
                const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                GameObject* next = At(at, part);
                at = next ? next : Node(at, part);
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            // rfind from position 0 is a prefix test. Only the last node of a doorModePar path
            // gets a renderer; the ring paths need none, being judged by their active state.
            if (path.rfind("doorModePar/", 0) == 0) at->AddComponent<MeshRenderer>();
        }
        return gate;
    }
    // A missing part and a renderer without a material both read as "". A part that exists must
    // have a MeshRenderer, because the component is used directly.
    static std::string MaterialOf(GameObject* part) {
        Material* m = part ? part->GetComponent<MeshRenderer>()->sharedMaterial() : nullptr;
        return m ? m->name : "";
    }
};

struct DoorCase {
    const char* rightDoorColor;
    const char* gate;
    const char* part;
    // Marks the tool as correct by hand, which makes even a gate named door_error_ take the
    // colour.
    bool handSetRight;
    const char* expectMaterial;  // "" : the gate keeps its look
};

class DoorColours : public DoorProps, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorColours, TheCorrectGatesTakeTheColourOfTheSwitch) {
    const DoorCase& c = GetParam();
    mainUI->rightDoorColor = c.rightDoorColor;
    GameObject* gate = Gate(c.gate, {c.part});
    auto* tool = gate->AddComponent<GameLineTool>();
    // Set while the gate is inactive, so the tool already has the row's value when it starts.
    tool->isRight_handSet = c.handSetRight;
    gate->SetActive(true);
    Frames(1);
    EXPECT_EQ(MaterialOf(At(gate, c.part)), c.expectMaterial);
    // Checked for error gates too: isGreen follows the switch even when the gate's look is left
    // alone.
    EXPECT_EQ(tool->isGreen, std::string(c.rightDoorColor) == "green");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoorColours,
    ::testing::Values(DoorCase{"green", "door_right_hair_3_1", "doorModePar/door_right", false, "door_1_material_green"},
                      DoorCase{"blue", "door_right_hair_3_1", "doorModePar/door_right", false, "door_1_material_blue"},
                      // Only the exact text: any other, the same word with a capital G included, is blue.
                      DoorCase{"Green", "door_right_hair_3_1", "doorModePar/door_right", false, "door_1_material_blue"},
                      DoorCase{"green", "door_right_outfit_2_2", "doorModePar/door_2_pink", false,
                               "door_2_material_green"},
                      DoorCase{"green", "door_error_hair_3_1", "doorModePar/door_right", false, ""},
                      DoorCase{"green", "door_error_hair_3_1", "doorModePar/door_right", true, "door_1_material_green"}));

// When both parts exist, door_2_pink is painted and door_right keeps its empty renderer. The
// switch is not set here, so the green result rests on its starting value.
TEST_F(DoorProps, ACorrectGateWithTheSecondDoorTakesOnlyItsColour) {
    GameObject* gate = Gate("door_right_outfit_2_2", {"doorModePar/door_2_pink", "doorModePar/door_right"});
    gate->AddComponent<GameLineTool>();
    gate->SetActive(true);
    Frames(1);
    EXPECT_EQ(MaterialOf(At(gate, "doorModePar/door_2_pink")), "door_2_material_green");
    EXPECT_EQ(MaterialOf(At(gate, "doorModePar/door_right")), "");
}

struct RingCase {
    const char* rightDoorColor;
    const char* model;
    const char* shown;  // "": unchanged
};

class RingColours : public DoorProps, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingColours, ACorrectModelShowsTheRingOfTheSwitchsColour) {
    const RingCase& c = GetParam();
    mainUI->rightDoorColor = c.rightDoorColor;
    // Only the model itself starts inactive; both rings are active under it, so choosing a colour
    // means hiding the other ring.
    GameObject* model = Gate(c.model, {"quan/quanTx_right/quanTx_right_green", "quan/quanTx_right/quanTx_right_blue"});
    model->AddComponent<GameLineTool>();
    model->SetActive(true);
    Frames(1);
    // An empty expectation means both rings are still on, so both checks below then expect true.
    const bool unchanged = std::string(c.shown).empty();
    EXPECT_EQ(At(model, "quan/quanTx_right/quanTx_right_green")->activeSelf(), unchanged || std::string(c.shown) == "green");
    EXPECT_EQ(At(model, "quan/quanTx_right/quanTx_right_blue")->activeSelf(), unchanged || std::string(c.shown) == "blue");
}

INSTANTIATE_TEST_SUITE_P(Table, RingColours,
                         ::testing::Values(RingCase{"green", "model_right_head_10_15", "green"},
                                           RingCase{"blue", "model_right_head_10_15", "blue"},
                                           RingCase{"green", "model_error_head_10_15", ""}));

// ---- the make-up table ----

class MakeUpTable : public DoorProps {
protected:
    void SetUp() override {
        DoorProps::SetUp();
        GameObject* tpl = GameObject::Create(HuaZhuanTai::kMoneyDoor, false);
        // An offset that is not zero, so the test can see that the replacement keeps the prefab's
        // own local position.
        tpl->transform()->localPosition(Vector3(0.5f, 0, 0));
        GameObject* part = GameObject::Create("doorModePar", false);
        part->transform()->SetParent(tpl->transform(), false);
        GameObject* door = GameObject::Create("door_right", false);
        door->transform()->SetParent(part->transform(), false);
        door->AddComponent<MeshRenderer>();
        // The shared content has its own money door: it is put back afterwards, and the resource cache
        // forgotten both ways, so that no test sees the other's door whatever ran before.
        std::ifstream in(MoneyDoorFile(), std::ios::binary);
        // Must be read before WritePrefab overwrites the file. If there is no file the string
        // stays empty, which TearDown takes as the sign to delete the test's door.
        sharedMoneyDoor.assign(std::istreambuf_iterator<char>(in), {});
        content::WritePrefab("Prefabs/door_right_money_1_50", tpl);
        Resources::ClearCache();
        row = Node(nullptr, "4");
        table = Node(row, "HuazhuangtaiTool");
        // The table decides during activation, so it has to stay off until the test has set the
        // SDK state.
        table->SetActive(false);
        table->AddComponent<HuaZhuanTai>();
    }
    void TearDown() override {
        if (sharedMoneyDoor.empty())
            std::filesystem::remove(MoneyDoorFile());
        else
            std::ofstream(MoneyDoorFile(), std::ios::binary) << sharedMoneyDoor;
        Resources::ClearCache();
        DoorProps::TearDown();
    }
    // Has to name the same file that WritePrefab writes in SetUp, or saving and restoring would
    // miss it.
    static std::string MoneyDoorFile() { return content::OutputRoot() + "/Prefabs/door_right_money_1_50.prefab.json"; }
    GameObject* MoneyDoor() const { return At(row, HuaZhuanTai::kMoneyDoor); }
    std::string sharedMoneyDoor;
    GameObject* row = nullptr;
    GameObject* table = nullptr;
};

TEST_F(MakeUpTable, WithTheSwitchOnAndTheSdkReadyTheTableStays) {
    setpiecetest::SdkReady(R"({"showMakeup":"true"})");
    // No frame is run before the checks: the choice is complete when SetActive returns.
    table->SetActive(true);
    EXPECT_TRUE(table->activeSelf());
    EXPECT_EQ(MoneyDoor(), nullptr);
}

struct MoneyDoorCase {
    const char* config;
    // When false, the config is still supplied but the SDK has not reported ready.
    bool ready;
    bool adsOn;
};

class MoneyDoorInstead : public MakeUpTable, public ::testing::WithParamInterface<MoneyDoorCase> {};

TEST_P(MoneyDoorInstead, OtherwiseAGreenMoneyGateTakesItsPlace) {
    const MoneyDoorCase& c = GetParam();
    if (c.ready)
        setpiecetest::SdkReady(c.config);
    else
        setpiecetest::SdkNotReady(c.config);
    VellUtils::openAd = c.adsOn;
    table->SetActive(true);
    EXPECT_FALSE(table->activeSelf());
    GameObject* door = MoneyDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->transform()->localPosition(), Vector3(0.5f, 0, 0));
    // The prefab written in SetUp has no GameLineTool, so this one was added when the gate was put
    // in place.
    ASSERT_NE(door->GetComponent<GameLineTool>(), nullptr);
    // The gate stands there at once, but its colour is read only after a frame, as for the other
    // gates.
    Frames(1);
    EXPECT_EQ(MaterialOf(At(door, "doorModePar/door_right")), "door_1_material_green");
    // Ads on and a ready signal now supply what the not-ready and ads-off rows lacked, yet the
    // choice made at activation must hold.
    VellUtils::openAd = true;
    setpiecetest::EmitReady();
    EXPECT_FALSE(table->activeSelf()) << "a later answer changes nothing";
    // The hidden table and one gate; a second replacement would make it three.
    EXPECT_EQ(row->transform()->childCount(), 2);
}

// One reason per row: the switch is off, the key is absent, the value is a JSON boolean instead of
// the text "true", the SDK is not ready, or ads are off.
INSTANTIATE_TEST_SUITE_P(Table, MoneyDoorInstead,
                         ::testing::Values(MoneyDoorCase{R"({"showMakeup":"false"})", true, true},
                                           MoneyDoorCase{R"({})", true, true},
                                           MoneyDoorCase{R"({"showMakeup":true})", true, true},
                                           MoneyDoorCase{R"({"showMakeup":"true"})", false, true},
                                           MoneyDoorCase{R"({"showMakeup":"true"})", true, false}));

TEST_F(MakeUpTable, FromRemoteBundlesNoTableAndNoMoneyGate) {
    setpiecetest::SdkReady(R"({"showMakeup":"true"})");
    // The switch and the SDK would both allow the table here, so the asset mode alone removes it,
    // and without a gate in its place.
    MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
    table->SetActive(true);
    EXPECT_FALSE(table->activeSelf());
    EXPECT_EQ(MoneyDoor(), nullptr);
}

TEST_F(MakeUpTable, TheLayoutsTableDecidesWhenItComesUp) {
    setpiecetest::SdkNotReady(R"({"showMakeup":"true"})");
    // This table comes up inside the call, so the SDK state is set before it. The fixture's own
    // table in the same row stays inactive, so the money gate comes from the new one.
    GameObject* layoutTable = content::track::AddMakeUpTable(row);
    EXPECT_FALSE(layoutTable->activeSelf());
    EXPECT_NE(MoneyDoor(), nullptr);
}

// ---- the ad-point variants and the rival's turntable ----

TEST_F(DoorProps, TheAdPointSwitchKeepsOneVariant) {
    for (bool open : {true, false}) {
        mainUI->isOpenAdPoint_Level_5 = open;
        GameObject* slot = Node(nullptr, "slot");
        slot->SetActive(false);
        GameObject* adPoint = Node(slot, "adPoint");
        adPoint->AddComponent<AdPointLevel_5>();
        GameObject* other = Node(slot, "money");
        // Starts in the state it must end in, so the check on it shows that the ad point leaves
        // its neighbour alone.
        other->SetActive(!open);
        slot->SetActive(true);
        Frames(1);
        EXPECT_EQ(adPoint->activeSelf(), open);
        EXPECT_EQ(other->activeSelf(), !open);
    }
}

TEST_F(DoorProps, TheRivalsTurntableStandsStillAndThePlayersTurns) {
    for (const char* line : {"aiLine", "playerLine"}) {
        // The two passes differ only in the name at the top of the hierarchy, so that name is what
        // decides whether the mover stays enabled.
        GameObject* lunPan = Node(Node(Node(nullptr, line), "6"), "lunPan");
        lunPan->SetActive(false);
        auto* mover = lunPan->AddComponent<GameTool_Left_Right_Move>();
        Node(lunPan, "niBaTool_1_error")->AddComponent<niBaTool_1>();
        lunPan->SetActive(true);
        Frames(1);
        EXPECT_EQ(mover->enabled(), std::string(line) == "playerLine") << line;
    }
}

}  // namespace
