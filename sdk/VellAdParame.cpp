/*
 * Builds the placement records and turns them into log text and JSON. The constructors delegate
 * down to the default one, so a record starts with the current screen size and keeps the header's
 * defaults for whatever the caller leaves out. ToJson produces the form that the Android agent
 * sends.
 */
#include "sdk/VellAdParame.h"

#include "sdk/VellFormat.h"

using engine::JsonValue;

VellAdParame::VellAdParame() : winSizeWidth(vell::ScreenWidth()), winSizeHeight(vell::ScreenHeight()) {}

VellAdParame::VellAdParame(int32_t location_, bool isTimeRefresh_) : VellAdParame() {
    location = location_;
    isTimeRefresh = isTimeRefresh_;
}

VellAdParame::VellAdParame(engine::Transform* parent_, float left_, float top_, float right_, float bottom_)
    : VellAdParame() {
    parent = parent_;
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
}

VellAdParame::VellAdParame(engine::Transform* parent_, float left_, float top_, float right_, float bottom_,
                           float scale_)
    : VellAdParame(parent_, left_, top_, right_, bottom_) {
    scale = scale_;
}

std::string VellAdParame::ToString() const {
    // The parent may be unset or gone, so the name is read only after this check and is left blank
    // otherwise.
    const engine::Transform* p = parent.get();
    return "adParame: #location=" + std::to_string(location) + "  #parent=" + (p ? p->gameObject()->name : "") +
           " #left=" + vell::FloatText(left) + " #top=" + vell::FloatText(top) + " #right=" + vell::FloatText(right) +
           " #bottom=" + vell::FloatText(bottom) + " #scale=" + vell::FloatText(scale);
}

JsonValue VellAdParame::ToJson() const {
    JsonValue json = JsonValue::Object();
    json.Set("location", location);
    json.Set("isTimeRefresh", isTimeRefresh);
    // A scene object cannot travel as JSON, so the key stays in its place with a null value.
    json.Set("parent", nullptr);
    json.Set("left", left);
    json.Set("top", top);
    json.Set("right", right);
    json.Set("bottom", bottom);
    json.Set("scale", scale);
    json.Set("winSizeWidth", winSizeWidth);
    json.Set("winSizeHeight", winSizeHeight);
    return json;
}

std::string VellAdConfig::ToString() const {
    return "#location=" + std::to_string(location) + " #show_banner_ad=" + vell::BoolText(show_banner_ad) +
           " #show_intersitial_ad=" + vell::BoolText(show_intersitial_ad);
}
