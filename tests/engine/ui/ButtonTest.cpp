/*
 * Checks that UI buttons, and the input field and scroll view that share their input path, turn
 * pointer input into calls on components found by method name. The fixture registers the handler
 * methods, then builds an event system, a canvas and a screen object carrying the handlers. A test
 * adds controls under that screen, wires up events, then taps, drags or presses. Handlers append a
 * line to one shared list through a static pointer, so comparing that list checks which methods
 * ran, with which argument and in what order.
 */
#include "UiFixture.h"

namespace uitest {
namespace {

// A screen-like component with handlers bound by name.
class Handlers : public Behaviour {
    RW_COMPONENT(Handlers, Behaviour)
    static inline std::vector<std::string>* calls = nullptr;
    // Does nothing while the pointer is null, so a handler called outside a test's set-up and
    // tear-down leaves no record.
    void Note(const std::string& s) {
        if (calls) calls->push_back(s);
    }
    void Btn_Play() { Note("Btn_Play"); }
    void Btn_OpenBox(int index) { Note("Btn_OpenBox " + std::to_string(index)); }
    void Btn_Volume(float v) { Note("Btn_Volume " + std::to_string(v)); }
    void OnBtnClickListener(const std::string& s) { Note("OnBtnClickListener " + s); }
    void Btn_ClickBtn(GameObject* btnObj) { Note(std::string("Btn_ClickBtn ") + (btnObj ? btnObj->name : "none")); }
    void Btn_Sound(int on) { Note("Btn_Sound " + std::to_string(on)); }
    void Btn_Throw() { throw std::runtime_error("handler failed"); }
};

// Another component on the same object that also has Btn_Play.
class Other : public Behaviour {
    RW_COMPONENT(Other, Behaviour)
    void Btn_Play() {
        // Writes to the same list as Handlers, with a prefix, so the order of calls across both
        // components can be compared.
        if (Handlers::calls) Handlers::calls->push_back("Other.Btn_Play");
    }
};

// Links each name to a member function, since stored calls carry only strings. It runs in every
// SetUp, and the exact comparisons of the list rely on one call per name and component.
void RegisterHandlers() {
    MethodRegistry::Add<Handlers>("Btn_Play", &Handlers::Btn_Play);
    MethodRegistry::Add<Handlers>("Btn_OpenBox", &Handlers::Btn_OpenBox);
    MethodRegistry::Add<Handlers>("Btn_Volume", &Handlers::Btn_Volume);
    MethodRegistry::Add<Handlers>("OnBtnClickListener", &Handlers::OnBtnClickListener);
    MethodRegistry::Add<Handlers>("Btn_Sound", &Handlers::Btn_Sound);
    MethodRegistry::Add<Handlers>("Btn_Throw", &Handlers::Btn_Throw);
    // Object arguments are passed as handles.
    MethodRegistry::Add(Handlers::TypeName, "Btn_ClickBtn", [](Component* c, const MethodArg& a) {
        // The cast gives null when the handle is empty or holds something other than a GameObject;
        // Btn_ClickBtn then records "none" instead of reading a name.
        static_cast<Handlers*>(c)->Btn_ClickBtn(dynamic_cast<GameObject*>(a.object.getObject()));
    });
    MethodRegistry::Add<Other>("Btn_Play", &Other::Btn_Play);
}

class ButtonTest : public UiTest {
protected:
    std::vector<std::string> calls;
    Canvas* canvas = nullptr;
    Handlers* screen = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        RegisterHandlers();
        // The static pointer borrows a member of this fixture object, so it is valid only until
        // TearDown clears it.
        Handlers::calls = &calls;
        MakeEventSystem();
        canvas = MakeCanvas("GameCanvas");
        // The screen object is 1080 by 2400 and centred, so a control at {0, 0} is tapped at (540,
        // 1200), and an offset of 300 up is tapped at y 1500.
        screen = MakeRect("mainUI", canvas->transform(), {}, {1080, 2400})->gameObject()->AddComponent<Handlers>();
    }
    void TearDown() override {
        // Cleared before the base class tears down, so a handler that runs late cannot write
        // through the pointer, and it does not dangle once the fixture is gone.
        Handlers::calls = nullptr;
        UiTest::TearDown();
    }
    // The Image comes first because it is the graphic that raycasts hit. With the 200 by 100 size,
    // a button at {0, 0} covers x 440 to 640 and y 1150 to 1250.
    Button* MakeButton(const std::string& name, Vector2 at = {0, 0}) {
        Image* img = MakeImage(name, screen->transform(), at, {200, 100});
        auto* b = img->gameObject()->AddComponent<Button>();
        b->targetGraphic(img);
        return b;
    }
};

TEST_F(ButtonTest, ClickCallsTheHandlerByNameWithItsArgument) {
    struct Case {
        const char* method;
        CallArgument argument;
        std::function<void(PersistentCall&)> set;
        std::string expected;
    } cases[] = {
        {"Btn_Play", CallArgument::None, [](PersistentCall&) {}, "Btn_Play"},
        {"Btn_OpenBox", CallArgument::Int, [](PersistentCall& c) { c.intArgument = 2; }, "Btn_OpenBox 2"},
        {"Btn_Volume", CallArgument::Float, [](PersistentCall& c) { c.floatArgument = 0.5f; }, "Btn_Volume 0.500000"},
        {"OnBtnClickListener", CallArgument::Text, [](PersistentCall& c) { c.textArgument = "BtnOK"; },
         "OnBtnClickListener BtnOK"},
        {"Btn_ClickBtn", CallArgument::Object,
         [](PersistentCall& c) { c.objectArgument = Ref<GameObject>(GameObject::Find("btn_money")); },
         "Btn_ClickBtn btn_money"},
        {"Btn_Sound", CallArgument::Bool, [](PersistentCall& c) { c.boolArgument = true; }, "Btn_Sound 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        calls.clear();
        Button* b = MakeButton("btn_money");
        PersistentCall& call = b->onClick.AddPersistentCall(screen->gameObject(), c.method, c.argument);
        call.component = "Handlers";
        // The setter runs only after the button exists, because the Object case looks up
        // "btn_money" by name.
        c.set(call);
        Tap({540, 1200});
        EXPECT_EQ(calls, std::vector<std::string>{c.expected});
        // Removes the button at once, so the next round's lookup and tap can only reach the new
        // one at the same place.
        DestroyImmediate(b->gameObject());
    }
}

TEST_F(ButtonTest, StoredCallsRunBeforeListenersAndEveryMatchingComponentIsCalled) {
    screen->gameObject()->AddComponent<Other>();
    Button* b = MakeButton("btn_start");
    b->onClick.AddListener([this] { calls.push_back("listener"); });
    // No component is named here, so both components on the object that have Btn_Play are called.
    // The listener was added first yet is expected last.
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_Play");
    Tap({540, 1200});
    EXPECT_EQ(calls, (std::vector<std::string>{"Btn_Play", "Other.Btn_Play", "listener"}));

    calls.clear();
    // Naming a component narrows the call to that one. RemoveAllListeners drops the code listener
    // but leaves the stored call in place.
    b->onClick.persistentCalls[0].component = "Other";
    b->onClick.RemoveAllListeners();
    b->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"Other.Btn_Play"}));
}

