#pragma once

#include "base/ordered_map.h"
#include "engine/animation/animation_loop.h"
#include "engine/animation/animator_machine.h"

namespace tarnex {

/// For a component that must react when an Animator writes one of its fields directly.
class AnimatedFieldListener {
public:
    virtual ~AnimatedFieldListener() = default;
    virtual void OnFieldAnimated() = 0;
};

/// A state machine whose states are clips that drive described members of the objects under it. It begins in its first
/// state; being disabled or deactivated takes it back there and clears its parameters.
class Animator final : public Component, public Animated {
public:
    static void Describe(Type<Animator>& type);

    /// Stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;

    /// Enters a state, unless it is the current one. An unknown name is a warning.
    void Play(std::string_view state);
    /// Enters a state from its beginning, also the current one.
    void Restart(std::string_view state);
    /// Looks its targets up afresh, for when children were added.
    void Rebind() { bindings.clear(); }

    /// Empty when it has no states.
    [[nodiscard]] std::string_view CurrentState() const;
    [[nodiscard]] float CurrentLength() const;
    [[nodiscard]] std::optional<float> ClipLength(std::string_view name) const;

    float speed = 1;
    bool unscaledTime = false;

private:
    enum class Parameter { Off, On, Triggered };

    /// A track's member on this instance. Without a target the track does nothing.
    struct Binding {
        Ref<Managed> target;
        const PropertyInfo* property = nullptr;
        const FieldInfo* field = nullptr;

        [[nodiscard]] const ValueType& GetValueType() const;
    };

    void OnEnable() override { JoinAnimationLoop(*this); }
    void OnDisable() override;
    void OnValidate() override;
    void AdvanceFrame() override;

    void Enter(int state);
    void TakeTransition();
    bool TryTransition(const AnimatorMachine::Transition& transition);
    void Pose();
    [[nodiscard]] Binding Bind(const AnimatorMachine::Track& track) const;

    AnimatorMachine machine;

    OrderedMap<std::string, Parameter> parameters;
    /// Per state and track, made when the state is first posed.
    std::vector<std::vector<Binding>> bindings;
    int current = 0;
    double time = 0;
    bool fresh = true;
};

}  // namespace tarnex
