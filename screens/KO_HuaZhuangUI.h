#pragma once
// The make-up mini game, on "GameCanvas/huaZhuangUI": at a make-up table the player brushes eye shadow or
// lipstick onto the face model on the table, painting into render textures that its make-up meshes show; three
// colour buttons choose the colour (free, 500 coins, a rewarded video). Brushing hidden check points fills the
// bar; at 90 % the whole area is painted, and the chosen colour goes onto the player's girl before the runner
// takes over again.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"

enum class HuaZhungType : int32_t { YanYing = 0, KouHong = 1 };

// The make-up of a set of layouts: its kind, the "Level_" + set child of the table it uses, and the colour id
// each button (free, coins, video) selects.
struct MakeupSet {
    HuaZhungType kind;
    int32_t set;
    std::vector<int32_t> layouts;
    std::array<int32_t, 3> ids;
};

// What depends on the kind of make-up.
struct MakeupKind {
    engine::Vector3 referenceOffset;  // paint point from the finger on the 1080 x 2400 screen
    float brushSize;
    int32_t checkPoints;  // for 100 %
    const char* title;
    const char* toolHeads;
    const char* modelNode;  // coloured on the girl at the end
    const char* materialPath;
    const char* meshGroup;
};

class KO_HuaZhuangUI : public engine::Behaviour {
    RW_COMPONENT(KO_HuaZhuangUI, engine::Behaviour)
    using ObjList = std::vector<engine::Ref<engine::GameObject>>;

    engine::Ref<engine::GameObject> upUIPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> keyText;
    ObjList cnObjs, enObjs;
    TweenList allTweens;
    // Exactly three paint textures: [0] left eye shadow, [1] right eye shadow, [2] lips.
    std::vector<engine::Ref<engine::RenderTexture>> renderTextures;
    // The dab and the clearing image.
    engine::Ref<engine::Texture2D> brushTexture;
    engine::Ref<engine::Texture2D> blankTexture;
    float brushSize = 1;
    // Root of the make-up table, written by the runner before activation.
    engine::Ref<engine::GameObject> HuazhuangtaiSunObj;
    // The running layout number.
    int32_t curLevel = 1;
    engine::Ref<engine::GameObject> titles;
    engine::Ref<engine::Image> progreImg;
    engine::Ref<engine::Text> progtessText;
    float curProgress = 0;
    // Colour buttons: free, coins, video.
    ObjList btns;
    int32_t curSelect = 1;
    // The coin colour was paid, the video colour earned, in this make-up.
    bool hasBuy = false;
    bool hasVedioWatch = false;
    // Colour ids applied at the end; -1 for none.
    int32_t huaZhuangFinishi_yanYingId = -1;
    int32_t huaZhuangFinishi_kouHongId = -1;
    std::vector<engine::Ref<engine::MeshRenderer>> huaZhuangMeshRenders;
    int32_t sumCheckColliders = 0;
    int32_t hasCheckColliders = 0;
    bool isFinishi = false;
    bool isFinishiShowAll = false;
    // The table's "tool" node, which follows the finger.
    engine::Ref<engine::GameObject> tool;
    // Screen offset from the finger to the paint point, in pixels.
    engine::Vector3 inputOffset;
    HuaZhungType huaZhungType = HuaZhungType::YanYing;
    engine::Ref<engine::GameObject> txShine;
    engine::Ref<engine::GameObject> tip;
    engine::Ref<engine::GameObject> btn_Sure;
    bool autoFinishMakeup = true;

    static constexpr int32_t kColourPrice = 500;
    static constexpr float kFinishProgress = 0.9f;
    static constexpr float kFillBrushSize = 3000;
    static constexpr float kTipTime = 3;
    static constexpr float kFinishDelay = 2;

    // The make-up table by layout number, and the kind-dependent constants.
    static const std::vector<MakeupSet>& MakeupSets();
    static const MakeupSet* MakeupSetOf(int32_t layout);
    static const MakeupKind& KindOf(HuaZhungType kind);

    KO_HuaZhuangUI() = default;
    // A copy takes the settings, not the running tweens.
    KO_HuaZhuangUI(const KO_HuaZhuangUI& o);
    void VisitFields(engine::FieldVisitor& v) override;

    void InitState();
    void SetState();
    void CheckCurrTargetId();
    // Clears the three paint textures (also when a level is loaded, so every level starts unpainted).
    void ClearRt();
    void DrawBlank(engine::RenderTexture* renderTexture);
    // One dab centred on pixel (x, y), y counted down from the top.
    void Draw(int32_t x, int32_t y, engine::RenderTexture* renderTexture);
    // One dab at a hit's texture coordinate.
    void DrawFun(engine::RenderTexture* renderTexture, const engine::RaycastHit& hit);
    // Each make-up mesh is enabled exactly when its index is listed.
    void ShowEnableRenderers(const std::vector<int32_t>& indicesToEnable);
    void Btn_ClickBtn(engine::GameObject* btnObj);
    void Btn_Sure();
    void OnFinish();
    void PlayCoinPanelAni();
    void ShowAd();
    void HideAd();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::GameObject* Table(const std::string& path) const;
    engine::RenderTexture* PaintTexture(size_t index) const;
    // The selected colour id of the current kind.
    int32_t SelectedId() const;
    // The brushed check point, and the whole area once the bar reaches 90 %.
    void OnCheckPoint(const engine::RaycastHit& hit);
    void OnPaintSurface(const engine::RaycastHit& hit);
    // Colours the girl's make-up node with the material of a colour id.
    static void ColourGirl(engine::GameObject* makeupNode, const char* nodeName, const std::string& material, bool log,
                           int32_t id);
};
