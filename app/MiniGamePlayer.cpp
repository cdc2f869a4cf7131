#include "app/MiniGamePlayer.h"

#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_QiCheCaCuUI.h"

using namespace engine;

namespace autoplay {

namespace {

// The first object below root, in tree order, that is active and passes the test.
template <class Pred>
GameObject* FirstActive(GameObject* root, const Pred& pred) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (pred(root)) return root;
    for (Transform* child : root->transform()->children())
        if (GameObject* found = FirstActive(child->gameObject(), pred)) return found;
    return nullptr;
}

// The finger position that puts a point offset by `offset` from the finger onto a world point.
Vector2 Aim(Vector3 world, Vector2 offset) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x - offset.x, s.y - offset.y};
}

// The brush moves this many pixels a frame at most, and is lifted and put down again for a point farther away.
constexpr float kBrushStep = 6;
constexpr float kBrushLift = 200;
// Frames the rag rests, finger down and still, before its first wipe.
constexpr int kRagRest = 45;

}  // namespace

bool MiniGamePlayer::Drive(ScriptedInput& input) {
    if (DriveMakeup(input) || DriveCarWash(input)) return true;
    stroke_ = 0;
    return false;
}

void MiniGamePlayer::Choose(uint64_t seed, float declines) { offers_ = Offers(seed, 4, declines); }

std::pair<int32_t, int32_t> MiniGamePlayer::TakeVideoCounts() { return offers_.TakeCounts(); }

bool MiniGamePlayer::ChooseColour(ScriptedInput& input) {
    if (colourWait_ > 0) {
        --colourWait_;
        return true;
    }
    if (colourChosen_) return false;
    colourChosen_ = true;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HuaZhuangUI* ui = root->huaZhuangUI.get();
    // The free colour is selected when the screen opens (pressed again all the same); the coin one when the coins
    // pay for it; the video one unless its video is declined.
    const int pick = offers_.chooser().Pick(3);
    if (ui->btns.size() < 3) return false;
    if (pick == 1 && root->saveManager->CurrMoney() < KO_HuaZhuangUI::kColourPrice) return false;
    if (pick == 2 && !offers_.Take()) return false;
    GameObject* button = ui->btns[static_cast<size_t>(pick)].get();
    if (!button || !button->activeInHierarchy()) return false;
    if (Input::GetMouseButton(0)) input.PointerUp().Wait(1);
    Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, button->transform()->position());
    input.PointerDown(at).Wait(1).PointerUp().Wait(1);
    colour_ = pick == 0 ? "free" : (pick == 1 ? "coin" : "video");
    colourWait_ = 10;
    return true;
}

bool MiniGamePlayer::DriveMakeup(ScriptedInput& input) {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HuaZhuangUI* ui = root ? root->huaZhuangUI.get() : nullptr;
    if (!ui || !ui->gameObject()->activeInHierarchy()) {
        colourChosen_ = brushing_ = makeupTold_ = false;
        colour_ = "free";
        colourWait_ = 0;
        return false;
    }
    if (ui->isFinishi) {
        if (!makeupTold_) {
            makeupTold_ = true;
            told_.push_back(std::string("did the make-up with the ") + colour_ + " colour");
        }
        if (Input::GetMouseButton(0)) {
            input.PointerUp();
            brushing_ = false;
            return true;
        }
        // Waiting for the confirmation: press the button where it shows (overlay UI sits in screen pixels).
        if (ui->btn_Sure && ui->btn_Sure->activeInHierarchy()) {
            Vector3 at = ui->btn_Sure->transform()->position();
            input.PointerDown({at.x, at.y});
        }
        return true;
    }
    if (ChooseColour(input)) return true;
    GameObject* point = FirstActive(ui->HuazhuangtaiSunObj.get(),
                                    [](GameObject* go) { return go->CompareTag("huaZhuangCheckCollider"); });
    if (!point || !Camera::main()) return true;
    // One stroke from check point to check point: the brush paints the surface it passes over on the way.
    const Vector2 at = Aim(point->transform()->position(), {ui->inputOffset.x, ui->inputOffset.y});
    if (!brushing_) {
        if (Input::GetMouseButton(0)) {
            input.PointerUp();
            return true;
        }
        brush_ = at;
        brushing_ = true;
        input.PointerDown(brush_);
        return true;
    }
    const Vector2 way = at - brush_;
    const float length = way.magnitude();
    if (length > kBrushLift) {
        input.PointerUp();
        brushing_ = false;
        return true;
    }
    brush_ = length <= kBrushStep ? at : brush_ + way * (kBrushStep / length);
    input.PointerMove(brush_);
    return true;
}

bool MiniGamePlayer::DriveCarWash(ScriptedInput& input) {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_QiCheCaCuUI* ui = root ? root->qiCheCaCuUI.get() : nullptr;
    ErasedMaterialMapTool* tool = ui ? ui->erasedMaterialMapTool.get() : nullptr;
    if (!ui || !tool || !ui->gameObject()->activeInHierarchy()) {
        rested_ = false;
        return false;
    }
    if (rest_ > 0) {
        --rest_;  // the finger down and still
        return true;
    }
    if (tool->isFinish) {
        if (Input::GetMouseButton(0)) input.PointerUp();
        return true;
    }
    if (!StrokeAcrossCube(input, *tool, stroke_)) return true;
    if (stroke_ == 1 && !rested_) {
        // A person rests the rag a moment before the first wipe.
        rested_ = true;
        rest_ = kRagRest;
    }
    return true;
}

bool StrokeAcrossCube(ScriptedInput& input, const WipeToolBase& tool, int& stroke) {
    GameObject* cube = FirstActive(tool.checkCubeObjsPar.get(), [](GameObject* go) {
        return go->name.find("checkCaChuCube_") != std::string::npos;
    });
    if (!cube || !Camera::main()) {
        // Nothing left under the rag: lifting the finger lets the tool finish.
        if (Input::GetMouseButton(0)) input.PointerUp();
        stroke = 0;
        return false;
    }
    const Vector2 at = Aim(cube->transform()->position(), tool.inputOffset);
    switch (stroke) {
        case 0:
            if (Input::GetMouseButton(0)) {
                input.PointerUp();
                return true;
            }
            input.PointerDown(at - Vector2(15, 0));
            break;
        case 1: input.PointerMove(at); break;
        case 2: input.PointerMove(at + Vector2(15, 0)); break;
        default:
            input.PointerUp();
            stroke = 0;
            return true;
    }
    ++stroke;
    return true;
}

}  // namespace autoplay
