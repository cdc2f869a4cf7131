/*
 * Turns pointer, selection and typing input into button presses, text edits and scrolling. A left
 * press on an interactable control asks the current event system to select it. The input field
 * takes focus in OnSelect, accepts typing while focused and reports the end of the edit when focus
 * goes. Typed and assigned text share one setter, which limits, shows and reports it. Scrolling
 * moves the content first and then corrects its place against the viewport.
 */
#include "engine/ui/Selectable.h"

#include <cctype>

#include "engine/ui/Canvas.h"

namespace engine {

// ---- Selectable ----

void Selectable::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v("interactable", interactable_);
    v("targetGraphic", targetGraphic_);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    Select();
}

// ---- Button ----

void Button::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

void Button::Press() {
    // Checked here and not in the click handler, so other callers of Press are held to the same
    // conditions.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- InputField ----

void InputField::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("text", text_);
    v("characterLimit", characterLimit_);
    v("contentType", contentType_);
    v("readOnly", readOnly_);
    v("textComponent", textComponent_);
    v("placeholder", placeholder_);
    v("onValueChanged", onValueChanged);
    v("onEndEdit", onEndEdit);
}

void InputField::OnDisable() { DeactivateInputField(); }

// Masking affects only the text component's copy; text_ keeps the real characters, and listeners
// receive those.
void InputField::Show() {
    if (Text* t = textComponent_.get()) t->text(contentType_ == InputContentType::Password || contentType_ == InputContentType::Pin
                                                    ? std::string(text_.size(), '*')
                                                    : text_);
    if (Graphic* p = placeholder_.get()) p->enabled(text_.empty());
}

void InputField::text(const std::string& t) {
    std::string value = t;
    // A limit of 0 or less means no limit; with a limit of 4, "abcdef" becomes "abcd".
    if (characterLimit_ > 0 && static_cast<int>(value.size()) > characterLimit_) value.resize(size_t(characterLimit_));
    if (value == text_) {
        // The text component can be out of step even when the value is equal, since VisitFields
        // writes text_ without showing it. Listeners are not called.
        Show();
        return;
    }
    text_ = value;
    Show();
    // Invoked last, so listeners find the new text already stored and shown.
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& characters) {
    if (!focused_ || readOnly_) return;
    // Characters gather in a copy, so one call reports at most one change, however many are typed.
    std::string value = text_;
    for (char ch : characters) {
        // The cctype functions need a value in the unsigned char range; a negative char would be
        // undefined behaviour.
        auto uc = static_cast<unsigned char>(ch);
        bool ok = true;
        switch (contentType_) {
            case InputContentType::IntegerNumber:
            case InputContentType::Pin:
                // The sign test looks at the copy, including characters just accepted: "1-2" typed
                // into an empty integer field gives "12".
                ok = std::isdigit(uc) || (ch == '-' && value.empty() && contentType_ == InputContentType::IntegerNumber);
                break;
            case InputContentType::DecimalNumber:
                ok = std::isdigit(uc) || (ch == '-' && value.empty()) || (ch == '.' && value.find('.') == std::string::npos);
                break;
            case InputContentType::Alphanumeric: ok = std::isalnum(uc) != 0; break;
            default: break;
        }
        // A refused character is skipped and the rest go on, so "1.2.3" in an empty decimal field
        // gives "1.23". A full field ends the loop.
        if (!ok) continue;
        if (characterLimit_ > 0 && static_cast<int>(value.size()) >= characterLimit_) break;
        value += ch;
    }
    text(value);
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that causes another deactivation does not report the
    // end twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

// ---- ScrollRect ----

void ScrollRect::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) { dragging_ = e.button == InputButton::Left; }

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left) return;
    const Canvas* c = GetComponentInParent<Canvas>();
    float scale = c ? c->scaleFactor() : 1.0f;
    // Dividing by the scale factor turns the drag into canvas units: 30 at a factor of 2 moves the
    // content by 15. A factor of zero or less counts as 1.
    ScrollBy(e.delta / (scale > 0 ? scale : 1.0f));
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* ct = content.get();
    // With no viewport set, this object's own rectangle serves as one.
    const RectTransform* view = viewport ? viewport.get() : dynamic_cast<RectTransform*>(transform());
    if (!ct || !view) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    ct->anchoredPosition(ct->anchoredPosition() + delta);
    if (movementType == MovementType::Unrestricted) return;
    // The content's box in the viewport's space; a box smaller than the viewport grows around its pivot.
    auto corners = ct->GetWorldCorners();
    // The bounds start inside out, so the first corner replaces both.
    Vector2 mn(1e30f, 1e30f), mx(-1e30f, -1e30f);
    for (const Vector3& w : corners) {
        Vector2 l(view->InverseTransformPoint(w));
        mn = Vector2::Min(mn, l);
        mx = Vector2::Max(mx, l);
    }
    Rect vr = view->rect();
    Vector2 vmin(vr.xMin(), vr.yMin()), vmax(vr.xMax(), vr.yMax());
    Vector2 offset;
    for (int i = 0; i < 2; ++i) {
        float size = mx[i] - mn[i], viewSize = vmax[i] - vmin[i];
        if (size < viewSize) {
            // Content 60 high in a viewport of 100 grows by 40. With pivot 1 all of it goes on the
            // low side, so the content rests against the upper edge.
            float grow = viewSize - size;
            mn[i] -= grow * ct->pivot()[i];
            mx[i] += grow * (1.0f - ct->pivot()[i]);
        }
        // A negative minOffset is a gap at the low side, a positive maxOffset one at the high
        // side. For a viewport from -50 to 50 and content from -30 to 170, minOffset is -20, which
        // closes the gap. The 0.001 margin ignores rounding noise.
        float minOffset = vmin[i] - mn[i], maxOffset = vmax[i] - mx[i];
        if (minOffset < -0.001f)
            offset[i] = minOffset;
        else if (maxOffset > 0.001f)
            offset[i] = maxOffset;
    }
    if (offset.sqrMagnitude() > 0) {
        // The offset is in viewport units; move the content by it in its parent's units.
        Vector3 a = view->TransformPoint(Vector3::zero()), b = view->TransformPoint(Vector3(offset.x, offset.y, 0));
        // Subtracting two converted points cancels the positions and leaves rotation and scale.
        // Without a parent, world units are used as they are.
        const Transform* parent = ct->parent();
        Vector3 la = parent ? parent->InverseTransformPoint(a) : a, lb = parent ? parent->InverseTransformPoint(b) : b;
        ct->anchoredPosition(ct->anchoredPosition() + Vector2(lb - la));
    }
}

}  // namespace engine
