// The car levels' stunts: the small hop and the jump onto the rainbow road.
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

// Goes up for half of t and down for the other half, between DoActionBefor and DoActionAfter. At
// speed 48, t is 0.5 s, so each half takes 0.25 s.
LevelCharacter::ContactFlow LevelCharacter::OnCarHopContact(const TriggerContextPtr&) {
    DoActionBefor();
    // The hop is quicker at higher speed; a runner standing still hops in 1 s.
    const float t = playerSumMoveSpeed > 0 ? 1 / (playerSumMoveSpeed / 24) : 1.0f;
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/tanTiaoClip", false, 1, 1);
    Transform* body = player->transform();
    allTweens.push_back(DOMoveY(body, body->position().y + 3, t * 0.5f));
    AfterDelay(t * 0.5f, [t](LevelCharacter& r) {
        // The way up is measured in world height, the way down ends at local 0, so the body lands
        // level with its parent wherever that has moved.
        r.allTweens.push_back(DOLocalMoveY(r.player->transform(), 0, t * 0.5f));
        r.AfterDelay(t * 0.5f, [](LevelCharacter& r2) { r2.DoActionAfter(); }, &r.allTweens);
    }, &allTweens);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnJumpToCaiHongContact(const TriggerContextPtr& context) {
    // Within this method only the branch without a road gives control back.
    canControl = false;
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/bianShengClip", false, 1, 1);
    runnertools::SetActive(CarChild("addObjs/cheHens"), false);
    Ref<GameObject> candy(Child(player.get(), "txPar/tangGuoTxPar"));
    runnertools::SetActive(candy.get(), true);
    GameObject* level = context->levelObj.get();
    GameObject* road = Child(level, "scenes/specialRoad");
    GameObject* start = road && road->transform()->childCount() > 0
                            ? Child(road->transform()->GetChild(0)->gameObject(), "Points/startPoint")
                            : nullptr;
    if (!start) {
        // Without the rainbow road there is nowhere to jump: the runner drives on.
        Debug::LogWarning("the level has no rainbow road to jump onto");
        runnertools::SetActive(candy.get(), false);
        canControl = true;
        return ContactFlow::Next;
    }
    Ref<LevelCharacter> self(this);
    // The callback may come after the character is gone, hence the weak check through self. The
    // candy effect lasts for the jump, and the flag is set before the star effect is started.
    JumpToOnePoint(start->transform()->position(), 1.3f, [self, candy] {
        LevelCharacter* r = self.get();
        if (!r) return;
        runnertools::SetActive(candy.get(), false);
        r->canPlayCaiHongTangGuoTx = true;
        r->PlayCaiHongQiaoXingXingTx();
    }, 1);
    // Runs as soon as the jump begins, so the scene has already changed when the runner lands.
    MyTool::ShowObjTargetChildObj(Child(level, "SpecialChangeScene"), "after");
    return ContactFlow::Next;
}
