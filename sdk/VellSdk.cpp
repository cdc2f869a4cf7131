/*
 * Applies the settings, makes sure the scene holds what the SDK needs, then launches it. Configure
 * has to come first because the launch can run the facade's whole init before it returns.
 */
#include "sdk/VellSdk.h"

#include "engine/assets/Resources.h"
#include "sdk/Register.h"
#include "sdk/VellContent.h"

using namespace engine;

void VellSdk::Configure(const VellSettings& settings) {
    RegisterSdkTypes();
    VellUtils::ApplySettings(settings);
}

bool VellSdk::BringUp(const VellSettings& settings) {
    Configure(settings);
    if (!GameObject::Find("Canvas")) vellcontent::BuildCanvas(true);
    // A started facade's parent no longer bears this name, so the instance test is what prevents a
    // second one.
    if (!VellUtils::instance && !GameObject::Find("VellUtilsPar")) {
        // The templates as written to content, else built here.
        vellcontent::Templates t;
        t.privacyPanel = Resources::LoadPrefab(vellcontent::kPrivacyPanelPath);
        t.privacyWidget = Resources::LoadPrefab(vellcontent::kPrivacyWidgetPath);
        t.moreGamesWidget = Resources::LoadPrefab(vellcontent::kMoreGamesWidgetPath);
        t.nativeBanner = Resources::LoadPrefab(vellcontent::kNativeBannerPath);
        t.nativeIntersititial = Resources::LoadPrefab(vellcontent::kNativeIntersititialPath);
        t.nativeIcon = Resources::LoadPrefab(vellcontent::kNativeIconPath);
        // One missing prefab discards the loaded ones too: the set comes wholly from content or
        // wholly from code.
        if (!t.privacyPanel || !t.privacyWidget || !t.moreGamesWidget || !t.nativeBanner || !t.nativeIntersititial ||
            !t.nativeIcon)
            t = vellcontent::BuildTemplates();
        vellcontent::BuildVellUtilsPar(t, true);
    }
    VellUtils::LaunchAdCompent();
    return VellUtils::commonIsInit;
}
