/*
 * Runs the scene tree: links between objects, their poses, their components, and the making,
 * copying and destroying of whole trees. A new or copied tree is planted, posed and prepared
 * first, and SceneState updates its activity only after it is released. The local pose is what is
 * stored; a change marks the object and everything below it stale, and the world matrix is rebuilt
 * when it is next read. Objects without a parent are listed in the roots of SceneState, so every
 * tree operation has to keep the parent pointer and the matching list in step.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_state.h"

namespace tarnex {
namespace {

// Searches depth first, each object before its children, so the first match in tree order wins.
Ref<Object> FindActive(std::span<Object* const> objects, std::string_view name) {
    for (Object* object : objects) {
        // Nothing below an inactive object can be active either, so its whole subtree is skipped.
        if (!object->ActiveInHierarchy()) continue;
        if (object->Name() == name) return object;
        if (Ref<Object> found = FindActive(object->Children(), name)) return found;
    }
    return nullptr;
}

// Takes one name per level and ignores activity. For "A/B" it looks for "A" here and for "B" among
// its children; if the first "A" has no "B", the next sibling named "A" is tried.
Ref<Object> FindByPath(std::span<Object* const> objects, std::string_view path) {
    const std::size_t slash = path.find('/');
    for (Object* object : objects) {
        if (object->Name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return object;
        if (Ref<Object> found = FindByPath(object->Children(), path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object& Place(Object& copy, const Placement& placement) {
    // The parent has to be set before the pose, because SetPosition and SetRotation convert world
    // values through it.
    TreeBuilder::Plant(copy, placement.parent.Get());
    if (placement.position) copy.SetPosition(*placement.position);
    if (placement.rotation) copy.SetRotation(*placement.rotation);
    // Runs before the release and the activity update, so the caller's changes are in place when
    // the first hook runs.
    if (placement.prepare) placement.prepare(copy);
    TreeBuilder::Release(copy);
    SceneState::Get().UpdateActivity(copy);
    SceneState::NotifyChildrenChanged(copy.Parent().Get());
    return copy;
}

}  // namespace

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // Layers 0 and 3 give 1 | 8 = 9. An unknown name throws from LayerIndex.
    for (const std::string_view name : names) mask.bits |= 1U << LayerIndex(name);
    return mask;
}

// A layer's number is its place in the project's list, so reordering that list renumbers the
// layers.
int LayerMask::LayerIndex(std::string_view name) {
    const std::vector<Json>& layers = Content::Project()["layers"].Items();
    const auto found = std::ranges::find(layers, name, &Json::AsString);
    if (found == layers.end()) Fail("project.json lists no layer \"" + std::string(name) + "\"");
    return static_cast<int>(found - layers.begin());
}

void LayerMask::LoadContent(const Json& json, const LoadContext& context) {
    bits = 0;
    // A single name is read as a list of one, and "*" sets every bit. The old bits are cleared
    // first, so content replaces a default instead of adding to it.
    for (const Json& name : json.IsArray() ? std::span(json.Items()) : std::span(&json, 1)) {
        bits |= name.AsString() == "*" ? All().bits : 1U << LayerIndex(name.AsString());
    }
}

TARNEX_REGISTER(Object);

void Object::Describe(Type<Object>& type) {
    // The names "position", "rotation" and "scale" stand for the local values, with the rotation
    // as Euler angles in degrees.
    type.Method<&Object::SetActive>("SetActive")
        .Method<&Object::SetAsFirstSibling>("SetAsFirstSibling")
        .Method<&Object::SetAsLastSibling>("SetAsLastSibling")
        .Property<&Object::ActiveSelf, &Object::SetActive>("active")
        .Property<&Object::LocalPosition, &Object::SetLocalPosition>("position")
        .Property<&Object::LocalEulerAngles, &Object::SetLocalEulerAngles>("rotation")
        .Property<&Object::LocalScale, &Object::SetLocalScale>("scale");
}

Ref<Object> Object::Create(std::string name, const Ref<Object>& parent) {
    return Place(TreeBuilder::NewObject(std::move(name), nullptr), {.parent = parent});
}

// A plain name is looked for at every depth, a path only from the roots. A leading slash is
// dropped, so "/A" finds only a root named "A", while "A" may be found anywhere.
Ref<Object> Object::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos) return FindActive(Scenes::Roots(), nameOrPath);
    const Ref<Object> found = FindByPath(Scenes::Roots(), nameOrPath.substr(nameOrPath.starts_with('/') ? 1 : 0));
    // FindByPath also gives inactive objects, so the result is tested here.
    return found && found->active ? found : nullptr;
}

std::string Object::Path() const { return parent ? parent->Path() + "/" + name : name; }

std::string Object::ToString() const { return name; }

void Object::SetActive(bool value) {
    if (std::exchange(activeSelf, value) != value) SceneState::Get().UpdateActivity(*this);
}

// Pose watchers hear of a new layer too, so OnPoseChanged doesn't prove that the pose moved.
// Children keep their own layer.
void Object::SetLayer(int value) {
    if (std::exchange(layer, value) != value) NotifyPoseWatchers();
}

Object& Object::Root() const { return parent ? parent->Root() : const_cast<Object&>(*this); }

bool Object::IsInside(const Object& ancestor) const {
    return this == &ancestor || (parent && parent->IsInside(ancestor));
}

// The list that holds this object, chosen by the current parent. Link and Unlink depend on that
// when they order their steps.
std::vector<Object*>& Object::Siblings() const { return parent ? parent->children : SceneState::Get().roots; }

void Object::Link(Object* newParent) {
    // Set before Siblings() is called, or the object would be added to the wrong list.
    parent = newParent;
    Siblings().push_back(this);
    InvalidatePose();
}

void Object::Unlink() {
    // Erased while the parent is still known; after clearing it, Siblings() would give the roots
    // and the old parent would keep the pointer.
    std::erase(Siblings(), this);
    parent = nullptr;
}

void Object::SetParent(const Ref<Object>& newParent, Keep keep) {
    Object* target = newParent.Get();
    if (target == parent || IsDestroyed()) return;
    // A cycle would make Root(), Path() and the pose functions recurse without end.
    Check(!target || !target->IsInside(*this), "An object can't become its own descendant.");
    Check(!IsTemplate() && !(target && target->IsTemplate()), "A template's hierarchy can't be changed.");

    // The world pose is read while the old parent is still linked, since it is derived through
    // that parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    const Object* oldParent = parent;
    // Only the root's flag counts. An object that leaves a persistent tree to become a root takes
    // the flag along, and one that gets a parent drops its own. Root() must be asked before
    // Unlink.
    persistent = !target && Root().persistent;
    Unlink();
    Link(target);
    if (keep == Keep::WorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent scaled by 2 gives a local 3. An axis on which the
        // parent's scale is 0 gives 0.
        SetLocalScale(DivideOrZero(scale, parent ? parent->WorldScale() : Vec3::One()));
    }
    if (dormant) return;
    SceneState::Get().UpdateActivity(*this);
    SceneState::NotifyParentChanged(*this);
    SceneState::NotifyChildrenChanged(oldParent);
    SceneState::NotifyChildrenChanged(target);
}

// Holds references instead of pointers, so a child destroyed during the caller's loop tests false
// instead of dangling.
std::vector<Ref<Object>> Object::CopyOfChildren() const { return {children.begin(), children.end()}; }

Ref<Object> Object::Child(int index) const { return At(children, index); }

Ref<Object> Object::FindChild(std::string_view path) const { return FindByPath(children, path); }

int Object::SiblingIndex() const { return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin()); }

// The index counts after the object is taken out. With A, B, C, moving A to 2 leaves B, C and
// inserts at the end: B, C, A.
void Object::SetSiblingIndex(int index) {
    std::vector<Object*>& siblings = Siblings();
    if (std::erase(siblings, this) == 0) return;
    siblings.insert(siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size())), this);
    SceneState::NotifyChildrenChanged(parent);
}

// Watchers are told once per stale period: further changes before the next read of the matrix
// return early, so a watcher that wants every change has to read it.
void Object::InvalidatePose() {
    // A stale object has only stale descendants, and their watchers know already.
    if (std::exchange(poseStale, true)) return;
    NotifyPoseWatchers();
    for (Object* child : children) child->InvalidatePose();
}

void Object::NotifyPoseWatchers() {
    if (!hasPoseWatcher) return;
    for (Component* component : components) {
        if (component->watchesPoseFlag) component->OnPoseChanged();
    }
}

// Asking the parent for its matrix refreshes stale ancestors first, so a fresh object never has a
// stale ancestor. The version rises once per rebuild, however many setters ran before it.
void Object::RefreshPose() const {
    localToWorld = Mat4::Trs(localPosition, localRotation, localScale);
    if (parent) localToWorld = parent->LocalToWorld() * localToWorld;
    poseStale = false;
    ++poseVersion;
}

// As in the next two setters, an equal value leaves the cached matrix alone and tells no watcher.
void Object::SetLocalPosition(Vec3 value) {
    if (std::exchange(localPosition, value) != value) InvalidatePose();
}

void Object::SetLocalRotation(Quat value) {
    if (std::exchange(localRotation, value) != value) InvalidatePose();
}

void Object::SetLocalScale(Vec3 value) {
    if (std::exchange(localScale, value) != value) InvalidatePose();
}

Vec3 Object::LocalEulerAngles() const { return localRotation.EulerAngles(); }
void Object::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

Vec3 Object::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }
Quat Object::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }
Vec3 Object::EulerAngles() const { return Rotation().EulerAngles(); }
// Multiplied axis by axis without regard to rotation, so under a turned, unevenly scaled parent it
// can differ from the scale within LocalToWorld.
Vec3 Object::WorldScale() const { return parent ? parent->WorldScale() * localScale : localScale; }

void Object::SetPosition(Vec3 value) { SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value); }
// Undoes Rotation(), which is parent * local, so the parent's inverse has to stand on the left.
void Object::SetRotation(Quat value) { SetLocalRotation(parent ? parent->Rotation().Inverse() * value : value); }
void Object::SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

Vec3 Object::Right() const { return TransformDirection(Vec3::Right()); }
Vec3 Object::Up() const { return TransformDirection(Vec3::Up()); }
Vec3 Object::Forward() const { return TransformDirection(Vec3::Forward()); }
// The turn starts from the world axis, not from the current one, so the earlier rotation is
// replaced entirely.
void Object::SetRight(Vec3 direction) { SetRotation(Quat::FromTo(Vec3::Right(), direction)); }
void Object::SetUp(Vec3 direction) { SetRotation(Quat::FromTo(Vec3::Up(), direction)); }

Vec3 Object::TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
Vec3 Object::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Object::InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

// Works down from the root, undoing position, rotation and scale at each level. A root at x = 1
// with scale 2 turns world 5 into (5 - 1) / 2 = 2.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return DivideOrZero(localRotation.Inverse() * (inParent - localPosition), localScale);
}

void Object::Attach(Component& component) {
    component.carrier = this;
    component.carrierPin = Pin<Managed>(this);
    if (IsDestroyed()) {
        // No object lists the component yet, so it is handed to SceneState before the throw.
        SceneState::Get().Bury(component);
        Fail("A component can't be added to the destroyed object " + name + ".");
    }
    components.push_back(&component);
}

void Object::Wake(Component& component) { SceneState::Get().UpdateActivity(component); }

Ref<Component> Object::AddComponent(const TypeInfo& type) {
    Component& added = TreeBuilder::NewComponent(*this, type);
    Wake(added);
    return added;
}

Ref<Component> Object::AddCopyOf(const Component& source) {
    Component& added = TreeBuilder::NewComponent(*this, source.GetType());
    // Values are copied before Wake, so the hooks see them.
    TreeBuilder::CopyValues(source, added);
    Wake(added);
    return added;
}

void* Object::FindComponent(const CastTarget& wanted, Reach reach) const {
    void* found = nullptr;
    // The pointer is already cast to the wanted type, so the caller must cast it back to exactly
    // that type. Returning true stops at the first match.
    VisitComponents(wanted, reach, &found, [](void* result, void* component) {
        *static_cast<void**>(result) = component;
        return true;
    });
    return found;
}

bool Object::VisitComponents(const CastTarget& wanted, Reach reach, void* context, bool (*visit)(void*, void*)) const {
    // By index, since a visitor may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        void* cast = components[i]->CastTo(wanted);
        if (cast && visit(context, cast)) return true;
    }
    if (reach == Reach::Self) return false;
    if (reach == Reach::Parents) return parent && parent->VisitComponents(wanted, reach, context, visit);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Only children are tested, not the object where the search starts, so a search from an
        // inactive object still works.
        if (reach == Reach::ActiveChildren && !children[i]->activeSelf) continue;
        if (children[i]->VisitComponents(wanted, reach, context, visit)) return true;
    }
    return false;
}

// Throws when the source is empty or dead, since it is followed here.
Ref<Object> Instantiate(const Ref<Object>& source, const Placement& placement) {
    return Place(TreeBuilder::Copy(*source), placement);
}

Ref<Object> Instantiate(const Ref<Object>& source, const Ref<Object>& parent) {
    return Instantiate(source, Placement{.parent = parent});
}

Ref<Object> Instantiate(const Ref<Object>& source, Vec3 position, Quat rotation) {
    return Instantiate(source, Placement{.position = position, .rotation = rotation});
}

// The copying step reports the counterpart of this very component, which matters when an object
// has several of one class.
Ref<Component> InstantiateOwnerOf(const Component& source, const Placement& placement) {
    Component* counterpart = nullptr;
    Place(TreeBuilder::Copy(source.GetObject(), &source, &counterpart), placement);
    return counterpart;
}

void Destroy(const Ref<Managed>& target, float delay) { SceneState::Get().DestroyLater(target, delay); }

void DestroyNow(const Ref<Managed>& target) {
    // Following an empty or dead reference would throw, so it is tested first.
    if (target) SceneState::Get().DestroyNow(*target);
}

}  // namespace tarnex
