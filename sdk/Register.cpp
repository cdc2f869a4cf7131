/*
 * Makes the SDK's components known to the engine by type, then adds the methods that are called by
 * name, from the native layer or from buttons in content. VellUtils receives the native messages,
 * and the widgets receive clicks.
 */
#include "engine/core/Core.h"
#include "sdk/Register.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"
#include "sdk/VellWidgets.h"

using namespace engine;

void RegisterSdkTypes() {
    TypeRegistry::Add<VellUtils>();
    TypeRegistry::Add<VellTimer>();
    TypeRegistry::Add<bannerad>();
    TypeRegistry::Add<insterad>();
    TypeRegistry::Add<NativeBannerAd>();
    TypeRegistry::Add<NativeIntersititialAd>();
    TypeRegistry::Add<NativeIconAd>();
    TypeRegistry::Add<PrivacyWidget>();
    TypeRegistry::Add<MoreGameWidget>();
    TypeRegistry::Add<PrivacyPanel>();
    TypeRegistry::Add<RecommentIcon>();
    // Messages from the native layer to the object "VellUtils".
    MethodRegistry::Add<VellUtils>("rewardVideoAdCallBack", &VellUtils::rewardVideoAdCallBack);
    // The native side picks the method by this text, so it has to match what is sent, character
    // for character.
    MethodRegistry::Add<VellUtils>("KyxEventAd", &VellUtils::KyxEventAd);
    MethodRegistry::Add<VellUtils>("KyxEventAdWithObj", &VellUtils::KyxEventAdWithObj);
    // Button handlers bound in content.
    MethodRegistry::Add<NativeBannerAd>("OnBtnClickListener", &NativeBannerAd::OnBtnClickListener);
    // Seven classes register this same text; the class in the template argument tells the entries
    // apart, so a new widget with a button needs its own line as well as its type above.
    MethodRegistry::Add<NativeIntersititialAd>("OnBtnClickListener", &NativeIntersititialAd::OnBtnClickListener);
    MethodRegistry::Add<NativeIconAd>("OnBtnClickListener", &NativeIconAd::OnBtnClickListener);
    MethodRegistry::Add<PrivacyWidget>("OnBtnClickListener", &PrivacyWidget::OnBtnClickListener);
    MethodRegistry::Add<MoreGameWidget>("OnBtnClickListener", &MoreGameWidget::OnBtnClickListener);
    MethodRegistry::Add<PrivacyPanel>("OnBtnClickListener", &PrivacyPanel::OnBtnClickListener);
    MethodRegistry::Add<RecommentIcon>("OnBtnClickListener", &RecommentIcon::OnBtnClickListener);
}
