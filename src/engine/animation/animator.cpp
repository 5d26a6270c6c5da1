/*
 * Steps a state machine of clips and writes their sampled values into members of the objects
 * below. A frame takes at most one transition, moves the time on, poses the tracks and then runs
 * the events that were passed. Entering a state raises fresh, by which Pose and the events notice
 * that a setter or call has changed the state under them, and stop. Targets are looked up when
 * first posed and kept until Rebind.
 */
#include "engine/animation/animator.h"

#include "base/log.h"
#include "engine/scene/asset.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

using Track = AnimatorMachine::Track;

/// Like the references of templates, a path may leave out the steps before its first name.
Ref<Object> FindBelow(const Object& object, std::string_view path) {
    // Depth first, with an object's own lookup before its children's. The first match wins, so a
    // deep one under the first child beats a shallow one under the second.
    if (Ref<Object> child = object.FindChild(path)) return child;
    for (const Object* child : object.Children()) {
        if (Ref<Object> found = FindBelow(*child, path)) return found;
    }
    return nullptr;
}

/// Overlays the track's numbers on the member's present value, which shows through where the track gives none.
template <class Vector>
Any Overlay(const Any& present, int size, const Track& track, Vec4 sample) {
    // Onto a present (5, 6, 7), channel 1 with a sample of 2 gives (5, 2, 7), and a whole-value
    // track of width 2 with (1, 2) gives (1, 2, 7). The first key's width counts for the whole
    // track.
    auto value = present.As<Vector>();
    const int width = track.timeline.Keys().front().width;
    for (int i = 0; i < size; ++i) {
        if (track.channel == i) value[i] = sample.x;
        if (track.channel < 0 && (width == 1 || i < width)) value[i] = sample[i];
    }
    return value;
}

Any ValueAt(const Track& track, float time, const ValueType& type, const Any& present) {
    const Vec4 sample = track.timeline.Sample(time);
    // Bools, texts and references are not blended but come from a single key. A negative index
    // from KeyAt falls back to the first key.
    const Timeline::Key& key = track.timeline.Keys()[std::max(0, track.timeline.KeyAt(time))];
    const bool named = type.kind == ValueKind::String || type.kind == ValueKind::Reference;
    Check(named || key.width > 0, "the member takes numbers or colours, not a text");
    switch (type.kind) {
        case ValueKind::Bool: return key.value.x != 0;
        case ValueKind::Int: return RoundToInt(sample.x);
        case ValueKind::Float: return sample.x;
        case ValueKind::Vec2: return Overlay<Vec2>(present, 2, track, sample);
        case ValueKind::Vec3: return Overlay<Vec3>(present, 3, track, sample);
        case ValueKind::Vec4: return Overlay<Vec4>(present, 4, track, sample);
        case ValueKind::Color: return Overlay<Color>(present, 4, track, sample);
        case ValueKind::String: return key.text;
        case ValueKind::Reference: {
            Managed* asset = key.text.empty() ? nullptr : Assets::Find(key.text, *type.referent);
            if (!asset && !key.text.empty()) Fail("there is no asset \"" + key.text + "\"");
            return Ref<Managed>(asset);
        }
        default: Fail("a " + type.Name() + " cannot be animated");
    }
}

}  // namespace

TARNEX_REGISTER(Animator);

void Animator::Describe(Type<Animator>& type) {
    type.Field<&Animator::machine>("states")
        .Field<&Animator::speed>("speed")
        .Field<&Animator::unscaledTime>("unscaledTime")
        .Method<&Animator::SetTrigger>("SetTrigger")
        .Method<&Animator::ResetTrigger>("ResetTrigger")
        .Method<&Animator::SetBool>("SetBool")
        .Method<&Animator::Play>("Play")
        .Method<&Animator::Restart>("Restart");
}

// Triggers and bools share one map, so the last call on a name decides its kind: SetBool on a
// pending trigger turns it into a value that no transition uses up.
void Animator::SetTrigger(std::string_view name) { parameters[name] = Parameter::Triggered; }
void Animator::ResetTrigger(std::string_view name) { parameters[name] = Parameter::Off; }
void Animator::SetBool(std::string_view name, bool value) { parameters[name] = value ? Parameter::On : Parameter::Off; }
bool Animator::GetBool(std::string_view name) const { return parameters.Get(name) != Parameter::Off; }

void Animator::Play(std::string_view state) {
    if (state != CurrentState()) Restart(state);
}

void Animator::Restart(std::string_view state) {
    const int index = machine.Find(state);
    if (index < 0) return EngineLog::Warning(ToString() + " has no state \"" + std::string(state) + "\"");
    Enter(index);
}

std::string_view Animator::CurrentState() const {
    return machine.States().empty() ? std::string_view() : machine.States()[current].name;
}

float Animator::CurrentLength() const { return machine.States().empty() ? 0 : machine.States()[current].length; }

std::optional<float> Animator::ClipLength(std::string_view name) const {
    const int index = machine.Find(name);
    return index < 0 ? std::nullopt : std::optional(machine.States()[index].length);
}

void Animator::OnDisable() {
    parameters.Clear();
    Enter(0);
}

