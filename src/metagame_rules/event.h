#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace tarnex::TarnexMetagame {

/// Whose listener it is. Screens come and go while the player's state lives on, so an owner that may die first either
/// removes its listeners by `key` or supplies `isAlive`; a listener whose owner is gone is dropped unheard.
struct Owner {
    Owner(const void* key, std::function<bool()> isAlive = {}) : key(key), isAlive(std::move(isAlive)) {}

    const void* key;
    std::function<bool()> isAlive;
};

/// A member that ends its holder's subscriptions along with it: `event.Add(listener, lifetime)`.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    operator Owner() const;

private:
    std::shared_ptr<char> token = std::make_shared<char>();
};

/// The untyped half of a listener list. A listener added during a call first hears the next one; a listener removed
/// during a call is not called any more.
class ListenerList {
public:
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    /// An unknown id is ignored.
    void Remove(int id);
    void RemoveAll(const Owner& owner);
    void Clear();

protected:
    using Callback = std::function<void(const void* arguments)>;

    ListenerList() = default;
    int AddErased(Callback callback, Owner owner);
    void Call(const void* arguments);
    void CallOnClient(const void* arguments);

private:
    struct Holder;
    void RemoveIf(const std::function<bool(const Holder&)>& condition);

    std::vector<std::shared_ptr<Holder>> listeners;
    int index = 0;
};

template <class... Args>
class Event;

template <class... Args>
class Listeners : public ListenerList {
public:
    /// Returns the listener's id. Ids count from 1 and are never reused.
    int Add(std::function<void(const Args&...)> listener, Owner context) {
        Callback callback;
        if (listener) {
            callback = [listener = std::move(listener)](const void* arguments) {
                std::apply(listener, *static_cast<const std::tuple<const Args&...>*>(arguments));
            };
        }
        return AddErased(std::move(callback), std::move(context));
    }

private:
    friend class Event<Args...>;
};

/// Calls its listeners in the order they were added. An exception ends the call and reaches whoever invoked it.
template <class... Args>
class Event : public Listeners<Args...> {
public:
    void Invoke(const Args&... args) {
        const std::tuple<const Args&...> arguments(args...);
        this->Call(&arguments);
        ClientEvt.CallOnClient(&arguments);
    }

    /// For screens: called after the listeners above, in the client only, and left alone by `Clear`.
    Listeners<Args...> ClientEvt;
};

using Event0 = Event<>;
template <class T>
using Event1 = Event<T>;
template <class T1, class T2>
using Event2 = Event<T1, T2>;

}  // namespace tarnex::TarnexMetagame
