#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tarnex {

/// A set of layers. In content it is a list of the layer names of content/project.json.
struct LayerMask {
    std::uint32_t bits = 0;

    [[nodiscard]] static constexpr LayerMask All() { return {~0U}; }
    [[nodiscard]] static LayerMask Of(std::initializer_list<std::string_view> names);
    /// The number of a layer; throws for an unknown name.
    [[nodiscard]] static int LayerIndex(std::string_view name);

    [[nodiscard]] constexpr bool Contains(int layer) const { return ((bits >> layer) & 1U) != 0; }
    bool operator==(const LayerMask&) const = default;
    void LoadContent(const Json& json, const LoadContext& context);
};

/// Which pose an object keeps when it gets another parent.
enum class Keep { WorldPose, LocalPose };

/// A named node of the scene, with a pose, children and components. The root of a template is an Object too, one that
/// never becomes active.
class Object final : public Managed {
public:
    static void Describe(Type<Object>& type);

    /// A new, empty and active object.
    static Ref<Object> Create(std::string name, const Ref<Object>& parent = nullptr);
    /// An active object of this name, or at this path from a root.
    [[nodiscard]] static Ref<Object> Find(std::string_view nameOrPath);

    [[nodiscard]] const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    /// The names from the root down, joined by "/".
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] std::string ToString() const override;

    [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return active; }
    void SetActive(bool value);
    [[nodiscard]] bool IsTemplate() const { return Root().isTemplate; }
    /// The path of the template that this is the root of, or a copy of that root; empty for any other object.
    [[nodiscard]] std::string_view TemplatePath() const { return origin ? *origin : std::string_view(); }
    /// Makes this object's root survive scene loads.
    void KeepAcrossScenes() { Root().persistent = true; }

    [[nodiscard]] int Layer() const { return layer; }
    void SetLayer(int value);

    [[nodiscard]] Ref<Object> Parent() const { return parent; }
    [[nodiscard]] Object& Root() const;
    void SetParent(const Ref<Object>& newParent, Keep keep = Keep::WorldPose);
    /// Also true for the object itself.
    [[nodiscard]] bool IsInside(const Object& ancestor) const;
    /// A live view: take `CopyOfChildren` for a loop that adds or moves children.
    [[nodiscard]] std::span<Object* const> Children() const { return children; }
    [[nodiscard]] std::vector<Ref<Object>> CopyOfChildren() const;
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Ref<Object> Child(int index) const;
    /// By name, or by a path of names; inactive ones too.
    [[nodiscard]] Ref<Object> FindChild(std::string_view path) const;
    [[nodiscard]] int SiblingIndex() const;
    /// Clamped to the range of the siblings.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

    [[nodiscard]] Vec3 LocalPosition() const { return localPosition; }
    [[nodiscard]] Quat LocalRotation() const { return localRotation; }
    [[nodiscard]] Vec3 LocalScale() const { return localScale; }
    /// In degrees.
    [[nodiscard]] Vec3 LocalEulerAngles() const;
    void SetLocalPosition(Vec3 value);
    void SetLocalRotation(Quat value);
    void SetLocalScale(Vec3 value);
    void SetLocalEulerAngles(Vec3 degrees);

    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 EulerAngles() const;
    /// The product of the local scales from the root down.
    [[nodiscard]] Vec3 WorldScale() const;
    void SetPosition(Vec3 value);
    void SetRotation(Quat value);
    void SetEulerAngles(Vec3 degrees);

    /// The object's axes in the world. Setting one turns the object by the shortest way; zero resets the rotation.
    [[nodiscard]] Vec3 Right() const;
    [[nodiscard]] Vec3 Up() const;
    [[nodiscard]] Vec3 Forward() const;
    void SetRight(Vec3 direction);
    void SetUp(Vec3 direction);

    [[nodiscard]] const Mat4& LocalToWorld() const {
        if (poseStale) RefreshPose();
        return localToWorld;
    }
    /// Rises whenever the world pose has changed, for caches.
    [[nodiscard]] std::uint32_t PoseVersion() const {
        if (poseStale) RefreshPose();
        return poseVersion;
    }
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    /// An axis that is scaled to nothing gives 0.
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformDirection(Vec3 world) const;

    /// On an active object the new component is created and enabled at once.
    template <class T>
    Ref<T> AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    /// `prepare` sets the component up before any of its hooks run.
    template <class T, class Prepare>
    Ref<T> AddComponent(Prepare prepare) {
        T* added = new T();
        Ref<T> result = added;
        Attach(*added);
        prepare(*added);
        Wake(*added);
        return result;
    }
    Ref<Component> AddComponent(const TypeInfo& type);
    /// Adds a component of the source's class with the source's field values.
    Ref<Component> AddCopyOf(const Component& source);

    [[nodiscard]] std::span<Component* const> Components() const { return components; }

    /// The first component that is a `T`, which may be a base class or an interface.
    template <class T>
    [[nodiscard]] Ref<T> GetComponent(Reach reach = Reach::Self) const {
        return static_cast<T*>(FindComponent(CastTargetOf<T>(), reach));
    }
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponents(Reach reach = Reach::Self) const {
        std::vector<Ref<T>> found;
        ForEachComponent<T>([&](T& component) { found.emplace_back(&component); }, reach);
        return found;
    }
    /// Visits without allocating.
    template <class T, class Visitor>
    void ForEachComponent(Visitor visit, Reach reach = Reach::Self) const {
        VisitComponents(CastTargetOf<T>(), reach, &visit, [](void* visitor, void* component) {
            (*static_cast<Visitor*>(visitor))(*static_cast<T*>(component));
            return false;
        });
    }
    [[nodiscard]] void* FindComponent(const CastTarget& wanted, Reach reach = Reach::Self) const;

