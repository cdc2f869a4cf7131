/*
 * Walks the home's character by a held pointer and passes her trigger contacts on to the home UI.
 * OnEnable looks up the UI, the model and the step sound, which Update then uses each frame.
 * Update turns the drag from the press point into a velocity for the rigid body and a heading for
 * the player object, then places the camera. The trigger callbacks share Contact, which chooses
 * the reaction by the name of the collider's object.
 */
#include "home/HomeCharacter.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "home/HomeAssets.h"
#include "home/HomeCommon.h"
#include "home/KO_HomeUI.h"

using namespace engine;
using namespace homecommon;

namespace {

enum Phase { kBegin, kStay, kEnd };

// The garage entrance swaps the arrows: inside, the arrow points back to the house.
void ShowGarageArrows(KO_HomeUI* home, bool inGarage) {
    Show(home->houseDir_ui, inGarage);
    Show(home->houseDir_ui_icon, inGarage);
    Show(home->cheKuDir_ui, !inGarage);
    Show(home->cheKuDir_ui_icon, !inGarage);
}

}  // namespace

void HomeCharacter::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("player", player);
    v("player_rb", player_rb);
    v("cameraOffset", cameraOffset);
    v("mouseDownPositon", mouseDownPositon);
    v("characterMode", characterMode);
    v("jiaoBuAudioSource", jiaoBuAudioSource);
    v("canCheckCostMoney", canCheckCostMoney);
    v("inCostQuanTime", inCostQuanTime);
    v("homeUI", homeUI);
}

void HomeCharacter::OnEnable() {
    ProjectStart* root = ProjectStart::Instance.get();
    homeUI = root->homeUI;
    if (Camera* cam = Camera::main()) cam->transform()->eulerAngles({50, 180, 0});
    if (player_rb) player_rb->velocity = Vector3::zero();
    // The model is the first child of ModePar; with no child there it becomes null.
    if (Transform* modePar = player ? player->transform()->Find("ModePar") : nullptr)
        characterMode = modePar->childCount() > 0 ? modePar->GetChild(0)->gameObject() : nullptr;
    ProjectCommonFun::CharacterPlayeAni(characterMode.get(), "Idle", 0, true);
    // With the sound switch off the sound player gives no source: she then walks silently.
    AudioSource* steps = PlayOtherClip(homeassets::kJiaoBuClip, true);
    // The source is kept but silenced here; Update starts it when she runs and stops it on
    // release.
    if (steps) steps->Stop();
    jiaoBuAudioSource = steps;
    PlaceCamera();
}

void HomeCharacter::Update() {
    KO_HomeUI* home = homeUI.get();
    const bool held = home && home->canControlPlayer;
    if (home) Show(home->yaoGaoPanel, held);

    if (Input::GetMouseButton(0) && held) {
        ProjectCommonFun::CharacterPlayeAni(characterMode.get(), "Run", 0, true);
        if (jiaoBuAudioSource && !jiaoBuAudioSource->isPlaying()) jiaoBuAudioSource->Play();
        Vector3 pointer = Input::mousePosition();
        Vector2 now(pointer.x, pointer.y);
        if (Input::GetMouseButtonDown(0)) mouseDownPositon = now;
        // A press point at (0, 0) counts as not set, so the current pointer position takes its
        // place and the drag starts from there.
        if (mouseDownPositon.sqrMagnitude() < 1e-10f) mouseDownPositon = now;
        // Normalized, so the length of the drag does not change her speed: from (100, 100) to
        // (130, 140) gives (0.6, 0.8), hence a velocity of (-0.6, 0, -0.8) times kSpeed.
        Vector2 d = (now - mouseDownPositon).normalized();
        // The camera looks along -z: screen right is world -x and screen up is world -z.
        Vector3 velocity = d == Vector2::zero()
                               ? -kSpeed * (transform()->rotation() * transform()->forward()).normalized()
                               : Vector3(-kSpeed * d.x, 0, -kSpeed * d.y);
        if (player_rb) player_rb->velocity = velocity;
        // Angle is unsigned, so the sign comes from d.x. The added 180 matches the camera's
        // reversed view: a drag to the right gives 90 + 180 = 270, which faces world -x, the way
        // the velocity points.
        float a = Vector3::Angle(Vector3::forward(), Vector3(d.x, 0, d.y));
        if (d.x < 0) a = -a;
        if (player) player->transform()->eulerAngles({0, a + 180, 0});
    }
    // Outside the check for control, so that a release still stops her when control was withdrawn
    // during the drag.
    if (Input::GetMouseButtonUp(0)) {
        if (player_rb) player_rb->velocity = Vector3::zero();
        ProjectCommonFun::CharacterPlayeAni(characterMode.get(), "Idle", 0, true);
        if (jiaoBuAudioSource) jiaoBuAudioSource->Stop();
    }
    PlaceCamera();
}

void HomeCharacter::PlaceCamera() {
    Camera* cam = Camera::main();
    if (cam && player) cam->transform()->position(player->transform()->position() + cameraOffset);
}

void HomeCharacter::OnTriggerEnter(Collider* other) { Contact(other, kBegin); }
void HomeCharacter::OnTriggerStay(Collider* other) { Contact(other, kStay); }
void HomeCharacter::OnTriggerExit(Collider* other) { Contact(other, kEnd); }

void HomeCharacter::Contact(Collider* other, int phase) {
    KO_HomeUI* home = homeUI.get();
    if (!home || !other) return;
    const std::string& name = other->gameObject()->name;
    if (name == "checkCollider") {
        if (phase == kBegin) home->OnQuanEnter(*this, other);
        if (phase == kStay) home->OnQuanStay(*this, other);
        if (phase == kEnd) home->OnQuanExit(*this, other);
    } else if (name == "cheKu_sideWall_1_Trigger_old" || name == "cheKu_sideWall_1_Trigger_new") {
        // Only crossings matter for the walls and the garage entrance, so the repeated stay
        // contacts are dropped.
        if (phase != kStay) home->OnSideWall(other, phase == kBegin);
    } else if (name == "incheKuHouseTrigger") {
        if (phase != kStay) ShowGarageArrows(home, phase == kBegin);
    }
}
