#pragma once

#include "events/serializable_delegate.h"
#include "foundation/zb_event.h"

namespace tarnex {

class SerializableEventBase {
public:
    void Initialize();
    /// Calls the wired subscribers, then those that code added; a failure is logged and the others still run.
    void DynamicInvoke(std::span<const Any> arguments);
    void AddAdapter(std::shared_ptr<DelegateAdapter> adapter);
    /// Removes the first with the same target and method, wired or not.
    void RemoveAdapter(const DelegateAdapter& adapter);
    /// The wired subscribers go for good, too.
    void Clear();

    [[nodiscard]] bool IsEmpty() const { return needsUpdate ? serializedSubscribers.empty() : subscribers.empty(); }
    void CopyContent(const SerializableEventBase& from);

protected:
    using AdapterMaker = std::shared_ptr<DelegateAdapter> (*)(const SerializableDelegate& record);

    void LoadRecords(const Json& json, const LoadContext& context, std::span<const ValueType* const> parameters,
                     AdapterMaker maker);

private:
    std::vector<SerializableDelegate> serializedSubscribers;
    AdapterMaker getDelegate = nullptr;
    std::vector<std::shared_ptr<DelegateAdapter>> subscribers;
    int invocations = 0;
    bool needsUpdate = true;
};

/// An event field that content wires calls to, in the short form of docs/engine.md or as
/// `{"_serializedSubscribers": [records]}`, and that code can subscribe to.
template <class... Args>
class SerializableEvent : public SerializableEventBase,
                          public Subscribable<SerializableEvent<Args...>, Callback<Args...>> {
public:
    using Handler = Callback<Args...>;

    void Invoke(Args... args) {
        if (!IsEmpty()) DynamicInvoke(std::array<Any, sizeof...(Args)>{Any::From(args)...});
    }

    void LoadContent(const Json& json, const LoadContext& context) {
        const std::array<const ValueType*, sizeof...(Args)> parameters{&ValueTypeOf<std::remove_cvref_t<Args>>()...};
        LoadRecords(json, context, parameters, &GetDelegate);
    }

private:
    friend Subscribable<SerializableEvent, Handler>;

    static std::shared_ptr<DelegateAdapter> GetDelegate(const SerializableDelegate& record) {
        return SerializableAction<Args...>(record).GetDelegate();
    }
    void Subscribe(Handler handler) {
        if (!handler.IsEmpty()) AddAdapter(std::shared_ptr<DelegateAdapter>(new ActionAdapter<Args...>(handler)));
    }
    void Unsubscribe(const Handler& handler) { RemoveAdapter(ActionAdapter<Args...>(handler)); }
};

extern template class SerializableEvent<>;

using EmptyEvent = SerializableEvent<>;
using BoolEvent = SerializableEvent<bool>;
using IntEvent = SerializableEvent<int>;
using FloatEvent = SerializableEvent<float>;
using StringEvent = SerializableEvent<std::string>;
using Vector2Event = SerializableEvent<Vec2>;
using Vector3Event = SerializableEvent<Vec3>;
using Vector4Event = SerializableEvent<Vec4>;
using ColorEvent = SerializableEvent<Color>;
using QuaternionEvent = SerializableEvent<Quat>;
using IntVector2Event = SerializableEvent<int, Vec2>;
using GameObjectEvent = SerializableEvent<Ref<Object>>;
using GameObjectFloatEvent = SerializableEvent<Ref<Object>, float>;

using EngineEvent_Int = WiredEvent<int>;
using EngineEvent_Float = WiredEvent<float>;
using EngineEvent_GameObject = WiredEvent<Ref<Object>>;

}  // namespace tarnex
