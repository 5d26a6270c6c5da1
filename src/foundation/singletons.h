#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/zb_event.h"

namespace tarnex {

/// Marks a service, or an interface that a service can be found under.
class Singleton {
public:
    virtual ~Singleton() = default;
};

class SingletonDependencies;

/// The registry through which managers find each other, whichever is created first.
class Singletons {
public:
    using Waiter = Callback<const Ref<Referable>&>;

    [[nodiscard]] static Singletons& MainInstance();
    [[nodiscard]] static Singletons& ExternalMainInstance() { return MainInstance(); }

    /// Under `T` and under each of the service's Singleton interfaces. A second registration replaces, then throws.
    template <class T>
    void Register(T* service) {
        static_assert(std::is_base_of_v<Singleton, T>, "A service derives from Singleton.");
        RegisterService(dynamic_cast<Referable*>(service), typeid(T));
    }
    /// Also drops those who wait for it. Entries for its interfaces stay.
    template <class T>
    void Remove() {
        RemoveService(typeid(T));
    }
    /// For a service's OnDestroy: removes it, unless the program is closing or another has taken its place.
    template <class T>
    void Withdraw(T* service) {
        if (!Engine::IsQuitting() && TryGet<T>().Get() == service) Remove<T>();
    }

    template <class T>
    [[nodiscard]] Ref<T> Get() const {
        return Cast<T>(&Require(typeid(T)));
    }
    template <class T>
    [[nodiscard]] Ref<T> TryGet() const {
        return Cast<T>(Find(typeid(T)));
    }
    template <class T>
    [[nodiscard]] bool IsRegistered() const {
        return Find(typeid(T)) != nullptr;
    }

    /// Calls back once: now if `T` is registered, otherwise when it registers.
    template <class T>
    void Depend(Callback<Ref<T>> callback) {
        auto forward = [callback](const Ref<Referable>& service) { callback(Cast<T>(service.Get())); };
        Referable* owner = callback.Target().Target();
        Depend(typeid(T), owner ? Waiter(owner, std::move(forward)) : Waiter::Unowned(std::move(forward)));
    }
    template <class T, class Owner, class F>
    void Depend(const Owner& owner, F function) {
        Depend<T>(Callback<Ref<T>>(owner, std::move(function)));
    }
    void Depend(const std::type_info& key, Waiter callback);
    [[nodiscard]] SingletonDependencies MultiDepend();

    void Clear();
    void ClearDepends();

private:
    friend class SingletonDependencies;

    struct SingletonHolder {
        Ref<Referable> singleton;
        ZBEvent<const Ref<Referable>&> onReady;
        bool ready = false;
    };

    template <class T>
    static Ref<T> Cast(Referable* service) {
        if constexpr (std::is_base_of_v<Referable, T>) {
            return static_cast<T*>(service);
        } else {
            return dynamic_cast<T*>(service);
        }
    }

    void RegisterService(Referable* service, const std::type_info& key);
    void RemoveService(const std::type_info& key);
    void RegisterType(Referable& service, const std::type_info& key);
    std::shared_ptr<SingletonHolder> HolderOf(const std::type_info& key);
    [[nodiscard]] Referable* Find(const std::type_info& key) const;
    [[nodiscard]] Referable& Require(const std::type_info& key) const;

    // Shared, because a waiter may remove the entry that is calling it.
    std::unordered_map<std::type_index, std::shared_ptr<SingletonHolder>> singletons;
};

/// A chain of waits, each independent of the others: `MultiDepend().Depend<A>(...).Depend<B>(...)`. It records when
/// every service it asked for has arrived. It runs nothing of its own at that moment: a service that is registered
/// already arrives during its `Depend`, before the chain has named the rest, so no moment is known to be the last.
class SingletonDependencies {
public:
    explicit SingletonDependencies(Singletons& singletons) : state(std::make_shared<State>(&singletons)) {}

    template <class T>
    SingletonDependencies& Depend(Callback<Ref<T>> callback) {
        state->dependencies.push_back(&typeid(T));
        state->dependenciesMet = false;
        auto arrive = [state = state, callback](const Ref<Referable>& service) {
            callback(Singletons::Cast<T>(service.Get()));
            state->Arrived(typeid(T));
        };
        Referable* owner = callback.Target().Target();
        state->singletons->Depend(typeid(T), owner ? Singletons::Waiter(owner, std::move(arrive))
                                                   : Singletons::Waiter::Unowned(std::move(arrive)));
        return *this;
    }
    template <class T, class Owner, class F>
    SingletonDependencies& Depend(const Owner& owner, F function) {
        return Depend<T>(Callback<Ref<T>>(owner, std::move(function)));
    }

    /// Every service asked for so far has arrived.
    [[nodiscard]] bool DependenciesMet() const { return state->dependenciesMet; }

private:
    // Shared with the waits, which may outlive the chain that asked for them.
    struct State {
        explicit State(Singletons* singletons) : singletons(singletons) {}
        void Arrived(const std::type_info& key);

        Singletons* singletons;
        std::vector<const std::type_info*> dependencies;  ///< Still awaited, in the order they were asked for.
        bool dependenciesMet = false;
    };

    std::shared_ptr<State> state;
};

}  // namespace tarnex
