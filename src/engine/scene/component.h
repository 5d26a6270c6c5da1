#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/scene/sequence.h"
#include "engine/scene/type.h"

namespace tarnex {

class Object;

/// Where a component lookup searches. Parents and Children both include the object itself.
enum class Reach { Self, Parents, Children, ActiveChildren };

/// One behaviour of an Object. Hooks run in the order and under the rules that docs/engine.md gives.
class Component : public Managed {
public:
    static void Describe(Type<Component>& type);
    ~Component() override;

    /// The object that carries this. Valid as long as this component's memory is, even after destruction.
    [[nodiscard]] Object& GetObject() const { return *carrier; }
    [[nodiscard]] const std::string& ObjectName() const;
    [[nodiscard]] std::string ToString() const override;

    [[nodiscard]] bool Enabled() const { return enabledFlag; }
    void SetEnabled(bool enabled);
    /// Enabled, on an active object, and told so through OnEnable.
    [[nodiscard]] bool IsActiveAndEnabled() const { return runningFlag; }
    [[nodiscard]] bool IsCreated() const { return createdFlag; }
    [[nodiscard]] bool HasStarted() const { return startedFlag; }

    template <class T>
    [[nodiscard]] Ref<T> GetComponent(Reach reach = Reach::Self) const {
        return static_cast<T*>(FindComponent(CastTargetOf<T>(), reach));
    }

    /// Runs the sequence up to its first wait. It stops when this component is destroyed or its object deactivated,
    /// but not when this is disabled. On an inactive object nothing starts.
    SequenceHandle StartSequence(Sequence sequence);
    /// Stops those made by the function of this name, such as "Blink".
    void StopSequences(std::string_view kind);
    void StopAllSequences();

protected:
    /// Once, when the object is first active; also when this is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, after the first enabling and before the first frame hook.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only if OnCreate ran. References to this and its object still hold during the call.
    virtual void OnDestroy() {}

    /// These five reach created components on active objects, also disabled ones.
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnQuit() {}
    virtual void OnSceneLoaded() {}
    /// This object or one of its ancestors got another parent.
    virtual void OnParentChanged() {}

    /// A child was added, removed or moved among its siblings.
    virtual void OnChildrenChanged() {}
    /// After WatchPose: the world pose or the layer changed. It comes once, until the world pose is next read.
    /// Only take a note here; the hierarchy is in the middle of a change.
    virtual void OnPoseChanged() {}
    void WatchPose();

    /// Run by the content check on a component that was loaded but never created. Log an error or throw to refuse it.
    virtual void OnValidate() {}

private:
    friend class Object;
    friend class SceneState;
    friend class TreeBuilder;
    friend struct SequenceState;

    // The per-frame hooks can be overridden but not called: reaching one of these bodies tells the engine that the
    // class has no such hook, and takes all its instances off that list.
    virtual void OnFixedStep();
    virtual void OnFrame();
    virtual void OnAfterAnimation();
    virtual void OnLateFrame();
    virtual void OnEndOfFrame();

    enum Hook { kFixedStep, kFrame, kAfterAnimation, kLateFrame, kEndOfFrame, kHookCount };

    [[nodiscard]] void* FindComponent(const CastTarget& wanted, Reach reach) const;

    Object* carrier = nullptr;
    Pin<Managed> carrierPin;
    std::vector<std::shared_ptr<SequenceState>> hostedSequences;
    std::array<std::int32_t, kHookCount> hookSlots{-1, -1, -1, -1, -1};
    bool enabledFlag = true;
    bool createdFlag = false;
    bool creatingFlag = false;
    bool runningFlag = false;
    bool startedFlag = false;
    bool dyingFlag = false;
    bool watchesPoseFlag = false;
};

}  // namespace tarnex
