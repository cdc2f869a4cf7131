#pragma once
// The SDK's own UI behaviours: simulated ad widgets, corner buttons, the privacy panel and the
// cross-promotion icon. Buttons are told apart by the name of the event system's selected object.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vell {
// The name of the UI event system's currently selected object ("" when none).
std::string SelectedButtonName();
}  // namespace vell

class NativeBannerAd : public engine::Behaviour {
    RW_COMPONENT(NativeBannerAd, engine::Behaviour)

public:
    void OnBtnClickListener();
};

class NativeIntersititialAd : public engine::Behaviour {
    RW_COMPONENT(NativeIntersititialAd, engine::Behaviour)

public:
    void OnBtnClickListener();
};

class NativeIconAd : public engine::Behaviour {
    RW_COMPONENT(NativeIconAd, engine::Behaviour)

public:
    void OnBtnClickListener();
};

// Corner button that opens the privacy agreement.
class PrivacyWidget : public engine::Behaviour {
    RW_COMPONENT(PrivacyWidget, engine::Behaviour)

public:
    void OnBtnClickListener();
};

// Corner button that opens the maker's more-games page.
class MoreGameWidget : public engine::Behaviour {
    RW_COMPONENT(MoreGameWidget, engine::Behaviour)

public:
    void OnBtnClickListener();
};

// The privacy-consent panel; its agreement text is page images downloaded from the configured folder.
class PrivacyPanel : public engine::Behaviour {
    RW_COMPONENT(PrivacyPanel, engine::Behaviour)

public:
    float ratio = 1;
    int imgCount = 8;  // one more than the number of pages
    float scale = 1.5f;
    std::string imgPath;  // empty: the configured folder
    float scrollViewHeight = 0;
    bool isLoadImage = false;
    std::string subject;  // empty: the configured company name
    std::string email;    // empty: "联系邮箱：" + the configured contact
    engine::Ref<engine::Transform> contentPanel;
    engine::Ref<engine::Transform> mainPanel;
    engine::Ref<engine::Transform> checkPanel;
    engine::Ref<engine::Transform> btnView;
    engine::Ref<engine::Transform> subjectView;
    bool isWidgetClick = false;
    int imageLoadedCount = 0;
    // Pages that ended either way; the panel completes when every page has ended.
    int imageFinishedCount = 0;
    // The largest page image taken, in pixels: 2048 × 2048, room for a portrait page of 720 × 5,800 or a
    // landscape one of 1,440 × 2,900 at the panel's scales. A page that announces more fails unread (4 bytes a
    // pixel, kept twice by its texture), so seven pages cost at most some 230 MB, not gigabytes each.
    static constexpr uint64_t kMaxPagePixels = uint64_t(2048) * 2048;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnBtnClickListener();
    void showContentPanel();
    // A page task's end: the downloaded body on success.
    void PageEnded(engine::GameObject* node, bool ok, const std::string& body);

private:
    void StartPage(int page, bool allowed);
    void Complete();
    void Show(engine::Transform* t, bool on);
};

// The cross-promotion icon: swings in bursts of six downward turns with 5-second rests.
class RecommentIcon : public engine::Behaviour {
    RW_COMPONENT(RecommentIcon, engine::Behaviour)

public:
    std::string gameId;
    std::string gameTitle;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::Text> txtTitle;
    engine::Vector3 dir;
    float ra_speed = 2;
    int dirZ = 0;  // 1 swinging up, 0 swinging down
    int maxRotate = 3;
    int count = 0;
    bool isRotate = true;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnBtnClickListener();
};
