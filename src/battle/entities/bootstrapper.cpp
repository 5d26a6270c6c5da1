/*
 * Lets the components on a battle object's root create children and reach one another's by id,
 * whichever component runs first. On creation the root is registered, then the bootstrappable
 * components run in turn and may call Register or Depend. Register stores a child under its id's
 * name and calls back whoever was waiting for it; Depend answers from that same map or joins the
 * waiting list. Get and TryGet don't wait, so they see just what has been registered so far.
 */
#include "battle/entities/bootstrapper.h"

#include "engine/animation/animator.h"
#include "engine/net/net_manager.h"

namespace tarnex {

TARNEX_REGISTER(BootstrapId);
TARNEX_REGISTER(Bootstrapper);
TARNEX_REGISTER(BootstrapFiller);
TARNEX_REGISTER(BootstrapSlot);

void BootstrapId::Describe(Type<BootstrapId>& type) { type.Field<&BootstrapId::platform>("platform"); }

bool BootstrapId::IsValidPlatform() const {
    if (platform == BootstrapIdPlatform::All) return true;
    return platform == BootstrapIdPlatform::Server ? NetServer::Active() : NetClient::Active();
}

// Goes through Get, so the entity needs a Bootstrapper on which this child is already registered.
Ref<Object> BootstrapId::ChildOf(const Ref<Object>& entity) { return entity->GetComponent<Bootstrapper>()->Get(this); }

void Bootstrapper::Describe(Type<Bootstrapper>& type) { type.Field<&Bootstrapper::rootId>("rootId"); }

void Bootstrapper::OnCreate() {
    ZBBehaviour::OnCreate();
    // The root goes in first, so that a component can already look it up from its own Bootstrap.
    Register(rootId, &GetObject());
    for (const Ref<IBootstrappable>& each : GetObject().GetComponents<IBootstrappable>()) {
        if (const auto component = each.As<Component>(); !component->IsCreated()) {
            ComponentRef::SetComponentRefs(*component);
        }
        each->Bootstrap(*this);
    }
    // Comes after the loop, when the children that the components create at once are in place.
    if (const auto animator = GetComponent<Animator>()) animator->Rebind();
    OnBootstrapped.Fire();
}

// Only logs, so the caller carries on with its operation. A null id returns quietly and leaves the
// complaint to the caller.
void Bootstrapper::CheckPlatform(const Ref<BootstrapId>& id, const char* operation) const {
    if (!id) return;
    if (id->Platform() == BootstrapIdPlatform::Client && NetServer::Active()) {
        LogError("Called % with a client-only BootstrapId (%) on a server.", operation, id->Name());
    } else if (id->Platform() == BootstrapIdPlatform::Server && NetClient::Active()) {
        LogError("Called % with a server-only BootstrapId (%) on a client.", operation, id->Name());
    }
}

void Bootstrapper::Register(const Ref<BootstrapId>& id, const Ref<Object>& instance) {
    CheckPlatform(id, "Register()");
    Assert(id && instance, "Tried to register a null ID and a null instance.");
    Assert(!idToInstance.Contains(id->Name()), "Tried to register mutliple objects for MODEL key '%'.", id->Name());
    // Stored before the callbacks run, so that a callback can already Get this child. One that
    // calls Depend with the same id is answered from the map and doesn't join the list.
    idToInstance.Add(id->Name(), instance);
    // By index and by copy, since a callback may wait for further children.
    for (std::size_t i = 0; i < idDepends.size(); ++i) {
        // Answered entries stay in the list. The assertion against a second registration of a name
        // is what keeps them from being called again.
        if (const DependEntry entry = idDepends[i]; *entry.Id == *id) entry.Callback(instance);
    }
}

void Bootstrapper::Register(const Ref<Object>& instance) {
    Assert(instance, "Tried to register a null instance.");
    const auto filler = instance->GetComponent<BootstrapFiller>();
    Assert(filler, "Tried to register '%' without an ID but it doesn't have a BootstrapFiller component.",
           instance->Name());
    Assert(filler->Id(), "Tried to register '%' without an ID but its BootstrapFiller component didn't have an ID.",
           instance->Name());
    Register(filler->Id(), instance);
}

// The callback may run before this returns, so whatever it uses must be ready before the call.
void Bootstrapper::Depend(const Ref<BootstrapId>& id, Callback<Ref<Object>> callback) {
    Assert(id, "ID was null is Boostrapper.Depend()");
    CheckPlatform(id, "Depend()");
    if (idToInstance.Contains(id->Name())) {
        callback(idToInstance.At(id->Name()));
    } else {
        idDepends.push_back({id, std::move(callback)});
    }
}

Ref<Object> Bootstrapper::Get(const Ref<BootstrapId>& id) const {
    CheckPlatform(id, "Get()");
    const Ref<Object>* instance = idToInstance.Find(id->Name());
    Assert(instance, "BootstrapId '%' was requested for '%' but it doesn't have one.", id->Name(), ObjectName());
    return *instance;
}

Ref<Object> Bootstrapper::TryGet(const Ref<BootstrapId>& id) const {
    CheckPlatform(id, "TryGet()");
    return idToInstance.Get(id->Name());
}

void BootstrapFiller::Describe(Type<BootstrapFiller>& type) { type.Field<&BootstrapFiller::id>("id"); }

void BootstrapSlot::Describe(Type<BootstrapSlot>& type) {
    type.Field<&BootstrapSlot::prefab>("prefab").Field<&BootstrapSlot::InstanceOverride>("InstanceOverride");
}

// Without an override each call makes a new copy. With one, each call returns that same object,
// moved under the latest parent with its local pose kept.
Ref<Object> BootstrapSlot::GetInstance(const Ref<Object>& parent) {
    if (!InstanceOverride) return Instantiate(prefab, parent);
    InstanceOverride->SetParent(parent, Keep::LocalPose);
    return InstanceOverride;
}

void BootstrapSlot::OnValidate() {
    ZBBehaviour::OnValidate();
    // A prefab named "Cannon" names the slot "Cannon-[B]"; without a prefab the slot keeps its
    // name.
    if (prefab) GetObject().SetName(prefab->Name() + "-[B]");
}

}  // namespace tarnex