void Animator::OnValidate() {
    for (const AnimatorMachine::State& state : machine.States()) {
        for (const Track& track : state.tracks) {
            ReadingAt("states." + state.name + "." + track.name, [&] {
                // "?" marks an object that only comes at run time.
                if (track.path.starts_with('?')) return;
                const Binding binding = Bind(track);
                Check(binding.target, "there is no such object or member");
                const Any present = binding.property ? binding.property->getter->Invoke(binding.target.Get(), {})
                                                     : binding.field->Get(*binding.target);
                for (const auto& key : track.timeline.Keys()) ValueAt(track, key.time, binding.GetValueType(), present);
            });
        }
    }
}

void Animator::AdvanceFrame() {
    if (machine.States().empty()) return;
    TakeTransition();
    const AnimatorMachine::State& state = machine.States()[current];
    // The time before the step decides whether a clip is over. One of 1 s at 0.99 with a step of
    // 0.02 is still posed, with the time at 1.01; the next frame begins at 1.01 and returns. The
    // first frame is exempt, so even a clip of length 0 is posed once.
    const double before = time;
    const bool first = std::exchange(fresh, false);
    time += (unscaledTime ? Time::RealDelta() : Time::Delta()) * std::max(speed, 0.0f);
    // Once a clip is over it leaves its members to others.
    if (!first && !state.loop && before >= state.length) return;

    // Posing or an event may disable this or enter another state, which makes it fresh again.
    Pose();
    if (fresh) return;
    PassMarks(machine.EventsOf(current), state.length, state.loop, before, time, first, [&](const auto& event) {
        for (const WiredCall& call : event.calls) call.Invoke({});
        return !fresh;
    });
}

void Animator::Enter(int state) {
    current = state;
    time = 0;
    fresh = true;
}

void Animator::TakeTransition() {
    for (const AnimatorMachine::Transition& transition : machine.States()[current].transitions) {
        if (TryTransition(transition)) return;
    }
}

// An any-state transition into the current state without a trigger returns true although nothing
// is entered. That ends the search, so transitions further down are not tried while the bool
// holds.
bool Animator::TryTransition(const AnimatorMachine::Transition& transition) {
    // The time is not wrapped for a looping state, so its first pass counts as the end. The test
    // of fresh lets a clip of length 0 be posed before it is left.
    if (transition.waitsForEnd && (fresh || time < CurrentLength())) return false;
    bool triggered = false;
    for (const auto& [parameter, wanted] : transition.conditions) {
        if (GetBool(parameter) != wanted) return false;
        triggered |= parameters.Get(parameter) == Parameter::Triggered;
    }
    // A bool that stays set holds its state, where a trigger restarts it.
    if (transition.fromAnyState && transition.to == current && !triggered) return true;
    // Triggers are used up only now that all conditions hold; a transition that fails leaves them
    // pending.
    for (const auto& [parameter, wanted] : transition.conditions) {
        if (parameters.Get(parameter) == Parameter::Triggered) ResetTrigger(parameter);
    }
    Enter(transition.to);
    return true;
}

// Binds tracks in order, as far as the one being posed. If a setter clears the bindings during
// track 2, track 3 finds none and binds 0 to 3 again.
void Animator::Pose() {
    const int posed = current;
    const AnimatorMachine::State& state = machine.States()[posed];
    const float at = CycleTime(time, state.length, state.loop);
    for (std::size_t i = 0; i < state.tracks.size() && !fresh; ++i) {
        // Inside the loop, since a setter may lead to Rebind.
        bindings.resize(machine.States().size());
        while (bindings[posed].size() <= i) bindings[posed].push_back(Bind(state.tracks[bindings[posed].size()]));
        // A copy, since a Rebind from within the setter would destroy the stored binding.
        const Binding binding = bindings[posed][i];
        Managed* target = binding.target.Get();
        if (!target) continue;
        if (binding.property) {
            const Any present = binding.property->getter->Invoke(target, {});
            const Any value = ValueAt(state.tracks[i], at, binding.GetValueType(), present);
            binding.property->setter->Invoke(target, {&value, 1});
        } else {
            binding.field->Set(*target,
                               ValueAt(state.tracks[i], at, binding.GetValueType(), binding.field->Get(*target)));
            // A property's setter can react by itself, but a plain field write runs no code of the
            // target, so it is told.
            if (auto* listener = dynamic_cast<AnimatedFieldListener*>(target)) listener->OnFieldAnimated();
        }
    }
}

// The object itself is searched before its components, and without a component name the first that
// has the member wins. In each, a property counts only with both getter and setter, and goes
// before a field of that name. The bool serves as the offset that skips a leading "?": "?Hand" is
// cut from 1, "Hand" from 0.
Animator::Binding Animator::Bind(const Track& track) const {
    const std::string_view path = std::string_view(track.path).substr(track.path.starts_with('?'));
    const Ref<Object> object = path.empty() ? Ref<Object>(GetObject()) : FindBelow(GetObject(), path);
    if (!object) return {};
    std::vector<Managed*> candidates{object.Get()};
    candidates.insert(candidates.end(), object->Components().begin(), object->Components().end());
    for (Managed* candidate : candidates) {
        const TypeInfo& type = candidate->GetType();
        if (!track.component.empty() && type.name != track.component) continue;
        const PropertyInfo* property = type.FindProperty(track.member);
        if (property && property->getter && property->setter) return {candidate, property};
        if (const FieldInfo* field = type.FindField(track.member)) return {candidate, nullptr, field};
    }
    return {};
}

// Needs a binding that found its target; an empty one has neither property nor field to ask.
const ValueType& Animator::Binding::GetValueType() const {
    return property ? *property->getter->result : field->GetValueType();
}

}  // namespace tarnex
