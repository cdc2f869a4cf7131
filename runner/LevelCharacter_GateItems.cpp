// The gate section of a contact: a gate's name says what it gives. A wrong gate is smashed or blocked by the
// shield; otherwise the player hears the choice, the rest of the row locks, the gate hides, coins, counters and
// the dress-up score move, and the item dresses the girl, reshapes her body or changes the ride.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Collider.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_TipUI.h"

using namespace engine;
using runnertools::Child;

namespace {

using Flow = LevelCharacter::ContactFlow;

// How an item of kind "model" reaches the girl.
enum class Flight : uint8_t {
    // Applied at the contact whatever the kind.
    AtOnce,
    // Kind "model" flies and applies on arrival; any other kind applies at once.
    ModelFlies,
    // Kind "model" flies, kind "door" applies at once, any other kind does nothing.
    ModelFliesDoorAtOnce,
    // Flies whatever the kind.
    Always,
};

struct OutfitRow {
    const char* itemType;
    Flight flight;
    // The gate's ring markers are hidden first.
    bool ring;
    LevelCharacter::GateItemStep step;
};

using LC = LevelCharacter;

// The outfit and body items in the order they are tested; the first match is applied.
const OutfitRow kOutfitAndBody[] = {
    {"hair", Flight::AtOnce, true, &LC::DressHair},
    {"wings", Flight::ModelFlies, true, &LC::daiMaoZiFun},
    {"hat", Flight::ModelFlies, true, &LC::daiMaoZiFun},
    {"mask", Flight::ModelFlies, true, &LC::daiMaoZiFun},
    {"glasses", Flight::ModelFlies, true, &LC::daiMaoZiFun},
    {"Shoe", Flight::ModelFliesDoorAtOnce, true, &LC::DressShoe},
    {"headBigger", Flight::AtOnce, false, &LC::HeadBigger},
    {"neck", Flight::AtOnce, false, &LC::Neck},
    {"hands", Flight::AtOnce, false, &LC::Hands},
    {"torso", Flight::AtOnce, false, &LC::Torso},
    {"upClothing", Flight::ModelFlies, true, &LC::upClothingFun},
    {"downClothing", Flight::ModelFlies, true, &LC::downClothingFun},
    {"outfit", Flight::ModelFlies, true, &LC::outfitFun},
    {"tail", Flight::AtOnce, true, &LC::Tail},
    {"cloak", Flight::ModelFlies, true, &LC::upClothingFun},
    {"skin", Flight::AtOnce, false, &LC::Skin},
    {"head", Flight::Always, true, &LC::DressHeadItem},
    {"Head cover", Flight::Always, true, &LC::DressHeadCover},
    {"daBiXiaoBi", Flight::AtOnce, false, &LC::DaBiXiaoBi},
    {"daTuiXiaoTui", Flight::AtOnce, false, &LC::DaTuiXiaoTui},
    {"dirtyClothes", Flight::AtOnce, false, &LC::LookItem},
    {"clearClothes", Flight::AtOnce, false, &LC::LookItem},
    {"clearDirty", Flight::AtOnce, false, &LC::LookItem},
    {"chouYou", Flight::AtOnce, false, &LC::LookItem},
    {"huaXiang", Flight::AtOnce, false, &LC::LookItem},
    {"niBa5", Flight::AtOnce, false, &LC::LookItem},
    {"xueRenHat", Flight::ModelFlies, false, &LC::daiMaoZiFun},
    {"xueRenLingDai", Flight::ModelFlies, false, &LC::daiMaoZiFun},
    {"xueRenQuanTao", Flight::ModelFlies, false, &LC::daiMaoZiFun},
    {"xueRenSkin", Flight::ModelFlies, false, &LC::daiMaoZiFun},
};

struct RideRow {
    const char* itemType;
    LevelCharacter::GateItemStep step;
};

// The ride items, tested for every gate after the outfit and body items.
const RideRow kRides[] = {
    {"car", &LC::CarGateItem},
    {"changeToFeiXingQi", &LC::OtherRideGateItem},
    {"changeToUFO", &LC::OtherRideGateItem},
    {"changeToXiaoChuan", &LC::OtherRideGateItem},
    {"changeToKuaiTing", &LC::OtherRideGateItem},
    {"penQi", &LC::PenQiGateItem},
    {"addSpeed", &LC::AddSpeedItem},
    {"tieZhi", &LC::TieZhiItem},
    {"carShiPin", &LC::CarShiPinGateItem},
    {"cheLunChange", &LC::CheLunGateItem},
    {"cheLunZhanNi", &LC::CheLunGateItem},
    {"cheLunScale", &LC::CarSizeGateItem},
    {"cheBodyScale", &LC::CarSizeGateItem},
};

// A factor part of the egg, barrel and snowball gates.
enum class Factor : uint8_t { Keep, TimesOneAndHalf, Third, Half, Add };

Factor ReadFactor(const std::string& text) {
    if (text == "x1" || text == "/1") return Factor::Keep;
    if (text == "x1.5") return Factor::TimesOneAndHalf;
    if (text == "/3") return Factor::Third;
    if (text == "/2") return Factor::Half;
    return Factor::Add;
}

// The value after a scaling factor, in single precision and truncated toward zero (for the counters' whole
// numbers this is also the integer division).
int32_t Scaled(Factor factor, int32_t value) {
    const float v = static_cast<float>(value);
    switch (factor) {
        case Factor::TimesOneAndHalf: return static_cast<int32_t>(v * 1.5f);
        case Factor::Third: return static_cast<int32_t>(v / 3.0f);
        case Factor::Half: return static_cast<int32_t>(v * 0.5f);
        default: return value;
    }
}

KO_TipUI* TipUI() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root ? root->tipUI.get() : nullptr;
}

