#pragma once

#include <map>
#include <string>
#include <vector>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"

// Tutorials authored as objects of a battle scene, run by the client alone. A tutorial is an object with a
// TutorialComponent; its direct children with a TutorialStateComponent are its states, in order. Each state object
// carries what must be live while that state is current: reactions, callers of the hand and the character, and
// advancers. Scene wiring alone starts and advances a tutorial.

namespace tarnex {

class TutorialId;
class TutorialRegistryId;
class TutorialStateComponent;
class TutorialComponent;

/// Holds the running scene tutorial and its state, and moves it on one frame after each request.
class TutorialManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<TutorialManager>& type);

    /// Starts the tutorial, moves it to its next state, or finishes it after its last. Ignored on the server.
    void AdvanceTutorial(const Ref<TutorialComponent>& tutorialComponent);

    [[nodiscard]] const Ref<TutorialComponent>& CurrentTutorial() const { return currentTutorial; }
    /// 0 while none runs.
    [[nodiscard]] int CurrentState() const { return currentState; }

    // Subscribers run in order, and one that throws stops those after it.
    Signal<Ref<TutorialId>> OnStarted;
    /// None and 0 right after a finish.
    Signal<Ref<TutorialId>, int> OnStateChanged;
    Signal<Ref<TutorialId>> OnFinished;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence StepNextFrame(Ref<TutorialComponent> tutorialComponent);
    void Step(const Ref<TutorialComponent>& tutorialComponent);

    int currentState = 0;
    Ref<TutorialComponent> currentTutorial;
};

class TutorialComponent : public ZBBehaviour {
public:
    static void Describe(Type<TutorialComponent>& type);

    [[nodiscard]] const Ref<TutorialId>& Tutorial() const { return tutorial; }
    [[nodiscard]] const std::vector<Ref<TutorialStateComponent>>& States() const { return states; }

    /// One object per key; a later one replaces it.
    void Register(const Ref<TutorialRegistryId>& key, const Ref<Object>& object);
    /// Throws for a key that holds nothing.
    [[nodiscard]] Ref<Object> Registered(const Ref<TutorialRegistryId>& key) const;
    [[nodiscard]] bool IsRegistered(const Ref<TutorialRegistryId>& key) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void Finished(const Ref<TutorialId>& finished);

    Ref<TutorialId> tutorial;
    WiredEvent<> onTutorialFinished;
    std::vector<Ref<TutorialStateComponent>> states;
    // Keys are asset names, since that is what makes two ids the same.
    std::map<std::string, Ref<Object>, std::less<>> registry;
};

/// Switches the other behaviours of its object on while its state is current, and off otherwise.
class TutorialStateComponent : public ZBBehaviour {
public:
    static void Describe(Type<TutorialStateComponent>& type);

    /// Moves the running tutorial on, whether or not this state is current.
    void Advance();

    [[nodiscard]] int State() const { return state; }
    [[nodiscard]] const Ref<TutorialComponent>& Tutorial() const { return tutorial; }

private:
    friend class TutorialComponent;

    void OnCreate() override;
    void OnDestroy() override;
    void StateChanged(const Ref<TutorialId>& id, int changed);

    EmptyEvent onStateStart;
    WiredEvent<> onEnableCards;
    Ref<TutorialComponent> tutorial;
    int state = 0;
};

/// Moves its tutorial on, but only while its own state is current.
class TutorialAdvancer : public ZBBehaviour {
public:
    static void Describe(Type<TutorialAdvancer>& type);

    void AdvanceTutorial();

private:
    void OnCreate() override;

    Ref<TutorialComponent> tutorial;
};

/// Watches the battle for one thing while its state is current. Authored disabled, so that its state switches it on.
class TutorialReaction : public ZBBehaviour {
public:
    /// Set once it has fired; nothing clears it.
    bool Done = false;
    Ref<TutorialComponent> Tutorial;

protected:
    void OnCreate() override;
};

/// Whether something that a tutorial waits for holds.
class ITutorialCondition {
public:
    virtual ~ITutorialCondition() = default;
    [[nodiscard]] virtual bool IsValid() const = 0;
};

}  // namespace tarnex
