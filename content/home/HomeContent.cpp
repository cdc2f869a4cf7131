// The home's content so far: the collection-complete screen's children, its stand in the show-model scene and
// the two stage animals.
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "home/KO_ShouJiFinishUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

GameObject* BuildStageAnimal(const std::string& name, Color colour) {
    GameObject* root = GameObject::Create(name, false);
    GameObject* body = Node("body", root);
    auto* skeleton = body->AddComponent<SkeletonPlayer>();
    skeleton->skeletonData = SkeletonOf(name, {{"idle", 2.0f}});
    skeleton->startingAnimation = "idle";
    skeleton->startingLoop = true;
    skeleton->color(colour);
    return root;
}

const bool registered = [] {
    foundationcontent::AddScreenFiller("shouJiFinishUI", [](GameObject* screen) {
        Label(screen, "title", "Collection complete!", {0, 700}, 60);
        ButtonTo(screen, "btn_back", {0, -900}, screen, "Btn_Back");
    });
    // The stands: the collection screen's own, under the holder the start screen switches between.
    foundationcontent::AddScreenFiller("Scenes/ShowModeScene", [](GameObject* scene) {
        Transform* found = scene->transform()->Find("showModelPars");
        GameObject* pars = found ? found->gameObject() : Node("showModelPars", scene);
        GameObject* stand = Node("ShouJiFinishUIModePar", pars, {0, 0, 3});
        Transform* canvas = scene->transform()->root()->Find("GameCanvas");
        if (!canvas) return;
        if (Transform* t = canvas->Find("shouJiFinishUI"))
            if (auto* ui = t->gameObject()->GetComponent<KO_ShouJiFinishUI>()) ui->showModePar = stand;
        if (Transform* t = canvas->Find("mainUI"))
            if (auto* ui = t->gameObject()->GetComponent<KO_MainUI>()) ui->showModelPars = pars;
    });
    return true;
}();

}  // namespace

RW_CONTENT_BUILDER(home_content) {
    content::WritePrefab(KO_ShouJiFinishUI::StageAnimalPath(1), BuildStageAnimal("haiMa", Color(0.4f, 0.7f, 1, 1)));
    content::WritePrefab(KO_ShouJiFinishUI::StageAnimalPath(2), BuildStageAnimal("lu", Color(0.8f, 0.6f, 0.3f, 1)));
}
