// Showing, hiding, collecting and resetting scene objects.
#include <algorithm>

#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"

using namespace engine;

namespace {

// Operations that need their object fail as a null dereference would, to the hook that called them.
template <class T>
T* Need(T* p, const char* what) {
    if (!p) throw NullReferenceError(std::string(what) + ": the object is null");
    return p;
}

// The direct children as handles, so that activation hooks may change the tree while we walk it.
std::vector<Ref<GameObject>> Children(GameObject* go) {
    // Hooks may also destroy a child that is already in this snapshot, so the activation loops
    // test each handle before using it. A child added during a walk is not in the snapshot and is
    // not visited.
    std::vector<Ref<GameObject>> out;
    for (Transform* t : go->transform()->children()) out.emplace_back(t->gameObject());
    return out;
}

// Compares pointers, not names, so two objects with the same name can both be listed. The search
// is linear, so collecting a large tree slows down as the list grows.
bool Contains(const std::vector<GameObject*>& list, GameObject* go) {
    return std::find(list.begin(), list.end(), go) != list.end();
}

// Goes depth first and puts a matching child ahead of its own descendants. The starting node
// itself is not tested. The walk continues below a child that does not match, since a deeper one
// still may.
void CollectContaining(GameObject* node, const std::string& text, std::vector<GameObject*>& list) {
    for (const Ref<GameObject>& c : Children(node)) {
        if (!c) continue;
        if (c->name.find(text) != std::string::npos && !Contains(list, c.get())) list.push_back(c.get());
        CollectContaining(c.get(), text, list);
    }
}

}  // namespace

// Turns the parent on, then switches each direct child by exact name. If several children share
// the name, all of them are shown and the last one is returned. If none matches, all children end
// up hidden and the result is null.
GameObject* MyTool::ShowObjTargetChildObj(GameObject* parObj, const std::string& targetChildObjName) {
    if (!parObj) return nullptr;
    Ref<GameObject> par(parObj);
    parObj->SetActive(true);
    Ref<GameObject> shown;
    for (const Ref<GameObject>& c : Children(par.get())) {
        if (!c) continue;
        bool match = c->name == targetChildObjName;
        c->SetActive(match);
        if (match) shown = c;
    }
    return shown.get();
}

// Sets both states, not just the visible one: with children A, B and C and the names A and C, B is
// switched off. An empty name list therefore hides all the children while the parent is still
// shown.
void MyTool::ShowObjTargetChildObjs(GameObject* parObj, const std::vector<std::string>& names) {
    if (!parObj) return;
    Ref<GameObject> par(parObj);
    parObj->SetActive(true);
    for (const Ref<GameObject>& c : Children(par.get()))
        if (c) c->SetActive(std::find(names.begin(), names.end(), c->name) != names.end());
}

// Children whose names are not candidates keep their state. With candidates A and B and target B,
// A goes off, B goes on and a child C is left alone. A target outside the candidates hides them
// all and is not shown itself. An empty candidate list returns before the parent is touched.
void MyTool::ShowTargetChildInCandidates(GameObject* parObj, const std::vector<std::string>& candidates,
                                         const std::string& targetChildObjName) {
    if (!parObj || candidates.empty()) return;
    Ref<GameObject> par(parObj);
    parObj->SetActive(true);
    for (const Ref<GameObject>& c : Children(par.get())) {
        if (!c || std::find(candidates.begin(), candidates.end(), c->name) == candidates.end()) continue;
        c->SetActive(c->name == targetChildObjName);
    }
}

// A null parent throws here, whereas the ShowObjTargetChildObj family returns quietly. The parent
// is activated before its children are hidden, so their own hooks may run in between.
void MyTool::ShowParObjAndHideAllSonObj(GameObject* parObj) {
    Need(parObj, "ShowParObjAndHideAllSonObj")->SetActive(true);
    for (const Ref<GameObject>& c : Children(parObj))
        if (c) c->SetActive(false);
}

void MyTool::ShowObjAllChildObj(GameObject* obj) {
    for (const Ref<GameObject>& c : Children(Need(obj, "ShowObjAllChildObj")))
        if (c) c->SetActive(true);
}

