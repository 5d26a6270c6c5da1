/*
 * Holds the parts of a component that need its object, the scene state or its sequences. Most
 * calls are passed on to one of these, so they need a carrier, while ToString also works without
 * one.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_state.h"

namespace tarnex {

TARNEX_REGISTER(Component);

void Component::Describe(Type<Component>& type) {
    type.Property<&Component::Enabled, &Component::SetEnabled>("enabled").Method<&Component::SetEnabled>("SetEnabled");
}

const std::string& Component::ObjectName() const { return carrier->Name(); }

Component::~Component() = default;

std::string Component::ToString() const { return (carrier ? carrier->Name() : "") + " (" + GetType().name + ")"; }

void Component::SetEnabled(bool enabled) {
    if (enabledFlag == enabled) return;
    enabledFlag = enabled;
    // Before creation only the flag is kept. Afterwards the scene state must work out anew whether
    // this runs, and it is told only once the flag has its new value.
    if (createdFlag) SceneState::Get().UpdateActivity(*this);
}

void* Component::FindComponent(const CastTarget& wanted, Reach reach) const {
    return carrier->FindComponent(wanted, reach);
}

SequenceHandle Component::StartSequence(Sequence sequence) { return SequenceState::Start(std::move(sequence), this); }

void Component::StopSequences(std::string_view kind) {
    // Walks a copy, so the loop and the states in it stay valid even if stopping one changes
    // hostedSequences.
    for (const auto& state : std::vector(hostedSequences)) {
        if (state->kind == kind) state->Stop();
    }
}

void Component::StopAllSequences() {
    // The list is emptied first, so a sequence added to it while these stop is not stopped with
    // them.
    for (const auto& state : std::exchange(hostedSequences, {})) state->Stop();
}

void Component::WatchPose() {
    watchesPoseFlag = true;
    // The object is marked too, so the carrier must be set before this is called.
    carrier->hasPoseWatcher = true;
}

// Each body must name its own hook, since DropHook would otherwise take the class off a list it
// still needs.
void Component::OnFixedStep() { SceneState::Get().DropHook(*this, kFixedStep); }
void Component::OnFrame() { SceneState::Get().DropHook(*this, kFrame); }
void Component::OnAfterAnimation() { SceneState::Get().DropHook(*this, kAfterAnimation); }
void Component::OnLateFrame() { SceneState::Get().DropHook(*this, kLateFrame); }
void Component::OnEndOfFrame() { SceneState::Get().DropHook(*this, kEndOfFrame); }

}  // namespace tarnex
