/*
 * Both answers go through Btn_Close, which clicks and hides the prompt; FiveStart opens the review
 * page after that.
 */
#include "screens/KO_HaoPingUI.h"

#include "foundation/KO_AudioManager.h"
#include "foundation/ProjectStart.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellUtils.h"

void KO_HaoPingUI::OneStart() { Btn_Close(); }

void KO_HaoPingUI::FiveStart() {
    Btn_Close();
    VellUtils::GoToAppShopGoodReview();
}

void KO_HaoPingUI::Btn_Close() {
    screens::Click();
    gameObject()->SetActive(false);
}
