/*
 * Runs a chaser from its choice at level start to its explosion. Start decides whether its group
 * or the other children of the slot are shown. StartChasePlayer sets the flag that lets Update
 * follow the player, and puts the sign animation and the timer for BlowUp in allTweens. BlowUp
 * leaves an effect in the level and hides the whole group, which brings OnDisable and clears what
 * is left in that list.
 */
#include "runner/props/NiBaRen.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using runnertools::Child;

void NiBaRen::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("warnImgObj", warnImgObj);
    v("animator", animator);
    v("chaseSpeed", chaseSpeed);
}

void NiBaRen::Start() {
    runnertools::SetActive(warnImgObj.get(), false);
    // The slot holds the mud man's group and its alternatives; the remote switch picks which stay.
    GameObject* group = proptools::Ancestor(gameObject(), 1);
    GameObject* slot = proptools::Ancestor(gameObject(), 2);
    // Without a grandparent there is nothing to choose between, so he stays whatever the switch
    // says.
    if (!slot) return;
    ProjectStart* root = ProjectStart::Instance.get();
    // He is also used when the root or the main screen is missing.
    const bool useMudMan = !root || !root->mainUI || root->mainUI->isUseNiBaRen;
    for (int i = 0; i < slot->transform()->childCount(); ++i) {
        GameObject* child = slot->transform()->GetChild(i)->gameObject();
        // His own group is skipped here and hidden only after the loop, when the alternatives are
        // already set.
        if (child != group) child->SetActive(!useMudMan);
    }
    if (!useMudMan) group->SetActive(false);
}

void NiBaRen::StartChasePlayer() {
    canChase = true;
    if (animator) animator->Play("run");
    GameObject* sign = warnImgObj.get();
    if (sign) {
        sign->SetActive(true);
        Ref<GameObject> signRef(sign);
        // The sign grows to 0.2 in 0.3 s, then shrinks to 0.15 while fading out over 0.8 s. The
        // weak step is the sign itself, so it is held by a Ref and looked up again when the first
        // tween ends.
        MyTool::TweenLocalScale(sign, Vector3::one() * 0.2f, 0.3f, &allTweens, [this, signRef] {
            GameObject* s = signRef.get();
            if (!s) return;
            MyTool::TweenLocalScale(s, Vector3::one() * 0.15f, 0.8f, &allTweens);
            if (auto* sprite = s->GetComponent<SpriteRenderer>()) allTweens.push_back(tw::DOFade(sprite, 0, 0.8f));
        });
    }
    // The timer sits in his own list, so disabling him before the 6 s are over cancels the
    // explosion.
    MyTool::DelayToDo([this] { BlowUp(); }, 6, &allTweens);
}

void NiBaRen::BlowUp() {
    runnertools::SetActive(Child(gameObject(), "niBaTool_2_error"), false);
    ProjectStart* root = ProjectStart::Instance.get();
    GameObject* level = proptools::LevelObj();
    GameObject* txPos = Child(gameObject(), "txPos");
    if (root && root->audioManager)
        root->audioManager->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/nibaBaoZha"));
    // The template is loaded only if there is both a level to hold the blast and a txPos to place
    // it. A non-null level also means that root and mainUI exist, which the use of root->mainUI
    // below relies on.
    auto* tpl = level && txPos ? ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/niBaBaoZhaTx") : nullptr;
    if (tpl) {
        // The blast hangs under the level, not under him, or it would vanish with his group at the
        // end of this method.
        GameObject* blast = Instantiate(tpl, level->transform());
        blast->transform()->position(txPos->transform()->position());
        blast->SetActive(true);
        // The player's runner keeps the delay: the blast goes out after the mud man is gone.
        Ref<GameObject> blastRef(blast);
        LevelCharacter* player = root->mainUI->levelPlayer.get();
        MyTool::DelayToDo([blastRef] { runnertools::SetActive(blastRef.get(), false); }, 2,
                          player ? &player->allTweens : nullptr);
    }
    // Comes last because hiding the group disables this component too, and OnDisable then kills
    // allTweens.
    runnertools::SetActive(proptools::Ancestor(gameObject(), 1), false);
}

void NiBaRen::Update() {
    if (!canLastCheck || !canChase) return;
    ProjectStart* root = ProjectStart::Instance.get();
    LevelCharacter* player = root && root->mainUI ? root->mainUI->levelPlayer.get() : nullptr;
    if (!player) return;
    Transform* t = transform();
    const Vector3 to = player->transform()->position();
    const Vector3 d = to - t->position();
    // Closer than 0.0001 units there is no usable direction to face or to normalize, so he waits
    // for the player to move away.
    if (d.sqrMagnitude() < 1e-8f) return;
    t->LookAt(to);
    // The direction has length 1, so the pace does not depend on the distance: at 1.5 units a
    // second, a 0.02 s frame moves him 0.03.
    t->position(t->position() + d.normalized() * (chaseSpeed * Time::deltaTime));
}

void NiBaRen::OnDisable() { KillTweenList(allTweens); }
