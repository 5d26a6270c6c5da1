#pragma once

#include "foundation/zb_log.h"

namespace tarnex {

namespace QEBS {

/// A component that keeps track of the sequences it starts.
class Component : public tarnex::Component {
public:
    [[nodiscard]] Object& Container() const { return GetObject(); }
    void Dispose(float time = 0) { Destroy(this, time); }
    /// Adds a component of this class, with the same described values, to the same object.
    virtual Ref<tarnex::Component> Clone() { return GetObject().AddCopyOf(*this); }

    /// Refused, with an error, once this is destroyed.
    SequenceHandle StartCoroutine(Sequence routine);
    /// The handle stands for the routine, which its sequence has taken over: it stops, and is no longer tracked.
    void StopCoroutine(const SequenceHandle& handle);
    /// Stops the oldest tracked sequence that was made by the same function as `routine`.
    void StopCoroutineOfType(const Sequence& routine);
    /// Sequences that this component runs but did not start through `StartCoroutine` are left alone.
    void StopAllCoroutinesOfType(const Sequence& routine);

private:
    std::vector<SequenceHandle> coroutines;
};

}  // namespace QEBS

/// A component of which one instance lives at a time, found or made on demand and kept across scenes.
template <class T>
class ComponentSingleton : public QEBS::Component {
public:
    [[nodiscard]] static Ref<T> Instance() { return instance ? instance : GetInstance(); }

protected:
    void OnCreate() override {
        if (!instance) instance = static_cast<T*>(this);
        if (instance != this) Dispose();
    }

private:
    static Ref<T> GetInstance() {
        const std::string name = ShortTypeName(typeid(T));
        instance = Scenes::FindFirst<T>();
        if (!instance) instance = Object::Create(name)->AddComponent<T>();
        instance->GetObject().KeepAcrossScenes();
        instance->GetObject().SetName(name + "_Singleton");
        return instance;
    }

    static inline Ref<T> instance;
};

/// Waits are plain values here, so there is nothing to keep.
class YieldInstructionCache {
public:
    [[nodiscard]] static constexpr TimedWait WaitForSeconds(float seconds) { return Seconds(seconds); }
    [[nodiscard]] static constexpr TimedWait EndOfFrame() { return tarnex::EndOfFrame(); }
    [[nodiscard]] static constexpr TimedWait FixedUpdate() { return NextFixedStep(); }
};

/// Runs calls after a delay in scaled game time, on a later frame at the earliest, also across scene loads.
class TaskScheduler final : public ComponentSingleton<TaskScheduler> {
public:
    void Wait(float delay, Callback<> call) { StartCoroutine(CallAfter(delay, std::move(call))); }

    template <class First, class... Rest>
    void Wait(float delay, Callback<First, Rest...> call, std::type_identity_t<First> first,
              std::type_identity_t<Rest>... rest) {
        Wait(delay, Callback<>::Unowned([=] { call(first, rest...); }));
    }

private:
    static Sequence CallAfter(float delay, Callback<> call);
};

class DelegateExtensions {
public:
    [[nodiscard]] static bool IsInvokable(const DelegateBase& callback) {
        return !callback.Target().IsSet() || callback.Target();
    }
    template <class First, class Second>
    [[nodiscard]] static auto AndAlso(First first, Second second) {
        return [=](const auto& value) { return first(value) && second(value); };
    }
    template <class First, class Second>
    [[nodiscard]] static auto OrElse(First first, Second second) {
        return [=](const auto& value) { return first(value) || second(value); };
    }
};

/// Every combination of one element from each list; the last list varies fastest.
template <class T>
[[nodiscard]] std::vector<std::vector<T>> CartesianProduct(const std::vector<std::vector<T>>& lists) {
    std::vector<std::vector<T>> combinations(1);
    for (const std::vector<T>& list : lists) {
        std::vector<std::vector<T>> longer;
        for (const std::vector<T>& start : combinations) {
            for (const T& item : list) longer.emplace_back(start).push_back(item);
        }
        combinations = std::move(longer);
    }
    return combinations;
}

}  // namespace tarnex