void MyTool::HideObjAllChildObj(GameObject* obj) {
    for (const Ref<GameObject>& c : Children(Need(obj, "HideObjAllChildObj")))
        if (c) c->SetActive(false);
}

// Tests the effective state, so children under a hidden parent count as hidden even when their own
// flag is on. A parent with no children gives true.
bool MyTool::AreAllChildrenHidden(GameObject* parent) {
    for (Transform* t : Need(parent, "AreAllChildrenHidden")->transform()->children())
        if (t->gameObject()->activeInHierarchy()) return false;
    return true;
}

// Returns the first child in sibling order that is active together with its ancestors. Under a
// hidden parent the result is null; FoundLocalActiveSonObj is the variant for that case.
GameObject* MyTool::FoundTrueActiveSonObj(GameObject* parObj) {
    for (Transform* t : Need(parObj, "FoundTrueActiveSonObj")->transform()->children())
        if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
}

// Reads the child's own flag, so it can still tell which child is selected while the parent is
// hidden.
GameObject* MyTool::FoundLocalActiveSonObj(GameObject* parObj) {
    for (Transform* t : Need(parObj, "FoundLocalActiveSonObj")->transform()->children())
        if (t->gameObject()->activeSelf()) return t->gameObject();
    return nullptr;
}

// Takes the first inactive child as free and returns null when all are in use, which leaves
// growing the pool to the caller. Nothing is reserved: until the caller activates the object, a
// second call returns the same one. The pool parent must itself be active, or its first child
// counts as free whatever its own flag says.
GameObject* MyTool::FoundObjectPoolCanUseObj(GameObject* poolPar) {
    for (Transform* t : Need(poolPar, "FoundObjectPoolCanUseObj")->transform()->children())
        if (!t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
}

bool MyTool::IsSubObjectExist(GameObject* parentObj, const std::string& childObjName) {
    return Need(parentObj, "IsSubObjectExist")->transform()->Find(childObjName) != nullptr;
}

// Searches depth first, starting with the object itself, so a parent that bears the name is
// returned before any descendant. Among several matches the first in that order wins.
GameObject* MyTool::GetChildObj(GameObject* parObj, const std::string& childObjName) {
    Need(parObj, "GetChildObj");
    if (parObj->name == childObjName) return parObj;
    for (Transform* t : parObj->transform()->children())
        if (GameObject* found = GetChildObj(t->gameObject(), childObjName)) return found;
    return nullptr;
}

// Appends direct children without clearing the list or looking for duplicates, so calling it twice
// with the same list enters them twice.
void MyTool::GetObjChilds(GameObject* gameObject, std::vector<GameObject*>& list) {
    for (Transform* t : Need(gameObject, "GetObjChilds")->transform()->children()) list.push_back(t->gameObject());
}

// The object itself is included, ahead of its descendants. An object already in the list is not
// added again, but its children are still walked, so a list filled by earlier calls can be
// extended.
void MyTool::GetObjAllChild(GameObject* obj, std::vector<GameObject*>& list) {
    Need(obj, "GetObjAllChild");
    if (!Contains(list, obj)) list.push_back(obj);
    for (Transform* t : obj->transform()->children()) GetObjAllChild(t->gameObject(), list);
}

void MyTool::FindObjAllChildWhoNameContainTarStr(GameObject* parobj, const std::string& nameContainStr,
                                                std::vector<GameObject*>& list) {
    Need(parobj, "FindObjAllChildWhoNameContainTarStr");
    // An object without children is tested itself. Once it has children, only its descendants are
    // tested, because CollectContaining skips its starting node.
    if (parobj->transform()->childCount() == 0) {
        if (parobj->name.find(nameContainStr) != std::string::npos && !Contains(list, parobj)) list.push_back(parobj);
        return;
    }
    CollectContaining(parobj, nameContainStr, list);
}

// Finds in a clone the counterpart of a descendant of the source. The path is built by climbing
// from the descendant to the source: for useObj/A/B it becomes "A/B", which is then looked up from
// the clone. The names along the way must therefore be the same in both trees.
GameObject* MyTool::FoundCloneObjTargetSonObj(GameObject* useObj, GameObject* useObjSonObj, GameObject* cloneObj) {
    Need(useObjSonObj, "FoundCloneObjTargetSonObj");
    std::string path = useObjSonObj->name;
    Transform* useT = useObj ? useObj->transform() : nullptr;
    // The source's own name is left out, since the clone may be named differently and Find starts
    // below it. If useObj is null or not an ancestor, the climb goes on to the root and those
    // names enter the path too.
    for (Transform* t = useObjSonObj->transform()->parent(); t && t != useT; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    Debug::Log("path: " + path);
    Transform* found = Need(cloneObj, "FoundCloneObjTargetSonObj")->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Copies the own active flag from one tree to another, pairing children by index and ignoring
// names. Both trees must keep the same child order. Extra children on the target side are ignored.
void MyTool::SetObjCompareActiveTargetObj(GameObject* setObj, GameObject* targetObj) {
    Need(setObj, "SetObjCompareActiveTargetObj");
    Need(targetObj, "SetObjCompareActiveTargetObj");
    setObj->SetActive(targetObj->activeSelf());
    int n = setObj->transform()->childCount();
    for (int i = 0; i < n; ++i) {
        Transform* a = setObj->transform()->GetChild(i);
        Transform* b = targetObj->transform()->GetChild(i);
        // Thrown partway through: the parent and the children before this index have already been
        // changed.
        if (!b) throw std::out_of_range("SetObjCompareActiveTargetObj: the target has fewer children");
        if (a) SetObjCompareActiveTargetObj(a->gameObject(), b->gameObject());
    }
}

// Covers every depth, whether or not the objects are active. The children are written before the
// object itself; SetLayerRecursively goes the other way round and ends with the same layers.
void MyTool::ChangeObjAllChildLayer(GameObject* obj, int layer) {
    Need(obj, "ChangeObjAllChildLayer");
    for (Transform* t : obj->transform()->children()) ChangeObjAllChildLayer(t->gameObject(), layer);
    obj->layer = layer;
}

void MyTool::SetLayerRecursively(GameObject* parent, int targetLayer) {
    Need(parent, "SetLayerRecursively")->layer = targetLayer;
    for (Transform* t : parent->transform()->children()) SetLayerRecursively(t->gameObject(), targetLayer);
}

// The object itself stays. The loop walks the live child list, so it depends on Destroy not
// unlinking a child at once.
void MyTool::DestroyObjAllChilds(GameObject* parObj) {
    for (Transform* t : Need(parObj, "DestroyObjAllChilds")->transform()->children()) Destroy(t->gameObject());
}

// Position and rotation go to zero, but scale goes to one, since a zero scale would make the
// object vanish.
void MyTool::SetObjLocalTransToZero(GameObject* obj) {
    Transform* t = Need(obj, "SetObjLocalTransToZero")->transform();
    t->localPosition(Vector3::zero());
    t->localEulerAngles(Vector3::zero());
    t->localScale(Vector3::one());
}

void MyTool::SetObjPar_LocalTransToZero(GameObject* sonObj, GameObject* parObj) {
    // Reparent first: the local values reset next are relative to the new parent. A null parent
    // detaches the object, and the reset then puts it at the world origin.
    Need(sonObj, "SetObjPar_LocalTransToZero")->transform()->SetParent(parObj ? parObj->transform() : nullptr);
    SetObjLocalTransToZero(sonObj);
}

// Any language other than these two leaves both groups as they are. A null entry throws, with the
// entries before it already switched.
void MyTool::ShowLanguageObjs(const std::vector<Ref<GameObject>>& cnObjs, const std::vector<Ref<GameObject>>& enObjs) {
    auto set = [](const std::vector<Ref<GameObject>>& objs, bool active) {
        for (const Ref<GameObject>& o : objs) Need(o.get(), "ShowLanguageObjs")->SetActive(active);
    };
    if (MyGameManager::language == MyLanguage::Chinese) {
        set(cnObjs, true);
        set(enObjs, false);
    } else if (MyGameManager::language == MyLanguage::English) {
        set(cnObjs, false);
        set(enObjs, true);
    }
}
