// The tip overlay's children: the named tips and the two toasts under "tipPanel", the text tips, the praise
// images, the coin sprites of the burst, the box and key icons and the centre point. Nothing of it takes touches.
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "screens/KO_TipUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

// The named tips: object name and its text.
const std::pair<const char*, const char*> kNamedTips[] = {
    {"tip_huoQuChengGong_cn", "获取成功"},      {"tip_huoQuChengGong_en", "Get success"},
    {"tip_gouMaiChengGong_cn", "购买成功"},     {"tip_gouMaiChengGong_en", "Purchase success"},
    {"tip_jinBiBuZu_cn", "金币不足"},           {"tip_keyBuZu_cn", "钥匙不足"},
    {"tip_shuEBuZu_en", "Not enough"},          {"tip_lockCarlevel_cn", "赛车关卡即将解锁"},
    {"tip_lockCarlevel_en", "Car levels coming soon"}, {"tip_lockClothlevel_cn", "换装关卡即将解锁"},
    {"tip_lockClothlevel_en", "Dress-up levels coming soon"},
};

constexpr int kPraiseImages = 7;
constexpr float kWidth = 1080;

Image* AddImage(GameObject* go, Color color) { return uibuild::AddImage(go, color, false); }
constexpr int kBurstCoins = 20;

GameObject* TextTip(const std::string& name, GameObject* parent, Color color) {
    GameObject* tip = Hidden(Ui(name, parent, {700, 120}));
    GameObject* bg = Ui("bg", tip, {700, 120});
    AddImage(bg, color);
    Label(bg, "Text", "", {}, 44);
    return tip;
}

void FillTipUI(GameObject* screen) {
    auto* tip = screen->GetComponent<KO_TipUI>();
    GameObject* panel = Ui("tipPanel", screen, {kWidth, 400}, {0, 200});
    for (const auto& [name, text] : kNamedTips) {
        GameObject* t = Hidden(Ui(name, panel, {700, 120}));
        AddImage(t, Color(0, 0, 0, 0.6f));
        Label(t, "Text", text, {}, 44);
    }
    for (const char* toast : {"tip_money_add", "tip_num_add"}) {
        GameObject* t = Hidden(Ui(toast, panel, {300, 100}, {0, 50}));
        Label(t, "Text", "", {}, 56);
    }
    tip->goodTip = TextTip("goodTip", screen, Color(0.2f, 0.7f, 0.3f, 0.85f));
    tip->badTip = TextTip("badTip", screen, Color(0.8f, 0.2f, 0.2f, 0.85f));

    GameObject* praise = Ui("guLiYus", screen, {600, 300}, {0, 500});
    for (int i = 1; i <= kPraiseImages; ++i)
        AddImage(Hidden(Ui("Image_" + std::to_string(i), praise, {600, 300})), Color::white());
    tip->guLiYus = praise;

    tip->centerPoint = Ui("centerPoint", screen, {10, 10});
    GameObject* coins = Ui("aniMoneys", screen, {10, 10});
    for (int i = 1; i <= kBurstCoins; ++i)
        AddImage(Hidden(Ui("coin_" + std::to_string(i), coins, {80, 80})), Color(1, 0.85f, 0.2f, 1));
    tip->aniMoneys = coins;
    tip->boxImg = Hidden(Ui("boxImg", screen, {150, 150}));
    AddImage(tip->boxImg.get(), Color(0.9f, 0.5f, 0.9f, 1));
    tip->keyImg = Hidden(Ui("keyImg", screen, {100, 100}));
    AddImage(tip->keyImg.get(), Color(1, 0.8f, 0.1f, 1));
    // The box fly-in's arrival sound, loaded by path.
    ClipOf("Prefabs/OtherRes/baoXiangUIClip", 0.6f);
}

const bool registered = [] {
    foundationcontent::AddScreenFiller("tipUI", FillTipUI);
    return true;
}();

}  // namespace
