/*
 * Adds the UI component types and the font asset type to their registries, leaving out the bases
 * Graphic and Selectable, and then makes sure that the UI hooks are in place.
 */
#include "engine/ui/Register.h"

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiHooks.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::Add<RectTransform>();
    TypeRegistry::Add<Canvas>();
    TypeRegistry::Add<CanvasScaler>();
    TypeRegistry::Add<Image>();
    TypeRegistry::Add<RawImage>();
    TypeRegistry::Add<Text>();
    TypeRegistry::Add<TextMesh>();
    TypeRegistry::Add<Button>();
    TypeRegistry::Add<InputField>();
    TypeRegistry::Add<ScrollRect>();
    TypeRegistry::Add<EventSystem>();
    AssetTypeRegistry::Add<Font>();
    ui_detail::EnsureHooks();
}

}  // namespace engine
