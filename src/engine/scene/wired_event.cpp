/*
 * Turns the calls that content writes as JSON into a resolved target and method, and runs them
 * when an event fires. Loading gathers every method or setter of the wanted name, picks the first
 * that fits the arguments, and keeps raw pointers to the type's own method data. Failures stay
 * within one call: those at load are reported and leave an entry without a method, those at run
 * time are logged.
 */
#include "engine/scene/wired_event.h"

#include "engine/scene/object.h"

namespace tarnex {
namespace {

struct Candidate {
    Managed* target;
    const MethodInfo* method;
};

// A property's setter stands beside the methods as one more candidate, so content can assign a
// value. It comes after them, so a method wins when both fit.
void AddCandidates(Managed& target, std::string_view member, std::vector<Candidate>& found) {
    for (const MethodInfo* method : target.GetType().FindMethods(member)) found.push_back({&target, method});
    const PropertyInfo* property = target.GetType().FindProperty(member);
    if (property && property->setter) found.push_back({&target, &*property->setter});
}

// There is no conversion between kinds. A reference fits a parameter of its own class or a base,
// strings fit whatever their id, and the rest need the very same id.
bool Takes(const ValueType* parameter, const ValueType* given) {
    if (parameter->kind != given->kind) return false;
    if (parameter->referent) return DerivesFrom(given->referent->id, parameter->referent->id);
    return parameter->kind == ValueKind::String || parameter->id == given->id;
}

/// Prefers a method that takes all of the event's arguments over one that takes only the first few.
const Candidate* ChooseForEvent(const std::vector<Candidate>& candidates, std::span<const ValueType* const> given) {
    // For an event with two arguments the counts tried are 2, 1 and 0. The test compares before it
    // decrements, so the unsigned count ends the loop after 0.
    for (std::size_t count = given.size() + 1; count-- > 0;) {
        for (const Candidate& candidate : candidates) {
            if (std::ranges::equal(candidate.method->parameters, given.first(count), Takes)) return &candidate;
        }
    }
    Fail("its parameters don't fit the event's; give \"args\"");
}

const Candidate* ChooseForArguments(const std::vector<Candidate>& candidates, const Json& arguments,
                                    const LoadContext& context, std::vector<Any>& values) {
    std::string refusal = "it takes another number of arguments";
    for (const Candidate& candidate : candidates) {
        if (candidate.method->parameters.size() != ListSize(arguments)) continue;
        try {
            // An earlier candidate may have failed halfway and left values of its own parameter
            // types. The size also serves as the index of the next argument.
            values.clear();
            for (const ValueType* type : candidate.method->parameters) {
                values.push_back(context.Read(arguments.Items()[values.size()], *type));
            }
            return &candidate;
        } catch (const Failure& failure) {
            refusal = failure.what();
        }
    }
    Fail(refusal);
}

void LoadCall(WiredCall& call, const Json& json, const LoadContext& context,
              std::span<const ValueType* const> eventParameters) {
    if (json.IsObject()) {
        for (const auto& [key, value] : json.Members()) {
            Check(key == "call" || key == "args" || key == "delay" || key == "enabled", "unknown key \"" + key + "\"");
        }
        call.delay = std::max(json.GetFloat("delay"), 0.0F);
        call.enabled = json.GetBool("enabled", true);
    }
    const std::string& text = (json.IsObject() ? json.At("call") : json).AsString();
    // The last arrow splits, so a target path may hold arrows itself: "A->B->Close" gives target
    // "A->B" and member "Close".
    const std::size_t arrow = text.rfind("->");
    const bool onSelf = arrow == std::string::npos;
    call.member = onSelf ? text : text.substr(arrow + 2);
    call.target = context.Resolve(onSelf ? "" : text.substr(0, arrow), CastTargetOf<Managed>());
    if (call.member.empty() || call.member.starts_with('!')) return;

    std::vector<Candidate> candidates;
    AddCandidates(*call.target, call.member, candidates);
    if (const Ref<Object> object = call.target.As<Object>()) {
        for (Component* component : object->Components()) AddCandidates(*component, call.member, candidates);
    }
    Check(!candidates.empty(), call.target->ToString() + " has no member \"" + call.member + "\"");

    const Json* arguments = json.Find("args");
    // Only a given "args" creates the stored list, and its presence is what makes `Invoke` ignore
    // the event's arguments.
    const Candidate* chosen = arguments ? ChooseForArguments(candidates, *arguments, context, call.arguments.emplace())
                                        : ChooseForEvent(candidates, eventParameters);
    // The method may belong to a component, so the target moves from the object to that component.
    call.target = chosen->target;
    call.method = chosen->method;
}

void CallNow(const Ref<Managed>& target, const MethodInfo& method, std::span<const Any> arguments) {
    if (!target) return;
    try {
        method.Invoke(target.Get(), arguments);
    } catch (...) {
        LogCurrentException(method.name);
    }
}

// Takes its parameters by value because the coroutine outlives the caller's frame, where a span or
// reference would dangle.
Sequence CallLater(float delay, Ref<Managed> target, const MethodInfo* method, std::vector<Any> arguments) {
    co_await Seconds(delay);
    CallNow(target, *method, arguments);
}

}  // namespace

std::vector<WiredCall> WiredCall::LoadList(const Json& json, const LoadContext& context,
                                           std::span<const ValueType* const> eventParameters) {
    std::vector<WiredCall> calls;
    for (const Json& item : json.IsArray() ? std::span(json.Items()) : std::span(&json, 1)) {
        try {
            // The entry is added before it is read, so a call that fails keeps its place in the
            // list.
            LoadCall(calls.emplace_back(), item, context, eventParameters);
        } catch (const Failure& failure) {
            context.Report(item.Dump() + ": " + failure.what());
        }
    }
    return calls;
}

void WiredCall::CopyContent(const WiredCall& from) {
    *this = from;
    CopyValue(target, from.target);
    if (!arguments) return;
    for (Any& argument : *arguments) {
        // An argument without a copy keeps the reference taken over from the source.
        if (Managed* copy = Remap::CopyOf(argument.Reference())) argument = Ref<Managed>(copy);
    }
}

void WiredCall::Invoke(std::span<const Any> eventArguments) const {
    if (!enabled || !method) return;
    const std::span<const Any> passed = arguments ? std::span<const Any>(*arguments) : eventArguments;
    if (delay > 0) {
        // The event's arguments live in an array inside `Fire`, so a delayed call needs its own
        // copies. Switching the call off during the delay no longer stops it.
        StartUnhosted(CallLater(delay, target, method, {passed.begin(), passed.end()}));
    } else {
        CallNow(target, *method, passed);
    }
}

}  // namespace tarnex
