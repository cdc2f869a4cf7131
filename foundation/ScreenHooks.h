#pragma once
// Calls from the foundation into behaviour that the screens' own code provides. The screens set them when
// their types are registered; unset, the call is skipped.
#include <functional>
#include <string>

struct ScreenHooks {
    // The tip overlay's common tip (KO_TipUI::ShowCommonTip): a good or a bad tip with a text.
    static inline std::function<void(bool isGood, const std::string& tipText)> showCommonTip;
};
