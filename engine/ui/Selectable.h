#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that a press selects (it becomes the event system's selected object) when interactable.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other) = default;
    static constexpr const char* TypeName = "Selectable";
    const char* GetTypeName() const override { return TypeName; }
    void VisitFields(FieldVisitor& v) override;

    bool interactable() const { return interactable_; }
    void interactable(bool i) { interactable_ = i; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void targetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData&) override {}
    // Called by the event system when the selection moves to or away from this object.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

// A clickable control: onClick runs on a click (press and release on the same button) while interactable.
class Button : public Selectable, public IPointerClickHandler {
    RW_COMPONENT(Button, Selectable)
    Button() = default;
    void VisitFields(FieldVisitor& v) override;
    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code (as a keyboard submit would): nothing when not interactable or inactive.
    void Press();

    UiEvent onClick;
};

enum class InputContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

// A text entry. Selecting it starts editing; deselecting it (or DeactivateInputField) ends editing and fires
// onEndEdit with the text. Setting the text fires onValueChanged when it changes.
class InputField : public Selectable {
    RW_COMPONENT(InputField, Selectable)
    InputField() = default;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override { Show(); }
    // Editing ends when the field goes away.
    void OnDisable() override;

    const std::string& text() const { return text_; }
    void text(const std::string& t);
    int characterLimit() const { return characterLimit_; }
    void characterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    InputContentType contentType() const { return contentType_; }
    void contentType(InputContentType t) { contentType_ = t; }
    bool readOnly() const { return readOnly_; }
    void readOnly(bool r) { readOnly_ = r; }
    Text* textComponent() const { return textComponent_.get(); }
    void textComponent(Text* t) { textComponent_ = Ref<Text>(t); }
    Graphic* placeholder() const { return placeholder_.get(); }
    void placeholder(Graphic* g) { placeholder_ = Ref<Graphic>(g); }
    bool isFocused() const { return focused_; }

    void ActivateInputField() { Select(); }
    void DeactivateInputField();
    // Keyboard entry while editing: appends what the content type and limit allow.
    void Type(const std::string& characters);

    void OnSelect() override;
    void OnDeselect() override;

    UiTextEvent onValueChanged;
    UiTextEvent onEndEdit;

private:
    void Show();
    std::string text_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    bool readOnly_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

// A scroll view: dragging moves the content inside the viewport along the enabled axes, kept so the content
// covers the viewport (clamped; the elastic kind is clamped too, as there is no animation headless).
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RW_COMPONENT(ScrollRect, Behaviour)
    ScrollRect() = default;
    void VisitFields(FieldVisitor& v) override;

    enum class MovementType { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData&) override {}
    // Moves the content by a distance in canvas units, then keeps it within bounds.
    void ScrollBy(Vector2 delta);

private:
    bool dragging_ = false;
};

}  // namespace engine
