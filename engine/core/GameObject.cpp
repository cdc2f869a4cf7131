/*
 * Holds an object's components, works out whether it is active, finds objects by name, path or
 * tag, and copies whole object trees. Components and their type tags sit in two parallel arrays
 * with the transform in slot 0, so an insertion, removal or replacement must touch both. A copy is
 * built outside the world: CloneTree duplicates the tree and maps each original to its copy,
 * RemapVisitor redirects references through that map, and only then is the copy placed and
 * attached to the world.
 */
#include "engine/core/GameObject.h"

#include <array>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The transform must be the first insertion, because transform() casts slot 0 without a check.
// With withTransform false the object has no slot 0, and transform() must not be called until one
// is filled.
GameObject::GameObject(bool withTransform) {
    if (withTransform) {
        auto t = std::make_unique<Transform>();
        t->gameObject_ = this;
        t->transform_ = t.get();
        Insert(std::move(t));
    }
}

void GameObject::Insert(std::unique_ptr<Component> c) {
    tags_.push_back(&c->typeTag());
    components_.push_back(std::move(c));
}

void GameObject::Remove(const Component* c) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) {
            // Moved out first so that its destructor runs on return, when both arrays have already
            // closed the gap and agree again.
            std::unique_ptr<Component> dead = std::move(components_[i]);
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
            tags_.erase(tags_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// The slot stays, so indices do not shift under a loop in progress; queries by type skip it
// through the tag.
void GameObject::TagDestroyed(const Component* c) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) tags_[i] = &TypeTag::none;
}

GameObject::~GameObject() {
    // Components go in reverse order; the transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, bool inWorld) { return World::NewGameObject(name, inWorld); }

// Asking the parent fills the caches up the chain as far as needed. An object that is itself
// switched off is inactive without asking, so its 0 may be kept while the parent is still unknown;
// that 0 holds whatever the parents do.
bool GameObject::RefreshActive() const {
    const Transform* parent = transform()->parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeCache_ = active ? 1 : 0;
    return active;
}

void GameObject::ForgetActive() {
    activeCache_ = -1;
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeCache_ >= 0) c->gameObject()->ForgetActive();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // the new flag is stored and no hooks run.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    if (activeCache_ >= 0) ForgetActive();
    bool now = activeInHierarchy();
    if (!inWorld_ || destroying_ || was == now) return;
    if (now)
        World::ActivateSubtree(this);
    else
        World::DeactivateSubtree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Slot 0 is already taken, so a transform is swapped in here and never reaches Insert. Other
    // components cache the transform pointer, so each is pointed at the new one.
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        for (auto& comp : components_) comp->transform_ = t;
        t->transform_ = t;
        // A specialised transform (a UI rect) takes the place of the plain one, keeping pose and hierarchy.
        Transform* old = transform();
        old->Changed();  // whoever watched it must look for the new one
        t->localPosition_ = old->localPosition_;
        t->localRotation_ = old->localRotation_;
        t->localScale_ = old->localScale_;
        t->parent_ = old->parent_;
        // Links are mended in both directions: the children's parent pointers, then the entry in
        // the parent's list, which keeps its place among the siblings. All of this must come
        // before slot 0 is assigned, as that destroys the old transform.
        t->children_ = old->children_;
        for (Transform* ch : t->children_) ch->parent_ = t;
        if (t->parent_)
            for (Transform*& sib : t->parent_->children_)
                if (sib == old) sib = t;
        tags_[0] = &raw->typeTag();
        components_[0] = std::move(c);
        return raw;
    }
    raw->transform_ = transform();
    Insert(std::move(c));
    if (auto* b = ComponentCast<Behaviour>(raw)) {
        if (inWorld_ && activeInHierarchy()) {
            // Awake may destroy the behaviour, disable it or deactivate the object, so all three
            // are checked again before it is enabled.
            Ref<Behaviour> ref(b);
            b->awoken_ = true;
            World::Guard("Awake", [b] { b->Awake(); });
            if (ref && b->enabled() && activeInHierarchy()) World::EnableBehaviour(b);
        }
    }
    return raw;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto c = TypeRegistry::Create(typeName);
    if (!c) {
        Debug::LogError("Unknown component type " + typeName);
        return nullptr;
    }
    return AddComponent(std::move(c));
}

