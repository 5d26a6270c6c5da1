#pragma once

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "utilities/activator.h"
#include "utilities/component_filters.h"

namespace tarnex {

enum class BootstrapIdPlatform { All, Server, Client };
TARNEX_ENUM(BootstrapIdPlatform, All, Server, Client);

/// Names one child of a battle object, and says on which peers that child exists.
class BootstrapId : public ZBScriptableObject, public IChildPointer {
public:
    static void Describe(Type<BootstrapId>& type);

    [[nodiscard]] BootstrapIdPlatform Platform() const { return platform; }
    [[nodiscard]] bool IsValidPlatform() const override;
    [[nodiscard]] Ref<Object> ChildOf(const Ref<Object>& entity) override;

private:
    BootstrapIdPlatform platform = BootstrapIdPlatform::All;
};

class Bootstrapper;

/// A component on a battle object's root that creates children for it.
class IBootstrappable {
public:
    virtual ~IBootstrappable() = default;
    /// May run before the component's own OnCreate; its marked references are filled by then.
    virtual void Bootstrap(Bootstrapper& boot) = 0;
};

/// The registry through which a battle object's components find the children that the others create.
class Bootstrapper : public ZBBehaviour {
    using Filters = ComponentFilters<ObjectBuildingTag>;

public:
    static void Describe(Type<Bootstrapper>& type);

    void Register(const Ref<BootstrapId>& id, const Ref<Object>& instance);
    /// Under the id of the instance's `BootstrapFiller`.
    void Register(const Ref<Object>& instance);
    /// Calls back once with the child: now if it is registered, otherwise when it is.
    void Depend(const Ref<BootstrapId>& id, Callback<Ref<Object>> callback);
    /// The child must be registered.
    [[nodiscard]] Ref<Object> Get(const Ref<BootstrapId>& id) const;
    [[nodiscard]] Ref<Object> TryGet(const Ref<BootstrapId>& id) const;
    void RunBootstrapper() { OnCreate(); }

    OneTimeEvent<> OnBootstrapped;

private:
    struct DependEntry {
        Ref<BootstrapId> Id;
        tarnex::Callback<Ref<Object>> Callback;
    };

    void OnCreate() override;
    void CheckPlatform(const Ref<BootstrapId>& id, const char* operation) const;

    Ref<BootstrapId> rootId;
    OrderedMap<std::string, Ref<Object>> idToInstance;
    std::vector<DependEntry> idDepends;
};

/// Lets a child be registered without the registering code naming its id.
class BootstrapFiller : public ZBBehaviour {
public:
    static void Describe(Type<BootstrapFiller>& type);
    [[nodiscard]] const Ref<BootstrapId>& Id() const { return id; }

private:
    Ref<BootstrapId> id;
};

/// A template to copy, or an object that stands in for the copy.
class BootstrapSlot : public ZBBehaviour {
public:
    static void Describe(Type<BootstrapSlot>& type);

    [[nodiscard]] const Ref<Object>& Prefab() const { return prefab; }
    Ref<Object> GetInstance(const Ref<Object>& parent);

    Ref<Object> InstanceOverride;

private:
    void OnValidate() override;

    Ref<Object> prefab;
};

}  // namespace tarnex
