#pragma once
// Small helpers for the screens' content: UI nodes on the UI layer, buttons bound to a handler by method name,
// UI skeleton animations and sound clips written once per path.
#include <map>
#include <string>
#include <vector>

#include "content/Writer.h"
#include "engine/anim/Anim.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiBuild.h"

namespace content::uikit {

inline engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                              engine::Vector2 position = {}) {
    engine::GameObject* go = engine::uibuild::Node(name, parent, parent->inWorld(), size, position);
    go->layer = 5;
    return go;
}

// A plain (non-UI) object under parent.
inline engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector3 position = {}) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->inWorld());
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(position);
    return go;
}

inline engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                           engine::Vector2 position, int size = 40) {
    return engine::uibuild::AddText(Ui(name, parent, {400, 80}, position), text, size, engine::Color::white());
}

// Hides a node made by one of these helpers and answers it.
inline engine::GameObject* Hidden(engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

// The Chinese and English variants of a label, "name_cn" and "name_en", appended to a screen's language lists.
inline void LanguagePair(engine::GameObject* parent, const std::string& name, const std::string& cn,
                         const std::string& en, engine::Vector2 position,
                         std::vector<engine::Ref<engine::GameObject>>& cnObjs,
                         std::vector<engine::Ref<engine::GameObject>>& enObjs) {
    cnObjs.emplace_back(Label(parent, name + "_cn", cn, position)->gameObject());
    enObjs.emplace_back(Label(parent, name + "_en", en, position)->gameObject());
}

// A counter panel: an icon on the left ("icon") and its number in "Text", which is answered in text.
inline engine::GameObject* CounterPanel(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                        engine::Color iconColor, engine::Text** text) {
    engine::GameObject* panel = Ui(name, parent, {260, 90}, position);
    engine::uibuild::AddImage(panel, engine::Color(0, 0, 0, 0.35f), false);
    engine::uibuild::AddImage(Ui("icon", panel, {80, 80}, {-90, 0}), iconColor, false);
    *text = Label(panel, "Text", "0", {40, 0}, 44);
    return panel;
}

// A screen's top bar "upUIPanel": the level text in the middle, the coin and the key counters at the sides.
struct TopBar {
    engine::GameObject* bar = nullptr;
    engine::Text* level = nullptr;
    engine::GameObject* coinPanel = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* keys = nullptr;
};
inline TopBar AddTopBar(engine::GameObject* screen, const std::string& levelText) {
    TopBar t;
    t.bar = Ui("upUIPanel", screen, {1080, 240}, {0, 1060});
    t.level = Label(t.bar, "levelText", levelText, {0, 40}, 52);
    t.coinPanel = CounterPanel("coinPanel", t.bar, {-360, 40}, engine::Color(1, 0.85f, 0.2f, 1), &t.coins);
    CounterPanel("keyPanel", t.bar, {360, 40}, engine::Color(1, 0.8f, 0.1f, 1), &t.keys);
    return t;
}

// The collection-progress panel "shouJiPinJunPanel": its count in "Text" and the filled image "bar".
inline engine::GameObject* CollectionPanel(engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* panel = Ui("shouJiPinJunPanel", parent, {500, 80}, position);
    engine::uibuild::AddImage(panel, engine::Color(0, 0, 0, 0.4f), false);
    engine::Image* bar =
        engine::uibuild::AddImage(Ui("bar", panel, {480, 40}, {0, -10}), engine::Color(1, 0.5f, 0.7f, 1), false);
    bar->type(engine::ImageType::Filled);
    bar->fillMethod(engine::FillMethod::Horizontal);
    Label(panel, "Text", "0/20", {0, 25}, 36);
    return panel;
}

// A button calling handler's method; intArgument >= 0 passes that integer.
inline engine::GameObject* ButtonTo(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                                    engine::GameObject* handler, const std::string& method, int intArgument = -1) {
    engine::GameObject* go = Ui(name, parent, {260, 110}, position);
    engine::uibuild::AddImage(go, engine::Color(0.25f, 0.25f, 0.3f, 0.9f), true);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic(go->GetComponent<engine::Image>());
    engine::PersistentCall& call = button->onClick.AddPersistentCall(
        handler, method, intArgument >= 0 ? engine::CallArgument::Int : engine::CallArgument::None);
    call.intArgument = intArgument;
    return go;
}

// Skeleton data with the named animations (name, duration), written once as "Skeletons/" + dataName when the
// content program writes (fillers also run for trees built in memory by tests).
inline engine::SkeletonData* SkeletonOf(const std::string& dataName,
                                        const std::vector<std::pair<std::string, float>>& animations) {
    static std::map<std::string, engine::Ref<engine::SkeletonData>> made;
    engine::Ref<engine::SkeletonData>& data = made[dataName];
    if (!data) {
        data = engine::SkeletonData::Create(dataName);
        for (const auto& [n, d] : animations) data->AddAnimation(n, d);
        if (!content::OutputRoot().empty()) content::WriteAsset("Skeletons/" + dataName, data.get());
    }
    return data.get();
}

// A UI skeleton animation playing its first animation.
inline engine::UISkeletonPlayer* UiSkeleton(engine::GameObject* go, const std::string& dataName,
                                            const std::vector<std::pair<std::string, float>>& animations) {
    auto* player = go->AddComponent<engine::UISkeletonPlayer>();
    player->skeletonData = SkeletonOf(dataName, animations);
    if (!animations.empty()) player->startingAnimation = animations.front().first;
    return player;
}

// An audio clip of that resource path and length, written once.
inline engine::AudioClip* ClipOf(const std::string& path, float length) {
    static std::map<std::string, engine::Ref<engine::AudioClip>> made;
    engine::Ref<engine::AudioClip>& clip = made[path];
    if (!clip) {
        clip = engine::AudioClip::Create(engine::LeafName(path), length);
        if (!content::OutputRoot().empty()) content::WriteAsset(path, clip.get());
    }
    return clip.get();
}

}  // namespace content::uikit
