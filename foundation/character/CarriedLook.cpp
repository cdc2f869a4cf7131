// The look kept from the last won level, and the flower and bad-smell effects.
#include <array>

#include "foundation/MyTool.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharaModeRunner.h"
#include "foundation/character/CharaModeTxs.h"
#include "foundation/character/CharacterModelService.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"

using namespace engine;
using namespace charamode;

// ---- the holder ----

void GuoGuanLevelPlayerModePar::Awake() {
    // This must come before Instance is set: a second holder returns here without replacing the
    // first or being kept across loads itself.
    if (Instance && Instance.get() != this) {
        // The copy that a reload of "Main" brings: the first holder keeps the look.
        Destroy(gameObject());
        return;
    }
    Instance = Ref<GuoGuanLevelPlayerModePar>(this);
    DontDestroyOnLoad(gameObject());
}

// Stores an inactive copy of the model as a child of the holder, replacing the one kept before. A
// null model changes nothing, so the earlier look stays.
void GuoGuanLevelPlayerModePar::BirthGuoGuanLevelPlayerMode(GameObject* charactorMode) {
    if (!charactorMode) return;
    // The old copy remains a child until the frame ends, so for that time the holder has two
    // children. GetGuoGuanLevelPlayerMode skips the one marked for destruction and finds the new
    // one.
    if (GameObject* old = GetGuoGuanLevelPlayerMode()) Destroy(old);
    GameObject* copy = Instantiate(charactorMode, transform());
    copy->SetActive(false);
    DontDestroyOnLoad(copy);
}

// The children go at the end of the frame, but GetGuoGuanLevelPlayerMode stops returning them as
// soon as they are marked here.
void GuoGuanLevelPlayerModePar::DestroyGuoGuanLevelPlayerMode() {
    for (Transform* c : transform()->children()) Destroy(c->gameObject());
}

GameObject* GuoGuanLevelPlayerModePar::GetGuoGuanLevelPlayerMode() const {
    // A copy already being destroyed (until the end of its frame) is no longer the kept look.
    for (Transform* c : transform()->children())
        if (!c->gameObject()->destroyRequested()) return c->gameObject();
    return nullptr;
}

// ---- carrying the look over ----

void CharacterModelService::SetCharacterPlayerStarLevelView(GameObject* charaMode) {
    // With no holder, no kept look or no model, the new model keeps its own look and the runner is
    // told nothing.
    GuoGuanLevelPlayerModePar* holder = GuoGuanLevelPlayerModePar::Instance.get();
    GameObject* kept = holder ? holder->GetGuoGuanLevelPlayerMode() : nullptr;
    if (!kept || !charaMode) return;
    // Hat, wings, eye shadow, glasses, mask and cloak stay as the new model has them.
    static constexpr std::array<const char*, 8> kCarried{
        CharaModeSlotPath(CharaModeSlot::downClothing),  CharaModeSlotPath(CharaModeSlot::Hair),
        CharaModeSlotPath(CharaModeSlot::Face),          CharaModeSlotPath(CharaModeSlot::Shoe),
        CharaModeSlotPath(CharaModeSlot::upClothing),    CharaModeSlotPath(CharaModeSlot::HeadCover),
        CharaModeAttachmentPath(CharaModeAttachment::longSkirt),
        CharaModeAttachmentPath(CharaModeAttachment::OtherDownBodys)};
    // The same path is looked up in both models, and a piece group that either one lacks is
    // skipped.
    for (const char* path : kCarried) {
        GameObject* to = Find(charaMode, path);
        GameObject* from = Find(kept, path);
        if (to && from) MyTool::SetObjCompareActiveTargetObj(to, from);
    }
    // This runs after the loop, so the runner gets the skirt and tail state just carried over, not
    // the one the model started with. activeSelf reads each node's own switch, whatever its
    // parents' state.
    if (CharaModeRunner* player = LevelPlayer()) {
        GameObject* skirt = Find(charaMode, CharaModeAttachmentPath(CharaModeAttachment::longSkirt));
        GameObject* tails = Find(charaMode, CharaModeAttachmentPath(CharaModeAttachment::OtherDownBodys));
        player->CharaModeSetStartDress(skirt && skirt->activeSelf(), tails && tails->activeSelf());
    }
}

// ---- effects ----

namespace {

// type is the key callers pass, and removes is the object name of the opposite effect, which must
// go when this one is shown.
struct TxKind {
    const char* type;
    const char* templatePath;
    const char* removes;
};
// Row order matters: ShowCharacterTx stores the effect of row 0 in xianHuaTx and that of the other
// row in chouYouTx. The removes names must follow the other row's template name plus "(Clone)".
constexpr std::array<TxKind, 2> kTxKinds{{
    {"xianHuaTx", "Prefabs/OtherRes/tx_xianHua", "tx_niQiPao(Clone)"},
    {"chouYouTx", "Prefabs/OtherRes/tx_niQiPao", "tx_xianHua(Clone)"},
}};

// Returns a pointer into the constant table, so it stays valid and can be compared by address; an
// unknown type gives null.
const TxKind* FindTxKind(const std::string& txType) {
    for (const TxKind& k : kTxKinds)
        if (txType == k.type) return &k;
    return nullptr;
}

}  // namespace

// Shows one effect on the model and takes off the opposite one, so flowers and bad smell replace
// each other. An unknown type leaves both alone.
void CharacterModelService::ShowCharacterTx(GameObject* charactorMode, const std::string& txType) {
    const TxKind* kind = FindTxKind(txType);
    if (!charactorMode || !kind) return;
    GameObject* tpl = LoadOther<GameObject>(kind->templatePath);
    for (Transform* c : charactorMode->transform()->children()) {
        GameObject* other = c->gameObject();
        // Only direct children are searched. One already marked for destruction is passed over, so
        // it cannot use up the single removal before the break.
        if (other->name == kind->removes && !other->destroyRequested()) {
            Destroy(other);
            break;
        }
    }
    // Checked after the removal: when the template fails to load, the opposite effect is gone all
    // the same and nothing replaces it.
    if (!tpl) return;
    GameObject* fx = Instantiate(tpl);
    GameObject* nodes = Find(charactorMode, "nodes");
    // The world position is set before parenting, and SetParent keeps it, so the effect stays at
    // "nodes" or, without that node, at the model's origin. Rotation and scale are reset after
    // parenting because they are meant relative to the model.
    fx->transform()->position((nodes ? nodes : charactorMode)->transform()->position());
    fx->transform()->SetParent(charactorMode->transform(), true);
    fx->transform()->localEulerAngles(Vector3::zero());
    fx->transform()->localScale(Vector3::one());
    MyTool::SetLayerRecursively(fx, charactorMode->layer);

    // The component that remembers the effects is added with the first one, so a model that never
    // had an effect lacks it and GetCharacterTx returns null.
    CharaModeTxs* txs = charactorMode->GetComponent<CharaModeTxs>();
    if (!txs) txs = charactorMode->AddComponent<CharaModeTxs>();
    (kind == &kTxKinds[0] ? txs->xianHuaTx : txs->chouYouTx) = Ref<GameObject>(fx);
}

GameObject* CharacterModelService::GetCharacterTx(GameObject* charactorMode, const std::string& txType) {
    const CharaModeTxs* txs = charactorMode ? charactorMode->GetComponent<CharaModeTxs>() : nullptr;
    if (!txs) return nullptr;
    if (txType == "xianHuaTx") return txs->xianHuaTx.get();
    if (txType == "chouYouTx") return txs->chouYouTx.get();
    return nullptr;
}