TEST_F(ButtonTest, AButtonCanShowOrHideAnObject) {
    Button* b = MakeButton("btn_close");
    GameObject* panel = MakeRect("tipPanel", screen->transform(), {0, 600})->gameObject();
    PersistentCall& call = b->onClick.AddPersistentCall(panel, "SetActive", CallArgument::Bool);
    // The target here is the GameObject itself rather than a component on it, and SetActive is not
    // among the names this fixture registers.
    call.component = "GameObject";
    call.boolArgument = false;
    b->Press();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ButtonTest, AButtonThatIsNotInteractableStillBlocksButDoesNothing) {
    Button* b = MakeButton("btn_start");
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_Play");
    b->interactable(false);
    Tap({540, 1200});
    EXPECT_TRUE(calls.empty());
    // The button is still the front hit, so a control that is not interactable keeps taps from
    // reaching what lies behind it.
    auto hits = EventSystem::current()->RaycastAll(Vector2(540, 1200));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get(), b->gameObject());
    // Made interactable again first, so that only the disabled state can explain why Press does
    // nothing.
    b->interactable(true);
    b->enabled(false);
    b->Press();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, FailuresInHandlersAreLoggedAndPlayGoesOn) {
    Button* b = MakeButton("btn");
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_Missing");
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_Throw");
    b->onClick.AddPersistentCall(nullptr, "Btn_Play");
    // The one valid call is added last, so its record proves that an unknown method, an exception
    // and a null target each let the remaining calls run.
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_Play");
    LogCapture log;
    Tap({540, 1200});
    EXPECT_TRUE(log.Contains("no method 'Btn_Missing' on 'mainUI'"));
    EXPECT_TRUE(log.Contains("handler failed"));
    EXPECT_TRUE(log.Contains("the target of 'Btn_Play' is missing"));
    EXPECT_EQ(calls, std::vector<std::string>{"Btn_Play"});
}

