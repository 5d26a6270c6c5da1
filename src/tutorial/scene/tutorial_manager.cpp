/*
 * Runs one scene tutorial at a time on the client, as the running component plus an index into its
 * states. A request to advance waits a frame, then Step starts the tutorial, moves it on or
 * finishes it, and tells the others through signals. State components answer a change by switching
 * the behaviours beside them on or off, and those behaviours may ask for the next advance. The
 * index works because a TutorialComponent numbers its states in the order of its children, so
 * reordering them reorders the lesson.
 */
#include "tutorial/scene/tutorial_manager.h"

#include "battle/match/app.h"
#include "foundation/extensions.h"
#include "tutorial/evaluators.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

std::string NameOf(const Ref<TutorialId>& id) { return id ? id->Name() : "None"; }

}  // namespace

TARNEX_REGISTER(TutorialManager);
TARNEX_REGISTER(TutorialComponent);
TARNEX_REGISTER(TutorialStateComponent);
TARNEX_REGISTER(TutorialAdvancer);

void TutorialManager::Describe(Type<TutorialManager>& type) {
    type.Method<&TutorialManager::AdvanceTutorial>("AdvanceTutorial");
}

void TutorialManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// The argument isn't checked here: a null tutorial fails a frame later, in Step. Two requests in
// one frame start two sequences, so they move the tutorial by two states.
void TutorialManager::AdvanceTutorial(const Ref<TutorialComponent>& tutorialComponent) {
    if (App::IsServer()) return;
    StartSequence(StepNextFrame(tutorialComponent));
}

// Takes the Ref by value, since the coroutine resumes after the caller has returned and a
// reference could dangle by then.
Sequence TutorialManager::StepNextFrame(Ref<TutorialComponent> tutorialComponent) {
    co_await NextFrame();
    Step(tutorialComponent);
}

// With three states, the first request starts at state 0, the next two lead to 1 and 2, and the
// fourth finishes.
void TutorialManager::Step(const Ref<TutorialComponent>& tutorialComponent) {
    const Ref<TutorialId> id = tutorialComponent ? tutorialComponent->Tutorial() : nullptr;
    Check(id, "Passed null tutorial to AdvanceTutorial().");
    if (!currentTutorial) {
        const Ref<TutorialStateComponent> first = At(tutorialComponent->States(), 0);
        LogDebug("Starting new tutorial '%', new state '%'", id->Name(), first->ObjectName());
        currentState = 0;
        currentTutorial = tutorialComponent;
        OnStarted.Fire(id);
        OnStateChanged.Fire(id, 0);
        return;
    }
    const Ref<TutorialId> running = currentTutorial->Tutorial();
    // While one tutorial runs, a request for another is dropped, not queued.
    if (!ZBScriptableObject::AreEqual(running, id)) {
        LogDebug("Tried to advance tutorial that wasn't playing. Current tutorial: %, passed tutorial: %. Returning.",
                 NameOf(running), id->Name());
        return;
    }
    const auto& states = currentTutorial->States();
    if (++currentState < static_cast<int>(states.size())) {
        LogDebug("Advancing tutorial '%', new state '%'", id->Name(), At(states, currentState)->ObjectName());
        OnStateChanged.Fire(id, currentState);
        return;
    }
    LogDebug("Finished tutorial '%'", id->Name());
    // Fired before the reset, so subscribers still find the finished tutorial in
    // CurrentTutorial().
    OnFinished.Fire(id);
    currentState = 0;
    currentTutorial = nullptr;
    // A null id matches no state, which switches off the behaviours of the last one.
    OnStateChanged.Fire(nullptr, 0);
}

void TutorialComponent::Describe(Type<TutorialComponent>& type) {
    type.Field<&TutorialComponent::tutorial>("tutorial")
        .Field<&TutorialComponent::onTutorialFinished>("onTutorialFinished");
}

void TutorialComponent::OnCreate() {
    ZBBehaviour::OnCreate();
    for (const Object* child : GetObject().Children()) {
        if (const auto state = child->GetComponent<TutorialStateComponent>()) {
            // Taken before the push, so it equals the state's place in the list. A child without a
            // TutorialStateComponent uses up no number: for state, plain object, state the numbers
            // are 0 and 1.
            state->state = static_cast<int>(states.size());
            states.push_back(state);
        }
    }
}