// Matches the name the component itself reports, so the name of a base class does not find a
// derived type that reports its own.
Component* GameObject::GetComponent(const std::string& typeName) const {
    for (const auto& c : components_)
        if (!c->destroyRequested() && typeName == c->GetTypeName()) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(const std::string& method, const MethodArg& arg) {
    bool found = false;
    // Works from a snapshot of references, as a called method may add or remove components: added
    // ones are not called, and destroyed ones come back null and are skipped.
    std::vector<Ref<Component>> comps;
    for (const auto& c : components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        if (const auto* fn = MethodRegistry::Find(c->GetTypeName(), method)) {
            found = true;
            World::Guard("message", [&] { (*fn)(c, arg); });
        }
    }
    return found;
}

namespace {
// Depth first, an object before its children. An inactive object hides its whole subtree, so
// testing activeSelf at each step is enough.
GameObject* FindActiveByName(GameObject* go, const std::string& name) {
    if (!go->activeSelf()) return nullptr;
    if (go->name == name) return go;
    for (Transform* t : go->transform()->children())
        if (GameObject* f = FindActiveByName(t->gameObject(), name)) return f;
    return nullptr;
}
void CollectTag(GameObject* go, const std::string& tag, std::vector<GameObject*>& out) {
    if (!go->activeSelf()) return;
    if (go->tag == tag) out.push_back(go);
    for (Transform* t : go->transform()->children()) CollectTag(t->gameObject(), tag, out);
}
}  // namespace

GameObject* GameObject::Find(const std::string& path) {
    std::string p = path;
    bool fromRoot = !p.empty() && p[0] == '/';
    if (fromRoot) p = p.substr(1);
    auto slash = p.find('/');
    if (slash == std::string::npos && !fromRoot) {
        for (GameObject* r : World::roots())
            if (GameObject* f = FindActiveByName(r, p)) return f;
        return nullptr;
    }
    // "/A/B/C" gives first "A" and rest "B/C"; "/A" gives "A" and an empty rest, which returns the
    // root itself. A plain "A" was handled above by searching every level. When several roots
    // share the name, the next is tried if the rest is not found under this one.
    std::string first = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    for (GameObject* r : World::roots()) {
        if (r->name != first || !r->activeSelf()) continue;
        if (rest.empty()) return r;
        Transform* t = r->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : World::roots()) CollectTag(r, tag, out);
    return out;
}

// ---- layers ----

namespace {
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

// An empty entry is an unnamed layer. Skipping those makes an empty name give -1 instead of the
// first unnamed layer, and GetMask turns -1 into no bit. "Water" and "UI" are layers 4 and 5, so
// their mask is 16 | 32 = 48.
int LayerMask::NameToLayer(const std::string& name) {
    auto& n = layerNames();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? layerNames()[layer] : ""; }
void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layerNames()[layer] = name;
}

// ---- instantiate ----

struct CloneAccess {
    // The copied transform (plain or specialised) replaces the default one, keeping its copied pose.
    static void SetTransform(GameObject* go, std::unique_ptr<Component> c) {
        // Does not go through AddComponent, which would overwrite the copied pose with that of the
        // default transform.
        c->gameObject_ = go;
        auto* t = static_cast<Transform*>(c.get());
        for (auto& comp : go->components_) comp->transform_ = t;
        t->transform_ = t;
        go->tags_[0] = &t->typeTag();
        go->components_[0] = std::move(c);
    }
};

namespace {

class RemapVisitor : public FieldVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
    // A target outside the copied tree is not in the map, so the copy goes on sharing it with the
    // original.
    void VisitRef(const char*, RefBase& ref, const RefType&) override {
        Object* target = ref.getObject();
        if (!target) return;
        auto it = map_.find(target);
        if (it != map_.end()) ref.setObject(it->second);
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};

GameObject* CloneTree(const GameObject* src, std::unordered_map<const Object*, Object*>& map,
                      std::vector<Component*>& clones) {
    // Created outside the world, so that AddComponent below wakes nothing while the tree is half
    // built.
    GameObject* go = World::NewGameObject(src->name, false);
    go->tag = src->tag;
    go->layer = src->layer;
    go->isStatic = src->isStatic;
    map[src] = go;
    const auto& comps = src->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        std::unique_ptr<Component> c = comps[i]->CloneComponent();
        Component* raw = c.get();
        // The transform goes first, so the components added after it pick up the final pointer.
        if (i == 0)
            CloneAccess::SetTransform(go, std::move(c));
        else
            go->AddComponent(std::move(c));
        map[comps[i].get()] = raw;
        clones.push_back(raw);
    }
    for (Transform* child : src->transform()->children()) {
        GameObject* cc = CloneTree(child->gameObject(), map, clones);
        cc->transform()->SetParent(go->transform(), false);
    }
    // Activity last, so the copy wakes only when it is placed.
    go->SetActive(src->activeSelf());
    return go;
}

}  // namespace

static GameObject* InstantiateImpl(const GameObject* original, Transform* parent, bool worldStays, const Vector3* pos,
                                   const Quaternion* rot) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> clones;
    GameObject* copy = CloneTree(original, map, clones);
    copy->name = original->name + "(Clone)";
    // Needs the complete map: a field may refer to an object that was cloned later than its
    // holder.
    RemapVisitor remap(map);
    for (Component* c : clones) c->VisitFields(remap);

    Transform* t = copy->transform();
    if (parent) {
        // The world pose is taken from the original and set again after parenting. When a position
        // is given this is skipped, since the pose is set below.
        if (worldStays && !pos) {
            Vector3 wp = original->transform()->position();
            Quaternion wr = original->transform()->rotation();
            t->SetParent(parent, false);
            t->position(wp);
            t->rotation(wr);
        } else {
            t->SetParent(parent, false);
        }
    }
    if (pos) t->position(*pos);
    if (rot) t->rotation(*rot);
    // A copy placed under an asset object stays an asset and runs no hooks. Attaching comes last
    // so that hooks see the final pose and the remapped references.
    bool intoWorld = parent ? parent->gameObject()->inWorld() : true;
    if (intoWorld) World::AttachToWorld(copy);
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return InstantiateImpl(original, parent, true, &position, &rotation);
}

}  // namespace engine