private:
    friend class Component;
    friend class SceneState;
    friend class TreeBuilder;

    Object() = default;

    /// Stops, and gives true, as soon as `visit` does.
    bool VisitComponents(const CastTarget& wanted, Reach reach, void* context, bool (*visit)(void*, void*)) const;
    void Attach(Component& component);
    static void Wake(Component& component);
    void Link(Object* newParent);
    void Unlink();
    [[nodiscard]] std::vector<Object*>& Siblings() const;
    void InvalidatePose();
    void NotifyPoseWatchers();
    void RefreshPose() const;

    std::string name;
    std::shared_ptr<const std::string> origin;
    Object* parent = nullptr;
    std::vector<Object*> children;
    std::vector<Component*> components;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    mutable Mat4 localToWorld;
    mutable std::uint32_t poseVersion = 0;
    mutable bool poseStale = true;
    int layer = 0;
    bool activeSelf = true;
    bool active = false;
    /// Set on the top of a tree that is a template, or is still being set up: no hook may run there.
    bool dormant = true;
    bool isTemplate = false;
    bool persistent = false;
    bool dying = false;
    bool hasPoseWatcher = false;
};

/// Where a copy is put. Without a position or rotation it keeps its source's local one.
struct Placement {
    Ref<Object> parent;
    std::optional<Vec3> position;  ///< In the world.
    std::optional<Quat> rotation;  ///< In the world.
    /// Sets the copy up before any of its hooks run.
    std::function<void(Object&)> prepare;
};

/// Copies a template or a live object with all below it; references that point inside it are remapped. Creation and
/// enabling run before this returns.
Ref<Object> Instantiate(const Ref<Object>& source, const Placement& placement = {});
Ref<Object> Instantiate(const Ref<Object>& source, const Ref<Object>& parent);
Ref<Object> Instantiate(const Ref<Object>& source, Vec3 position, Quat rotation = {});
Ref<Component> InstantiateOwnerOf(const Component& source, const Placement& placement);

/// Copies the component's whole object, and gives the component's counterpart.
template <class T>
    requires std::is_base_of_v<Component, T>
Ref<T> Instantiate(const Ref<T>& source, const Placement& placement = {}) {
    return static_cast<T*>(InstantiateOwnerOf(*source, placement).Get());
}
template <class T>
    requires std::is_base_of_v<Component, T>
Ref<T> Instantiate(const Ref<T>& source, const Ref<Object>& parent) {
    return Instantiate(source, Placement{.parent = parent});
}

/// Destroys an object, component or asset at the end of the frame, or of the frame in which `delay` scaled seconds
/// have passed. An empty or dead reference is ignored.
void Destroy(const Ref<Managed>& target, float delay = 0);
void DestroyNow(const Ref<Managed>& target);

}  // namespace tarnex
