// The SDK's content: its configuration resource, the font of its toast, the widget templates and the scene
// roots "VellUtilsPar" and "Canvas" of "Main" and of the test scene.
#include <memory>

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/foundation/TestSceneContent.h"
#include "engine/ui/Graphic.h"
#include "sdk/VellContent.h"

using namespace engine;

RW_CONTENT_BUILDER(sdk_content) {
    content::WriteText(vellcontent::kConfigPath, vellcontent::BuildConfigText());

    auto font = std::make_unique<Font>();
    font->name = "SIMHEI";
    font->fontNames = {"SimHei"};
    Font* simhei = font.get();
    World::Adopt(std::move(font));
    content::WriteAsset(vellcontent::kFontPath, simhei);

    vellcontent::Templates t = vellcontent::BuildTemplates();
    content::WritePrefab(vellcontent::kPrivacyPanelPath, t.privacyPanel);
    content::WritePrefab(vellcontent::kPrivacyWidgetPath, t.privacyWidget);
    content::WritePrefab(vellcontent::kMoreGamesWidgetPath, t.moreGamesWidget);
    content::WritePrefab(vellcontent::kNativeBannerPath, t.nativeBanner);
    content::WritePrefab(vellcontent::kNativeIntersititialPath, t.nativeIntersititial);
    content::WritePrefab(vellcontent::kNativeIconPath, t.nativeIcon);
    content::WritePrefab(vellcontent::kRecommentIconPath, vellcontent::BuildRecommentIcon());

    content::AddSceneRoot("Main", vellcontent::BuildVellUtilsPar(t));
    content::AddSceneRoot("Main", vellcontent::BuildCanvas());
    // The test scene brings the SDK up too.
    content::AddSceneRoot(testscenecontent::kSceneName, vellcontent::BuildVellUtilsPar(t));
    content::AddSceneRoot(testscenecontent::kSceneName, vellcontent::BuildCanvas());
}
