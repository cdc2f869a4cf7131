/*
 * Runs a developer panel whose buttons change the saved level, erase saved data, speed up the
 * player's runner or move it to the finish, together with a long-press opener, a frame-rate
 * readout and small test components. The level buttons pass their number through the input field
 * as text, and only the set button stores it and reloads the scene. The runner is reached through
 * the main UI as a plain component, and its fields are found by name with a visitor, so renaming
 * those fields breaks the speed and finish buttons at run time, not at compile time.
 */
#include "foundation/TestUI.h"

#include "engine/input/Input.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "screens/KO_MainUI.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

// Reaches one declared field of a component by name. The panel touches two fields of the player's runner
// ("playerSum" and "playerSumMoveSpeed"), whose class belongs to the level runner.
class FieldProbe : public FieldVisitor {
public:
    // The pointers stay null when no field of that kind and name is visited, so callers must test
    // them. They point into the visited component and are valid only as long as it lives.
    explicit FieldProbe(std::string name) : name_(std::move(name)) {}
    float* floatField = nullptr;
    RefBase* refField = nullptr;
    void Visit(const char* n, float& v) override {
        if (name_ == n) floatField = &v;
    }
    void VisitRef(const char* n, RefBase& r, const RefType&) override {
        if (name_ == n) refField = &r;
    }
    // Lists and nested structs are skipped, so only fields the component reports directly can be
    // found.
    void VisitList(const char*, ListAccess&) override {}
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>&) override {}

private:
    std::string name_;
};

// Null when the start object, the main UI or the runner is absent, or when the referenced object
// is not a component. Callers turn that null into an error of their own.
Component* PlayerRunner() {
    if (!ProjectStart::Instance || !ProjectStart::Instance->mainUI) return nullptr;
    return dynamic_cast<Component*>(ProjectStart::Instance->mainUI->levelPlayer.getObject());
}

GameObject* RunnerRoot(Component* runner) {
    FieldProbe probe("playerSum");
    runner->VisitFields(probe);
    if (!probe.refField) throw NullReferenceError("Btn_GuoGuan: the player's runner has no playerSum");
    Object* o = probe.refField->getObject();
    // The reference may hold a game object or a component on it; both lead to the same game
    // object. An empty reference fails both casts and ends in the throw below.
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    throw NullReferenceError("Btn_GuoGuan: the player's runner's playerSum is empty");
}

void SetRunnerSpeed(float speed) {
    Component* runner = PlayerRunner();
    if (!runner) throw NullReferenceError("Btn_AppPlayerSpeed: no player's runner");
    FieldProbe probe("playerSumMoveSpeed");
    runner->VisitFields(probe);
    if (!probe.floatField) throw NullReferenceError("Btn_AppPlayerSpeed: the runner has no playerSumMoveSpeed");
    *probe.floatField = speed;
}

// The variable needs no initial value because the parser writes its result on failure too. A
// number outside the 32-bit range also counts as unparsable.
int32_t ParsedLevel(const Ref<InputField>& field) {
    int32_t v;
    StringConversion::TryParseInt(field->text(), v);  // unparsable text gives 0
    return v;
}

}  // namespace

// The running counters frames and timeElapsed are not reported, so a visitor cannot reach them by
// name.
void TestUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("isOpen", isOpen);
    v("content", content);
    v("zhanKaiText", zhanKaiText);
    v("inputField_SetLevel", inputField_SetLevel);
    v("fpsText", fpsText);
    v("platmText", platmText);
    v("fastSpeedText", fastSpeedText);
    v("playerOriginSpeed", playerOriginSpeed);
}

void TestUI::Start() {
    std::string label;
    // The first match wins: the editor comes before any platform, and the two host checks come
    // before the general WebGL one, which would otherwise hide them. With no match the label is
    // empty.
    if (Application::isEditor())
        label = "编辑器";
    else if (Application::platform() == RuntimePlatform::Android)
        label = "安卓";
    else if (PlatUtils::isWechat())
        label = "微信";
    else if (PlatUtils::isOppoKyx())
        label = "OPPO";
    else if (Application::platform() == RuntimePlatform::WebGLPlayer)
        label = "浏览器";
    platmText->text(label);
}

// Runs at each enabling, so a number typed but not stored is replaced by the saved level.
void TestUI::OnEnable() {
    inputField_SetLevel->text(std::to_string(ProjectStart::Instance->saveManager->CuurrLevel()));
}

void TestUI::Update() {
    frames += 1;
    timeElapsed += Time::deltaTime;
    if (timeElapsed >= 1.0f) {
        // Averages over the real length of the window: 31 frames in 1.02 s give 30.4, shown as 30.
        fpsText->text("帧数:" + std::to_string(Mathf::RoundToInt(frames / timeElapsed)));
        frames = 0;
        // Subtracting keeps the excess, here 0.02 s, as the start of the next window.
        timeElapsed -= 1.0f;
    }
}

void TestUI::Btn_zhanKaiShouQi() {
    isOpen = !isOpen;
    content->SetActive(isOpen);
    // The caption names what the next press will do: collapse while the body is open, expand while
    // it is closed.
    zhanKaiText->text(isOpen ? "收起" : "展开");
}

void TestUI::Btn_SetLevel() {
    // The number must be stored before the reload, since the panel reads the saved level again
    // when it is enabled.
    ProjectStart::Instance->saveManager->CuurrLevel(ParsedLevel(inputField_SetLevel));
    ProjectCommonFun::ReloadScene();
}

