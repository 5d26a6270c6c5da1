#pragma once

#include <tuple>
#include <vector>

#include "foundation/zb_log.h"

namespace tarnex {

class ZBEventLog {
public:
    /// Reports the exception that is being handled. Never throws.
    static void LogFireError(const DelegateBase& handler, LogValues parameters) noexcept;
    static void LogNullSubscriber();
};

/// Gives an event `+=`, `-=` and the `(owner, function)` spellings of its `Add` and `Remove`.
template <class Event, class Handler>
class Subscribable {
public:
    void Add(Handler handler) { static_cast<Event*>(this)->Subscribe(std::move(handler)); }
    void Remove(const Handler& handler) { static_cast<Event*>(this)->Unsubscribe(handler); }
    template <class Owner, class F>
    void Add(const Owner& owner, F function) {
        Add(Handler(owner, std::move(function)));
    }
    template <class Owner, class F>
    void Remove(const Owner& owner, F function) {
        Remove(Handler(owner, std::move(function)));
    }
    void operator+=(Handler handler) { Add(std::move(handler)); }
    void operator-=(const Handler& handler) { Remove(handler); }
};

/// A repeating event. Subscribing and unsubscribing during a fire take effect when that fire ends.
template <class... Args>
class ZBEvent : public Subscribable<ZBEvent<Args...>, Callback<Args...>> {
public:
    using Handler = Callback<Args...>;

    void Clear() { subscribers.clear(); }

    /// A subscriber's exception ends the fire and reaches the caller.
    void Fire(Args... args) {
        const Firing firing(*this);
        for (std::size_t i = 0; i < subscribers.size(); ++i) {
            Check(!subscribers[i].IsEmpty(), "An event has an empty subscriber.");
            subscribers[i](args...);
        }
    }

    /// A subscriber's exception is logged and the others still run.
    void FireSlowSafe(Args... args) {
        const Firing firing(*this);
        for (std::size_t i = 0; i < subscribers.size(); ++i) {
            const Handler handler = subscribers[i];
            if (handler.IsEmpty()) ZBEventLog::LogNullSubscriber();
            try {
                handler(args...);
            } catch (...) {
                ZBEventLog::LogFireError(handler, {LogValue(args)...});
            }
        }
    }

private:
    friend Subscribable<ZBEvent, Handler>;

    class Firing {
    public:
        explicit Firing(ZBEvent& event) : event(event) {
            event.iterating = true;
            ++event.fireDepth;
        }
        ~Firing() {
            event.iterating = false;
            --event.fireDepth;
            event.FlushChanges();
        }

    private:
        ZBEvent& event;
    };

    void Subscribe(Handler handler) {
        // Those whose owner is gone drop out here, or a long-lived event would grow with every spawned object.
        if (fireDepth == 0 && subscribers.size() == subscribers.capacity()) {
            std::erase_if(subscribers, [](const Handler& old) { return !old && !old.IsEmpty(); });
        }
        (iterating ? toAdd : subscribers).push_back(std::move(handler));
    }

    void Unsubscribe(const Handler& handler) {
        if (iterating) {
            toRemove.push_back(handler);
        } else if (const auto found = std::ranges::find(subscribers, handler); found != subscribers.end()) {
            subscribers.erase(found);
        }
    }

    void FlushChanges() {
        for (Handler& handler : toAdd) Subscribe(std::move(handler));
        for (const Handler& handler : toRemove) Unsubscribe(handler);
        toAdd.clear();
        toRemove.clear();
    }

    std::vector<Handler> subscribers;
    std::vector<Handler> toAdd;
    std::vector<Handler> toRemove;
    int fireDepth = 0;
    bool iterating = false;
};

/// The two ways of firing, for a plain list of callbacks.
class ActionExtensions {
public:
    template <class... Args>
    static void Fire(const Signal<Args...>& callback, std::type_identity_t<Args>... args) {
        callback.Fire(args...);
    }

    template <class... Args>
    static void FireSlowSafe(const Signal<Args...>& callback, std::type_identity_t<Args>... args) {
        callback.ForEach([&](const Callback<Args...>& handler) {
            try {
                handler(args...);
            } catch (...) {
                ZBEventLog::LogFireError(handler, {LogValue(args)...});
            }
        });
    }
};

void LogAlreadyFired();

/// Fires once in its life, with one value or none. A subscriber that comes later is called at once.
template <class... Args>
class OneTimeEvent : public Subscribable<OneTimeEvent<Args...>, Callback<Args...>> {
    static_assert(sizeof...(Args) <= 1);

public:
    using Handler = Callback<Args...>;

    [[nodiscard]] bool Fired() const { return fired; }
    [[nodiscard]] const auto& SavedValue() const { return std::get<0>(saved); }

    void Fire(Args... args) {
        if (fired && sizeof...(Args) > 0) LogAlreadyFired();
        if (Record(args...)) evt.Fire(args...);
    }
    void FireSlowSafe(Args... args) {
        if (Record(args...)) evt.FireSlowSafe(args...);
    }

private:
    friend Subscribable<OneTimeEvent, Handler>;

    bool Record(const Args&... args) {
        if (std::exchange(fired, true)) return false;
        saved = {args...};
        return true;
    }
    void Subscribe(Handler handler) { fired ? std::apply(handler, saved) : evt.Add(std::move(handler)); }
    void Unsubscribe(const Handler& handler) { evt.Remove(handler); }

    bool fired = false;
    std::tuple<std::remove_cvref_t<Args>...> saved{};
    ZBEvent<Args...> evt;
};

/// Fires any number of times, and replays its last value to each new subscriber.
template <class T>
class CachedEvent : public Subscribable<CachedEvent<T>, Callback<T>> {
public:
    using Handler = Callback<T>;

    [[nodiscard]] bool Fired() const { return fired; }

    void Fire(T value) {
        fired = true;
        savedValue = value;
        evt.Fire(value);
    }

private:
    friend Subscribable<CachedEvent, Handler>;

    void Subscribe(Handler handler) {
        if (fired) handler(savedValue);
        evt.Add(std::move(handler));
    }
    void Unsubscribe(const Handler& handler) { evt.Remove(handler); }

    bool fired = false;
    std::remove_cvref_t<T> savedValue{};
    Signal<T> evt;
};

}  // namespace tarnex