void ShowTipNum(const std::string& text) {
    if (KO_TipUI* tip = TipUI()) tip->ShowTip_AddNum(text);
}

// Coins saved at once, then the HUD refreshed, its coin panel pulsed and the coin toast shown.
void PayCoins(KO_GameUI* hud, int32_t coins) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->saveManager) root->saveManager->CurrMoney(WrapAdd(root->saveManager->CurrMoney(), coins));
    if (hud) {
        hud->SetUI();
        hud->PlayCoinPanelAni();
    }
    if (KO_TipUI* tip = TipUI()) tip->ShowTip_AddMoney(coins);
}

bool OneOf(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&s](const char* x) { return s == x; });
}

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::HandleGateContact(const TriggerContextPtr& context,
                                                             bool isRivalPassThrough) {
    auto gate = std::make_shared<GateItemName>(GateItemName::Parse(context->objName));
    gate->context = context;
    GameObject* obj = context->obj.get();
    if (!obj) return ContactFlow::End;
    if (gate->form == GateItemName::Form::NoItemType) {
        Debug::LogError("gate name without kind, right flag and item type: " + context->objName);
        return ContactFlow::End;
    }
    // A wrong gate is smashed by the car's melee ornament, else blocked by the shield.
    if (!gate->isRightSelect && canCarJinZhan()) {
        CarShiPinAttck_JinZhan(obj);
        return ContactFlow::End;
    }
    if (!gate->isRightSelect && ShieldEnding()) return ContactFlow::End;
    if (gate->form == GateItemName::Form::NoNumbers) {
        Debug::LogError("gate name without id and value: " + context->objName);
        return ContactFlow::End;
    }

    const int32_t kind = LevelKind();
    const std::string& type = gate->itemType;
    if (isPlayer) {
        const bool right = gate->isRightSelect;
        if (gate->kind == "door") {
            if (!right)
                PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
            else if (OneOf(type, {"money", "egg", "jianQian1", "gunXueQiu1", "clearClothes", "daTuiXiaoTui"}) ||
                     kind == 1 || kind == 5 || RideActive())
                PlayOtherResSound("Prefabs/OtherRes/zhegnque", false, 1, 1);
            else if (!zuoQiMode)
                PlaySelectRightAudioClip();
        } else if (gate->kind == "model" && type != "egg") {
            const bool choosing = kind == 2 || kind == 6;
            if (choosing || type != "daTuiXiaoTui") {
                if (right)
                    PlaySelectRightAudioClip();
                else
                    PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
            }
        }
    }

    // The other choices of the row can no longer be taken.
    Transform* row = obj->transform()->parent();
    Transform* line = row ? row->parent() : nullptr;
    if (line && line->gameObject()->name == "playerLine" && !isRivalPassThrough) {
        for (Transform* t : row->children())
            for (Collider* c : t->gameObject()->GetComponents<Collider>()) c->enabled(false);
    }
    if (gate->kind == "door" && !isRivalPassThrough) obj->SetActive(false);
    ShowMaoPaoTx();

    KO_GameUI* hud = context->gameUI.get();
    if (type == "money" && isPlayer) {
        PayCoins(hud, 20);
    } else if (type == "egg") {
        ApplyEggGate(*gate);
    } else if (type == "jianQian1" || type == "gunXueQiu1") {
        ApplyMoneyGate(*gate);
    } else {
        if (gate->isRightSelect && isPlayer && (kind == 0 || kind == 1)) PayCoins(hud, 2);
        SuanFen(type, gate->isRightSelect);
    }

    const OutfitRow* item = nullptr;
    for (const OutfitRow& r : kOutfitAndBody)
        if (type == r.itemType) {
            item = &r;
            break;
        }
    if (item) {
        if (item->ring) HideClothModeToolQuan(obj);
        const bool isModel = gate->kind == "model";
        const bool flies = item->flight == Flight::Always ||
                           (isModel && (item->flight == Flight::ModelFlies || item->flight == Flight::ModelFliesDoorAtOnce));
        if (flies) {
            // An item on a turning wheel leaves it, so that it flies from where it is.
            Transform* parent = obj->transform()->parent();
            GameObject* level = context->levelObj.get();
            if (parent && parent->gameObject()->name == "lunPan" && level) obj->transform()->SetParent(level->transform(), true);
            const GateItemStep step = item->step;
            GameToolGoToBody(obj, [this, gate, step] { (this->*step)(*gate); });
        } else if (item->flight != Flight::ModelFliesDoorAtOnce || gate->kind == "door") {
            if ((this->*item->step)(*gate) == ContactFlow::End) return ContactFlow::End;
        }
    }
    for (const RideRow& r : kRides)
        if (type == r.itemType && (this->*r.step)(*gate) == ContactFlow::End) return ContactFlow::End;
    return ContactFlow::Next;
}