// The field holds any typed number: the step wraps around at the 32-bit limits.
void TestUI::Btn_addLevelNum() {
    inputField_SetLevel->text(std::to_string(WrapAdd(ParsedLevel(inputField_SetLevel), 1)));
}

void TestUI::Btn_subLevelNum() {
    int32_t v = WrapSub(ParsedLevel(inputField_SetLevel), 1);
    // From 1 the step gives 0 and so the last level; empty text parses as 0, gives -1 and ends
    // there too.
    if (v < 1) v = MyGameManager::maxLevel;
    inputField_SetLevel->text(std::to_string(v));
}

void TestUI::Btn_ClearGameData() {
    PlayerPrefs::DeleteAll();
    // Saves at once so that the erasure does not wait for some later save.
    PlayerPrefs::Save();
    Debug::Log("清除游戏存档成功。");
}

void TestUI::Btn_AppPlayerSpeed() {
    // The caption itself is the switch's state, so its text must match the strings here exactly.
    // Any other text counts as on, and the press then returns to normal speed.
    if (fastSpeedText->text() == "加速:关") {
        fastSpeedText->text("加速:开");
        // Computed from the stored normal speed, not the current one, so repeated presses never
        // compound: 1 becomes 5, then 1 again.
        SetRunnerSpeed(playerOriginSpeed * 5);
    } else {
        fastSpeedText->text("加速:关");
        SetRunnerSpeed(playerOriginSpeed);
    }
}

void TestUI::Btn_GuoGuan() {
    if (!ProjectStart::Instance || !ProjectStart::Instance->mainUI) return;
    KO_MainUI* mainUI = ProjectStart::Instance->mainUI.get();
    GameObject* platform = nullptr;
    if (mainUI->endLeiTai_1 && mainUI->endLeiTai_1->activeInHierarchy()) platform = mainUI->endLeiTai_1.get();
    // Checked last, so the second platform wins when both are active. With neither active the
    // press does nothing.
    if (mainUI->endLeiTai_2 && mainUI->endLeiTai_2->activeInHierarchy()) platform = mainUI->endLeiTai_2.get();
    if (!platform) return;
    Transform* point = platform->transform()->Find("playerQuickLevelPoint");
    if (!point) throw NullReferenceError("Btn_GuoGuan: the platform has no playerQuickLevelPoint");
    Component* runner = PlayerRunner();
    if (!runner) throw NullReferenceError("Btn_GuoGuan: no player's runner");
    GameObject* root = RunnerRoot(runner);
    // The root takes the point's world pose first; the runner's own offset and turn relative to
    // its parent are then cleared.
    root->transform()->SetPositionAndRotation(point->position(), point->rotation());
    runner->transform()->SetLocalPositionAndRotation(Vector3::zero(), Quaternion::identity());
}

// ---- CheckOpenTestUI ----

void CheckOpenTestUI::OnPointerDown(PointerEventData&) {
    canCheck = true;
    pressTime = 0;
}

void CheckOpenTestUI::OnPointerUp(PointerEventData&) {
    canCheck = false;
    pressTime = 0;
}

void CheckOpenTestUI::FixedUpdate() {
    if (!canCheck) return;
    pressTime += Time::fixedDeltaTime;
    if (pressTime >= 10.0f) {
        // Ends the count so that one hold opens the panel once; a new press is needed to start
        // again.
        canCheck = false;
        pressTime = 0;
        ProjectStart::Instance->testUI->gameObject()->SetActive(true);
        MyGameManager::test_isOpenTestUI = true;
    }
}

// ---- FpsUI ----

void FpsUI::Update() {
    // updateFrequency is the number of seconds between refreshes, not a rate. Unscaled time keeps
    // the figure right when the game is slowed or paused.
    frameCount += 1;
    timer += Time::unscaledDeltaTime;
    if (timer >= updateFrequency) {
        text->text("帧数:" + std::to_string(Mathf::RoundToInt(static_cast<float>(frameCount) / timer)));
        timer = 0;
        frameCount = 0;
    }
}

// ---- test scene ----

void TestScene::Start() { VellUtils::LaunchAdCompent(); }
void TestScene::Btn_ZhenDong_1() { VellUtils::Vibrate(20); }
void TestScene::Btn_ZhenDong_2() { VellUtils::Vibrate(1000); }
void TestScene::Btn_ZhenDong_3() { VellUtils::Vibrate(3000); }
void TestScene::Btn_HaoPing() {
    if (VellUtils::isShowGoodReview()) haoPingUI->SetActive(true);
}

void TestScript::Start() {
    Debug::Log(MyTool::FormatGeneral7(transform()->position().y - target->position().y));
}

void TestTrigger::Update() {
    // Moves along the object's own forward axis at 10 units per second, whatever the frame rate.
    if (Input::GetMouseButton(0) || Input::touchCount() > 0)
        transform()->Translate(Vector3::forward() * (10.0f * Time::deltaTime), Space::Self);
}

void TestTrigger::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) Debug::Log(collision.gameObject->name);
}

void ShowObjLocalAngle::Update() { Debug::Log(transform()->localEulerAngles().ToString()); }

void StringConversionTest::Test() {
    float v = 0.5f;
    // A failed parse overwrites the variable with 0, so the fallback has to be assigned again
    // here.
    if (!StringConversion::TryParseFloat("2.55", v)) v = 0.5f;
    result = v;
    Debug::Log(MyTool::FormatGeneral7(result));
}
