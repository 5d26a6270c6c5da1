/*
 * Runs an event's subscribers from one list, in which wired records come before those added by
 * code. Loading stores the records and a function that knows the event's signature; the first
 * invocation, addition or removal turns them into adapters. The count of running invocations
 * decides whether a removal may shrink the list or must leave a gap.
 */
#include "events/serializable_event.h"

namespace tarnex {

// Pairs with the `extern template` in the header, which leaves the instantiation to this place.
template class SerializableEvent<>;

void SerializableEventBase::LoadRecords(const Json& json, const LoadContext& context,
                                        std::span<const ValueType* const> parameters, AdapterMaker maker) {
    getDelegate = maker;
    serializedSubscribers.clear();
    if (const Json* records = json.Find("_serializedSubscribers")) {
        LoadValue(serializedSubscribers, *records, context.Member("_serializedSubscribers"));
    } else {
        for (const WiredCall& call : WiredCall::LoadList(json, context, parameters)) {
            // The record's constructor reads the method's parameters, so an unresolved call must
            // be dropped first.
            if (call.method) serializedSubscribers.emplace_back(call);
        }
    }
    if (!Engine::Flags().editor) return;
    // The content check hears now what the game would find out only at the first invocation.
    for (const SerializableDelegate& record : serializedSubscribers) {
        try {
            // The adapter is thrown away; only a failure to build it matters here.
            maker(record);
        } catch (const Failure& failure) {
            context.Report("\"" + record.MemberName() + "\": " + failure.what());
        }
    }
}

void SerializableEventBase::CopyContent(const SerializableEventBase& from) {
    CopyValue(serializedSubscribers, from.serializedSubscribers);
    getDelegate = from.getDelegate;
}

void SerializableEventBase::Initialize() {
    // The flag falls before the work starts, so a record that fails is logged once and not tried
    // again.
    if (!std::exchange(needsUpdate, false)) return;
    for (const SerializableDelegate& record : serializedSubscribers) {
        if (!record.Enabled()) continue;
        try {
            if (auto adapter = getDelegate(record)) subscribers.push_back(std::move(adapter));
        } catch (const std::exception& failure) {
            ZBLog::LogError("Error calling event! Subscriber % - % == %", record.Object(), record.MemberName(),
                            failure);
        }
    }
}

void SerializableEventBase::DynamicInvoke(std::span<const Any> arguments) {
    Initialize();
    // While this runs, a removed subscriber leaves a gap, so that the others keep their places.
    ++invocations;
    // The count is taken up front, so a subscriber added during the call waits for the next one.
    // If the first of three removes the second, slot 1 is empty and the third is still found at
    // index 2.
    for (std::size_t i = 0, count = subscribers.size(); i < count; ++i) {
        // This copy keeps the adapter alive if it unsubscribes itself while it runs.
        const std::shared_ptr<DelegateAdapter> subscriber = subscribers[i];
        try {
            if (subscriber) subscriber->DynamicInvoke(arguments);
        } catch (const std::exception& failure) {
            ZBLog::LogError("Unable to invoke subscriber %-%: %", subscriber->Target(), subscriber->MethodName(),
                            failure);
        }
    }
    // Only the outermost call closes the gaps, since an outer loop still counts by index.
    // Subscribers whose target has died go too.
    if (--invocations == 0) std::erase_if(subscribers, [](const auto& it) { return !it || !it->IsInvokable(); });
}

void SerializableEventBase::AddAdapter(std::shared_ptr<DelegateAdapter> adapter) {
    if (!adapter) return;
    Initialize();
    subscribers.push_back(std::move(adapter));
}

void SerializableEventBase::RemoveAdapter(const DelegateAdapter& adapter) {
    // The wired records must be adapters by now, or they could not be found.
    Initialize();
    const auto found = std::ranges::find_if(subscribers, [&](const auto& it) { return it && *it == adapter; });
    if (found == subscribers.end()) return;
    found->reset();
    if (invocations == 0) subscribers.erase(found);
}

void SerializableEventBase::Clear() {
    serializedSubscribers.clear();
    for (auto& subscriber : subscribers) subscriber.reset();
    if (invocations == 0) subscribers.clear();
}

}  // namespace tarnex