void TutorialComponent::OnStart() {
    if (App::IsServer()) return;
    Singletons().Depend<TutorialManager>(this, [this](const Ref<TutorialManager>& manager) {
        manager->OnFinished += {this, &TutorialComponent::Finished};
    });
}

void TutorialComponent::Finished(const Ref<TutorialId>& finished) {
    if (ZBScriptableObject::AreEqual(finished, tutorial)) onTutorialFinished.Fire();
}

void TutorialComponent::Register(const Ref<TutorialRegistryId>& key, const Ref<Object>& object) {
    Check(key, "A tutorial's registry takes no empty key.");
    // Overwriting matters to OnEntityLost, which puts a replacement under the key of the entity
    // that went.
    registry[key->Name()] = object;
}

Ref<Object> TutorialComponent::Registered(const Ref<TutorialRegistryId>& key) const {
    Check(key, "A tutorial's registry takes no empty key.");
    const auto found = registry.find(key->Name());
    if (found == registry.end()) Fail("The tutorial has registered nothing under " + key->Name());
    return found->second;
}

// Stays true after the object is destroyed, since entries aren't removed; a null key gives false
// instead of failing.
bool TutorialComponent::IsRegistered(const Ref<TutorialRegistryId>& key) const {
    return key && registry.contains(key->Name());
}

void TutorialStateComponent::Describe(Type<TutorialStateComponent>& type) {
    type.Field<&TutorialStateComponent::onStateStart>("onStateStart")
        .Field<&TutorialStateComponent::onEnableCards>("onEnableCards")
        .Method<&TutorialStateComponent::Advance>("Advance");
}

void TutorialStateComponent::OnCreate() {
    ZBBehaviour::OnCreate();
    if (const Ref<Object> parent = GetObject().Parent()) tutorial = parent->GetComponent<TutorialComponent>();
    Singletons().Depend<TutorialManager>(this, [this](const Ref<TutorialManager>& manager) {
        manager->OnStateChanged += {this, &TutorialStateComponent::StateChanged};
    });
}

void TutorialStateComponent::OnDestroy() {
    if (App::Closing()) return;
    if (const auto manager = Singletons().TryGet<TutorialManager>()) {
        manager->OnStateChanged -= {this, &TutorialStateComponent::StateChanged};
    }
}

// Passes the tutorial and not the state, so if none runs this starts the tutorial from its first
// state.
void TutorialStateComponent::Advance() { Singletons().Get<TutorialManager>()->AdvanceTutorial(tutorial); }

void TutorialStateComponent::StateChanged(const Ref<TutorialId>& id, int changed) {
    const bool current = id && tutorial && ZBScriptableObject::AreEqual(id, tutorial->Tutorial()) && changed == state;
    // A copy, since a behaviour that is switched on may add components.
    const std::vector<Component*> behaviours(GetObject().Components().begin(), GetObject().Components().end());
    for (Component* behaviour : behaviours) {
        if (behaviour != this) behaviour->SetEnabled(current);
    }
    if (!current) return;
    // Comes after the loop: a TutorialAdvancer on this object ignores calls until it has been
    // enabled.
    onStateStart.Invoke();
    onEnableCards.Fire();
}

void TutorialAdvancer::Describe(Type<TutorialAdvancer>& type) {
    type.Method<&TutorialAdvancer::AdvanceTutorial>("AdvanceTutorial");
}

void TutorialAdvancer::OnCreate() {
    ZBBehaviour::OnCreate();
    if (const Ref<Object> parent = GetObject().Parent()) tutorial = parent->GetComponent<TutorialComponent>();
}

void TutorialAdvancer::AdvanceTutorial() {
    if (!IsActiveAndEnabled()) return;
    Singletons().Depend<TutorialManager>(
        this, [this](const Ref<TutorialManager>& manager) { manager->AdvanceTutorial(tutorial); });
}

void TutorialReaction::OnCreate() {
    ZBBehaviour::OnCreate();
    // One enabled from the start would subscribe before its state is current, and could use up its
    // Done on an earlier event.
    Assert(!Enabled(),
           "TutorialReaction enabled by default on '%.%' but TutorialReactions should be disabled by default.",
           GetHierarchyPath(GetObject()), GetType().name);
    if (const Ref<Object> parent = GetObject().Parent()) Tutorial = parent->GetComponent<TutorialComponent>();
}

}  // namespace tarnex