TEST_F(ButtonTest, ACopiedButtonCallsIntoTheCopiedTreeAndDropsCodeListeners) {
    Button* b = MakeButton("btn_free");
    b->onClick.AddPersistentCall(screen->gameObject(), "Btn_ClickBtn", CallArgument::Object).objectArgument =
        Ref<GameObject>(b->gameObject());
    b->onClick.AddListener([this] { calls.push_back("listener"); });
    GameObject* copy = Instantiate(screen->gameObject(), canvas->transform());
    // The copy lies over the original, so hiding the original leaves the copied button as the one
    // to be tapped.
    screen->gameObject()->SetActive(false);
    auto* cb = copy->GetComponentInChildren<Button>();
    ASSERT_NE(cb, nullptr);
    // Renamed so the recorded name shows which button was passed: the object argument pointed at
    // the original and must now point at its copy.
    cb->gameObject()->name = "btn_free copy";
    Tap({540, 1200});
    EXPECT_EQ(cb->onClick.listenerCount(), 0);
    EXPECT_EQ(cb->onClick.persistentCalls[0].target.get(), copy);
    EXPECT_EQ(calls, std::vector<std::string>{"Btn_ClickBtn btn_free copy"});
}

TEST_F(ButtonTest, PressingAControlSelectsIt) {
    Button* ok = MakeButton("BtnOK", {0, 0});
    MakeButton("BtnClose", {0, 300});
    std::string seen;
    // Reads the selection inside the listener, which shows that selecting happens before the click
    // is delivered.
    ok->onClick.AddListener([&seen] { seen = EventSystem::current()->currentSelectedGameObject()->name; });
    Tap({540, 1200});
    EXPECT_EQ(seen, "BtnOK") << "the handler tells buttons apart by the selected object";
    Tap({540, 1500});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject()->name, "BtnClose");
    Tap({20, 20});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // A control that is not interactable is not selected.
    ok->interactable(false);
    Tap({540, 1200});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, DraggingAScrollViewCancelsTheButtonUnderTheFinger) {
    RectTransform* view = MakeRect("ContentScoView", screen->transform(), {}, {600, 600});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view, {}, {600, 1500});
    content->anchorMin({0.5f, 1});
    content->anchorMax({0.5f, 1});
    content->pivot({0.5f, 1});
    content->anchoredPosition({0, 0});
    scroll->content = Ref<RectTransform>(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* btn = MakeRect("btn", content, {}, {200, 100});
    btn->anchorMin({0.5f, 1});
    btn->anchorMax({0.5f, 1});
    btn->anchoredPosition({0, -100});
    btn->gameObject()->AddComponent<Image>();
    btn->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { calls.push_back("click"); });

    // The view spans y 900 to 1500. The content hangs from its top edge and the button's centre is
    // 100 below that, at y 1400.
    Vector2 at(540, 1200 + 300 - 100);
    ASSERT_EQ(EventSystem::current()->RaycastAll(at).front().gameObject.get(), btn->gameObject());
    Pointer(true, at);
    Pointer(true, at + Vector2(0, 200));
    // The content has moved up 200 with the finger, so the button is at y 1600, under the release
    // point. Only the drag cancelling the press prevents a click.
    Pointer(false, at + Vector2(0, 200));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 200)) << "the content moved with the finger";
    // Scrolling is kept within the content: at most 1500 - 600 up, never below the top.
    scroll->ScrollBy({0, 5000});
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 900));
    scroll->ScrollBy({0, -5000});
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
    // The content is back at 0, so the button is at its first position again, and a plain tap must
    // click despite the earlier cancelled press.
    Tap(at);
    EXPECT_EQ(calls, std::vector<std::string>{"click"});
}

TEST_F(ButtonTest, InputFieldEndsEditingWhenDeselected) {
    RectTransform* r = MakeRect("inputField_SetLevel", screen->transform(), {0, 0}, {400, 100});
    r->gameObject()->AddComponent<Image>();
    auto* field = r->gameObject()->AddComponent<InputField>();
    Text* shown = MakeRect("Text", r)->gameObject()->AddComponent<Text>();
    // Keeps the label out of raycasts, so the tap lands on the field's own Image.
    shown->raycastTarget(false);
    field->textComponent(shown);
    field->contentType(InputContentType::IntegerNumber);
    field->characterLimit(3);
    field->onEndEdit.AddPersistentCall(screen->gameObject(), "OnBtnClickListener");  // the edited text
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&changes](const std::string& t) { changes.push_back(t); });

    field->Type("5");
    EXPECT_EQ(field->text(), "") << "typing needs focus";
    Tap({540, 1200});
    EXPECT_TRUE(field->isFocused());
    // The integer filter drops "a" and "-", leaving "1234", and the limit of 3 cuts that to "123".
    // The whole string gives one change event, not one per character.
    field->Type("1a2-34");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(shown->text(), "123");
    EXPECT_EQ(changes, (std::vector<std::string>{"123"}));
    // Tapping empty space clears the selection, which ends editing and passes the final text to
    // the stored call.
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(calls, std::vector<std::string>{"OnBtnClickListener 123"});

    // Code may set the text at any time; that is a change, not an end of editing.
    field->text("121");
    EXPECT_EQ(changes.back(), "121");
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace uitest