void LevelCharacter::ApplyEggGate(const GateItemName& gate) {
    runnertools::SetActive(gate.context ? gate.context->obj.get() : nullptr, false);
    if (gate.kind == "model") {
        if (isPlayer) PlayOtherResSound(gate.isRightSelect ? "Prefabs/OtherRes/shiqu" : "Prefabs/OtherRes/cuowu", false, 1, 1);
        danVal += gate.itemVal;
        if (gate.itemVal >= 1) {
            // Appended rather than "+" + text: GCC 12 warns falsely on that form at -O3 (-Wrestrict).
            std::string tip = "+";
            tip += std::to_string(gate.itemVal);
            ShowTipNum(tip);
        }
    } else {
        const Factor factor = ReadFactor(gate.Part(3));
        if (factor == Factor::Add) {
            const int32_t n = GateItemName::ParseInt(gate.Part(3));
            danVal += n;
            if (n > 0) ShowTipNum(gate.Part(4));
        } else {
            danVal = Scaled(factor, danVal);
            if (factor == Factor::TimesOneAndHalf) ShowTipNum("X1.5");
        }
    }
    SetDanVal(false);
}

void LevelCharacter::ApplyMoneyGate(const GateItemName& gate) {
    runnertools::SetActive(gate.context ? gate.context->obj.get() : nullptr, false);
    ShowMaoPaoTx();
    const Factor factor = ReadFactor(gate.Part(3));
    if (factor == Factor::Keep) return;
    if (factor == Factor::Add) {
        const int32_t n = GateItemName::ParseInt(gate.Part(3));
        jianQianMode_curMoney += n;
        if (n > 0) ShowTipNum(gate.Part(4));
    } else {
        jianQianMode_curMoney = Scaled(factor, jianQianMode_curMoney);
    }
    if (gate.itemType == "jianQian1")
        SetJianQianMode();
    else
        SetGunXunQiuMode();
    if (factor == Factor::TimesOneAndHalf) ShowTipNum("X1.5");
}

LevelCharacter::ContactFlow LevelCharacter::AddSpeedItem(const GateItemName& gate) {
    if (GameObject* flames = Child(zuoQiMode.get(), "addObjs/txs/danQis")) {
        flames->SetActive(true);
        Ref<GameObject> ref(flames);
        MyTool::DelayToDo([ref] { runnertools::SetActive(ref.get(), false); }, 1.5f, &allTweens);
    }
    if (gate.specificItemType == 1) {
        playerSumMoveSpeed = std::min(2 * playerSumMoveSpeed, 70.0f);
        MyTool::DelayToDo([this] {
            playerSumMoveSpeed /= 1.5f;
            if (playerSumMoveSpeed >= 70) playerSumMoveSpeed = 70;
        }, 0.5f, &allTweens);
    }
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::TieZhiItem(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    currTieZhi = id;
    GameObject* group = nullptr;
    const bool otherRide = (chuangMode && chuangMode->activeInHierarchy()) || (flyToolMode && flyToolMode->activeInHierarchy());
    if (otherRide) {
        group = Child(zuoQiMode.get(), "tieZhis");
    } else {
        MyTool::ShowObjTargetChildObj(carDoor_tieZhis.get(), "carDoor_tieZhi_" + std::to_string(id));
        group = tieZhis.get();
    }
    MyTool::ShowObjTargetChildObj(group, "tieZhi_" + std::to_string(id));
    return ContactFlow::Next;
}
