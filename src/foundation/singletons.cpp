/*
 * Keeps one holder for each type key, made by whichever comes first, the service or someone who
 * waits for it. Registering fills the holder, marks it ready and runs its waiters once; a later
 * Depend on a ready holder calls back at once. Lookups create nothing, and clearing the registry
 * forgets services and waiters alike.
 */
#include "foundation/singletons.h"

namespace tarnex {
namespace {

const FrameTask kForgetServices(Phase::Reset, [] { Singletons::MainInstance().Clear(); });

}  // namespace

Singletons& Singletons::MainInstance() {
    static Singletons& registry = *new Singletons;
    return registry;
}

void Singletons::RegisterService(Referable* service, const std::type_info& key) {
    ZBLog::Assert(service);
    RegisterType(*service, key);
    // Goes by the object's dynamic type, so interfaces of a derived class count too. The key
    // itself is skipped, since registering it twice would fail: a service registered as Foo that
    // also implements IBar, a Singleton interface, gets the entries Foo and IBar.
    for (const std::type_info* interface : TypeInfo::Obtain(typeid(*service)).Interfaces()) {
        if (*interface != key && *interface != typeid(Singleton) && DerivesFrom(*interface, typeid(Singleton))) {
            RegisterType(*service, *interface);
        }
    }
}

void Singletons::RegisterType(Referable& service, const std::type_info& key) {
    const std::shared_ptr<SingletonHolder> holder = HolderOf(key);
    holder->singleton = &service;
    // Ready is set before the waiters run, so a Depend made inside a callback is answered at once
    // instead of joining the list being fired.
    if (std::exchange(holder->ready, true)) Fail("Already ready! Type: " + TypeInfo::Obtain(key).fullName);
    holder->onReady.FireSlowSafe(Ref(&service));
    holder->onReady.Clear();
}

void Singletons::RemoveService(const std::type_info& key) { singletons.erase(key); }

void Singletons::Clear() { singletons.clear(); }

std::shared_ptr<Singletons::SingletonHolder> Singletons::HolderOf(const std::type_info& key) {
    std::shared_ptr<SingletonHolder>& holder = singletons[key];
    if (!holder) holder = std::make_shared<SingletonHolder>();
    return holder;
}

Referable* Singletons::Find(const std::type_info& key) const {
    const auto found = singletons.find(key);
    return found == singletons.end() ? nullptr : found->second->singleton.Get();
}

Referable& Singletons::Require(const std::type_info& key) const {
    if (Referable* service = Find(key)) return *service;
    Fail(ShortTypeName(key) +
         (singletons.contains(key)
              ? " was registered but is now null. It has probably been destroyed without unregistering itself."
              : " is not currently registered with the Singletons system."));
}

void Singletons::Depend(const std::type_info& key, Waiter callback) {
    const std::shared_ptr<SingletonHolder> holder = HolderOf(key);
    if (holder->ready) {
        callback(holder->singleton);
    } else {
        holder->onReady.Add(std::move(callback));
    }
}

SingletonDependencies Singletons::MultiDepend() { return SingletonDependencies(*this); }

void SingletonDependencies::State::Arrived(const std::type_info& key) {
    // Removes one entry per arrival. After asking for A and B, the arrival of B leaves A and the
    // chain unmet; A then empties the list.
    const auto found =
        std::ranges::find_if(dependencies, [&](const std::type_info* awaited) { return *awaited == key; });
    if (found != dependencies.end()) dependencies.erase(found);
    dependenciesMet = dependencies.empty();
}

void Singletons::ClearDepends() {
    for (const auto& [key, holder] : singletons) holder->onReady.Clear();
}

}  // namespace tarnex
