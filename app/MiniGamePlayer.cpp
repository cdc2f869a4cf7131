#include "app/MiniGamePlayer.h"

#include "engine/render/Render.h"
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

}  // namespace

bool MiniGamePlayer::Drive(ScriptedInput& input) {
    if (DriveMakeup(input) || DriveCarWash(input)) return true;
    stroke_ = 0;
    return false;
}

bool MiniGamePlayer::DriveMakeup(ScriptedInput& input) {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HuaZhuangUI* ui = root ? root->huaZhuangUI.get() : nullptr;
    if (!ui || !ui->gameObject()->activeInHierarchy()) return false;
    if (Input::GetMouseButton(0)) {  // one press per check point: lift first
        input.PointerUp();
        stroke_ = 0;
        return true;
    }
    if (ui->isFinishi) {
        // Waiting for the confirmation: press the button where it shows (overlay UI sits in screen pixels).
        if (ui->btn_Sure && ui->btn_Sure->activeInHierarchy()) {
            Vector3 at = ui->btn_Sure->transform()->position();
            input.PointerDown({at.x, at.y});
        }
        return true;
    }
    GameObject* point = FirstActive(ui->HuazhuangtaiSunObj.get(),
                                    [](GameObject* go) { return go->CompareTag("huaZhuangCheckCollider"); });
    if (!point || !Camera::main()) return true;
    input.PointerDown(Aim(point->transform()->position(), {ui->inputOffset.x, ui->inputOffset.y}));
    return true;
}

bool MiniGamePlayer::DriveCarWash(ScriptedInput& input) {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_QiCheCaCuUI* ui = root ? root->qiCheCaCuUI.get() : nullptr;
    ErasedMaterialMapTool* tool = ui ? ui->erasedMaterialMapTool.get() : nullptr;
    if (!ui || !tool || !ui->gameObject()->activeInHierarchy()) return false;
    if (tool->isFinish) {
        if (Input::GetMouseButton(0)) input.PointerUp();
        return true;
    }
    GameObject* cube = FirstActive(tool->checkCubeObjsPar.get(), [](GameObject* go) {
        return go->name.find("checkCaChuCube_") != std::string::npos;
    });
    if (!cube || !Camera::main()) {
        // Nothing left under the rag: lifting the finger lets the tool finish.
        if (Input::GetMouseButton(0)) input.PointerUp();
        stroke_ = 0;
        return true;
    }
    // A short stroke across the cube: down beside it, through it, past it, up.
    Vector2 at = Aim(cube->transform()->position(), tool->inputOffset);
    switch (stroke_) {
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
            stroke_ = 0;
            return true;
    }
    ++stroke_;
    return true;
}

}  // namespace autoplay
