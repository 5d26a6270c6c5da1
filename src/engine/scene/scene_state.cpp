/*
 * Runs the scene frame by frame and carries objects and components through creation, activity and
 * destruction. Step advances the clocks, then fires the phases, component hooks and due sequences
 * in a fixed order. A change of activity first marks a whole subtree and then runs hooks component
 * by component. Running components sit in hookLists, which RunHook walks, and newly enabled ones
 * pass through pendingStarts first. Destroyed things lose their alive flag and wait in buried
 * until FreeBuried deletes them, so raw pointers taken during a frame's hooks stay usable.
 */
#include "engine/scene/scene_state.h"

#include <algorithm>
#include <deque>

#include "base/log.h"

namespace tarnex {
namespace {

// Lets a time that rounding left a hair short count as reached: with a step of 0.02, a backlog of
// 0.01999995 still runs one.
constexpr double kStepTolerance = 1e-7;

/// The components whose activity a change reaches, one list for each change that a hook makes during another. They are
/// kept, so that switching pooled objects on and off allocates nothing.
std::deque<std::vector<Component*>> affectedLists;
// Index of the first list not in use. A deque keeps references to its elements valid when it grows
// at the end, so outer calls can hold theirs.
std::size_t activityDepth = 0;

void CollectComponents(const Object& object, std::vector<Component*>& found) {
    found.insert(found.end(), object.Components().begin(), object.Components().end());
    for (const Object* child : object.Children()) CollectComponents(*child, found);
}

}  // namespace

SceneState& SceneState::Get() {
    // Never destroyed, so it stays usable while other statics are torn down at exit.
    static SceneState& state = *new SceneState;
    return state;
}

void SceneState::LogFailureIn(const Component& component) {
    LogCurrentException(component.GetType().name + " on " + component.GetObject().Path());
}

void SceneState::NotifyChildrenChanged(const Object* parent) {
    if (!parent || !parent->active) return;
    // Indexed with a fresh size each time, since a hook may add or remove components.
    for (std::size_t i = 0; i < parent->components.size(); ++i) {
        if (parent->components[i]->createdFlag) Call(*parent->components[i], &Component::OnChildrenChanged);
    }
}

void SceneState::UpdateActivity(Object& object) {
    const bool active =
        object.activeSelf && !object.dying && !object.dormant && (!object.parent || object.parent->active);
    if (active == object.active) return;
    // All flags change before any hook runs, and each component then looks at the flags as they are by its turn: a hook
    // may switch things back. Memory outlives the frame, so the pointers stay valid.
    if (activityDepth == affectedLists.size()) affectedLists.emplace_back();
    std::vector<Component*>& affected = affectedLists[activityDepth];
    struct Nesting {
        std::vector<Component*>& list;
        Nesting(std::vector<Component*>& list) : list(list) { ++activityDepth; }
        ~Nesting() {
            list.clear();
            --activityDepth;
        }
    } nesting(affected);
    MarkActivity(object, active, affected);
    for (std::size_t i = 0; i < affected.size(); ++i) UpdateActivity(*affected[i]);
}

void SceneState::MarkActivity(Object& object, bool active, std::vector<Component*>& affected) {
    object.active = active;
    affected.insert(affected.end(), object.components.begin(), object.components.end());
    // Sequences stop here, before any OnDisable of the subtree runs.
    if (!active) {
        for (Component* component : object.components) component->StopAllSequences();
    }
    for (Object* child : object.children) {
        // A child that is off by its own flags is already inactive, and so is everything below it,
        // so the walk stops there.
        if (child->activeSelf && !child->dying && !child->dormant) MarkActivity(*child, active, affected);
    }
}

void SceneState::UpdateActivity(Component& component) {
    // OnCreate runs once, when the carrier is first active, even if the component itself is
    // disabled.
    if (!component.createdFlag && component.carrier->active && !component.dyingFlag) {
        component.createdFlag = true;
        component.creatingFlag = true;
        Call(component, &Component::OnCreate);
        component.creatingFlag = false;
    }
    // A change made inside OnCreate comes back here and returns. The outer call then compares the
    // final flags, so OnEnable can't run before OnCreate has finished.
    if (!component.createdFlag || component.creatingFlag) return;

    const bool running = component.carrier->active && component.enabledFlag && !component.dyingFlag;
    if (running == component.runningFlag) return;
    // Set before the hooks, so that a nested call from one of them compares against the new state.
    component.runningFlag = running;
    if (running) {
        // A component that has started rejoins the hook lists at once. A new one gets OnEnable
        // now, but its OnStart and frame hooks wait for RunStarts.
        if (component.startedFlag) {
            List(component);
        } else {
            pendingStarts.emplace_back(&component);
        }
        Call(component, &Component::OnEnable);
    } else {
        for (int hook = 0; hook < Component::kHookCount; ++hook) Unlist(component, hook);
        Call(component, &Component::OnDisable);
    }
}

void SceneState::List(Component& component) {
    const unsigned absent = component.GetType().absentHooks;
    for (int hook = 0; hook < Component::kHookCount; ++hook) {
        // A set bit means that the type lacks that hook: with absent at 5, hooks 0 and 2 are
        // skipped. A slot of 0 or more means that the component is already listed.
        if ((absent & (1U << hook)) != 0 || component.hookSlots[hook] >= 0) continue;
        component.hookSlots[hook] = static_cast<std::int32_t>(hookLists[hook].components.size());
        hookLists[hook].components.push_back(&component);
    }
}

void SceneState::Unlist(Component& component, int hook) {
    const std::int32_t slot = std::exchange(component.hookSlots[hook], -1);
    if (slot < 0) return;
    // The entry is blanked, not erased, because RunHook may be walking this list and other
    // components' slots must stay right.
    hookLists[hook].components[slot] = nullptr;
    hookLists[hook].hasGaps = true;
}

void SceneState::DropHook(Component& component, int hook) {
    // The bit belongs to the type, so its components skip this hook whenever they are listed
    // later. Those already listed keep their entries.
    component.GetType().absentHooks |= 1U << hook;
    Unlist(component, hook);
}

template <void (Component::*Hook)()>
void SceneState::RunHook(int hook) {
    RunStarts();
    HookList& list = hookLists[hook];
    // Gaps close only before the walk, and slots are then renumbered: A, null, C becomes A, C, and
    // C's slot goes from 2 to 1.
    if (std::exchange(list.hasGaps, false)) {
        std::erase(list.components, nullptr);
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            list.components[i]->hookSlots[hook] = static_cast<std::int32_t>(i);
        }
    }
    // The count is taken once, so components listed during the walk wait for the next one.
    // Indexing survives a reallocation by such an addition.
    for (std::size_t i = 0, count = list.components.size(); i < count; ++i) {
        Component* component = list.components[i];
        if (!component) continue;
        try {
            (component->*Hook)();
        } catch (...) {
            LogFailureIn(*component);
        }
    }
}

void SceneState::RunStarts() {
    // The size is read anew each turn, so components enabled by an OnStart are started in the same
    // pass.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* component = pendingStarts[i].Get();
        // Switching a component off and on before its start queues it twice; startedFlag makes the
        // second entry harmless. One that is off now is queued again when it is enabled.
        if (!component || !component->runningFlag || component->startedFlag) continue;
        component->startedFlag = true;
        NoteChange();
        List(*component);
        Call(*component, &Component::OnStart);
    }
    pendingStarts.clear();
}

void SceneState::RunFixedSteps() {
    // Hooks and sequences in a fixed step read the fixed length from delta; the frame's own value
    // is put back at the end.
    const float frameDelta = std::exchange(delta, Time::kFixedStep);
    // What is left carries over to the next frame. If the step were 0.02, a backlog of 0.05 would
    // run two steps and keep 0.01.
    for (fixedBacklog += frameDelta; fixedBacklog + kStepTolerance >= Time::kFixedStep;) {
        fixedBacklog -= Time::kFixedStep;
        RunHook<&Component::OnFixedStep>(Component::kFixedStep);
        SequenceState::ResumeDue(TimedWait::Kind::FixedStep);
    }
    delta = frameDelta;
}

void SceneState::Step(double realSeconds) {
    ++frameCount;
    // WasQuiet compares against this to tell whether the frame changed anything.
    changesBeforeFrame = changes;
    realNow += realSeconds;
    // Only realNow takes the full time. With a limit of 0.1 and a timeScale of 0.5, a stall of 5
    // seconds moves realNow by 5, now by 0.05, and gives a realDelta of 0.1 and a delta of 0.05.
    const double clamped = std::min<double>(realSeconds, Time::kMaxFrameTime);
    now += clamped * timeScale;
    realDelta = static_cast<float>(clamped);
    delta = realDelta * timeScale;

    LoadPendingScene();
    Engine::On(Phase::Receive).FireIsolated();
    Engine::On(Phase::Input).FireIsolated();
    RunFixedSteps();
    RunHook<&Component::OnFrame>(Component::kFrame);
    SequenceState::ResumeDue(TimedWait::Kind::Frame);
    // Starts what the frame hooks and sequences enabled, before animation runs.
    RunStarts();
    Engine::On(Phase::Animation).FireIsolated();
    RunHook<&Component::OnAfterAnimation>(Component::kAfterAnimation);
    RunHook<&Component::OnLateFrame>(Component::kLateFrame);
    RunStarts();
    // Due objects go before layout and drawing. The second call below takes those that came due
    // during the later phases.
    DestroyDoomed();
    Engine::On(Phase::Layout).FireIsolated();
    Engine::On(Phase::Draw).FireIsolated();
    RunHook<&Component::OnEndOfFrame>(Component::kEndOfFrame);
    SequenceState::ResumeDue(TimedWait::Kind::EndOfFrame);
    DestroyDoomed();
    Engine::On(Phase::Send).FireIsolated();
    FreeBuried();
}

void SceneState::DestroyLater(const Ref<Managed>& target, float delay) {
    // A negative delay counts as 0. Even then the target lives until the next DestroyDoomed.
    if (target) doomed.push_back({target, now + std::max(delay, 0.0F)});
}

void SceneState::DestroyDoomed() {
    // Hooks may add entries during the loop; those already due are handled in this same pass.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        Managed* target = doomed[i].target.Get();
        if (target && doomed[i].time <= now + kStepTolerance) DestroyNow(*target);
    }
    std::erase_if(doomed, [](const Doomed& entry) { return !entry.target; });
}

void SceneState::DestroyNow(Managed& target) {
    if (auto* object = dynamic_cast<Object*>(&target)) {
        if (object->IsTemplate()) {
            EngineLog::Write(LogKind::Error, "A template can't be destroyed: " + object->Path());
            return;
        }
        DestroyTree(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        DestroyComponent(*component);
    } else {
        // The cast to a reference throws std::bad_cast if the target isn't an asset either.
        AssetStore::Destroy(dynamic_cast<Asset&>(target));
    }
}

void SceneState::DestroyTree(Object& object) {
    // A hook that destroys the same object again returns here. The flag also turns the tree
    // inactive, so OnDisable comes before OnDestroy.
    if (std::exchange(object.dying, true)) return;
    UpdateActivity(object);

    // A hook may add to the tree or take something out of it.
    for (bool anyLeft = true; anyLeft;) {
        anyLeft = false;
        std::vector<Component*> components;
        CollectComponents(object, components);
        for (Component* component : components) {
            if (component->dyingFlag || !component->carrier->IsInside(object)) continue;
            anyLeft = true;
            component->dyingFlag = true;
            UpdateActivity(*component);
            if (component->createdFlag) Call(*component, &Component::OnDestroy);
        }
    }
    // A hook may have destroyed an ancestor, which then buried this object too.
    if (object.IsDestroyed()) return;

    // Read first, since BuryTree clears the link.
    const Object* parent = object.parent;
    object.Unlink();
    BuryTree(object);
    NotifyChildrenChanged(parent);
}

void SceneState::BuryTree(Object& object) {
    object.dying = true;
    object.parent = nullptr;
    // The lists are emptied as they are taken. Components are buried ahead of their object, the
    // order that FreeBuried relies on.
    for (Component* component : std::exchange(object.components, {})) Bury(*component);
    for (Object* child : std::exchange(object.children, {})) BuryTree(*child);
    Bury(object);
}

void SceneState::DestroyComponent(Component& component) {
    if (std::exchange(component.dyingFlag, true)) return;
    UpdateActivity(component);
    if (component.createdFlag) Call(component, &Component::OnDestroy);
    component.StopAllSequences();
    std::erase(component.carrier->components, &component);
    Bury(component);
}

void SceneState::Bury(Managed& dead) {
    // Only the first call gets past this, so nothing is listed, and later deleted, twice.
    if (!std::exchange(dead.GetAnchor().alive, false)) return;
    buried.push_back(&dead);
    NoteChange();
}

double SceneState::SecondsUntilDue() const {
    double seconds = SequenceState::SecondsUntilDue();
    for (const Doomed& entry : doomed) {
        // Game time becomes real time: 3 seconds left at a timeScale of 0.5 are 6 real ones. While
        // time stands still, no entry comes due.
        if (entry.target && timeScale > 0) seconds = std::min(seconds, (entry.time - now) / timeScale);
    }
    return seconds;
}

void SceneState::FreeBuried() {
    // Components come before their objects, which they pin. Destructors may bury more.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < buried.size(); ++i) {
        if (buried[i]->GetAnchor().pins == 0) {
            delete buried[i];
        } else {
            // Pinned entries move to the front and are tried again next time. kept never passes i,
            // so no unread entry is overwritten.
            buried[kept++] = buried[i];
        }
    }
    buried.resize(kept);
}

void SceneState::LoadPendingScene() {
    if (!pendingScene) return;
    // Cleared before any hook runs, so a scene requested during the load stays pending for the
    // next Step.
    const std::string name = *std::exchange(pendingScene, std::nullopt);
    // Works on a copy, as destroying changes roots. The Refs show which roots a hook has already
    // destroyed.
    for (const Ref<Object>& root : std::vector<Ref<Object>>(roots.begin(), roots.end())) {
        if (root && !root->persistent) DestroyTree(*root);
    }
    // Dead components must be freed first to let go of the assets they hold.
    FreeBuried();
    Assets::UnloadUnused();
    sceneName = name;

    Object* holder = TreeBuilder::LoadScene(name);
    if (!holder) return;
    const std::vector<Ref<Object>> loaded = holder->CopyOfChildren();
    for (const Ref<Object>& root : loaded) {
        root->Unlink();
        TreeBuilder::Plant(*root, nullptr);
    }
    Bury(*holder);
    Scenes::OnBuilt().FireIsolated(loaded);

    // The whole scene counts as active before its first hook, so that any component can find any other.
    std::vector<Component*> affected;
    for (const Ref<Object>& root : loaded) {
        // A listener of OnBuilt may have destroyed a root.
        if (!root) continue;
        TreeBuilder::Release(*root);
        if (root->activeSelf && !root->parent) MarkActivity(*root, true, affected);
    }
    for (Component* component : affected) UpdateActivity(*component);
    // OnCreate and OnEnable have run by now, but OnStart of the new components comes later in the
    // frame, with the first RunStarts.
    BroadcastToScene(&Component::OnSceneLoaded);
    Scenes::OnLoaded().FireIsolated();
}

void SceneState::Reset() {
    while (!roots.empty()) DestroyTree(*roots.front());
    SequenceState::StopAll();
    Engine::On(Phase::Reset).FireIsolated();
    TreeBuilder::ForgetTemplates();
    AssetStore::Reset();
    // Freeing one thing can release the last hold on another.
    FreeBuried();
    // Starting one above the size forces a first round. From 5 buried, a round that leaves 3 leads
    // to another; if that one also leaves 3, the loop ends.
    for (std::size_t before = buried.size() + 1; before != buried.size(); FreeBuried()) {
        before = buried.size();
        Assets::UnloadUnused();
    }
    doomed.clear();
    pendingStarts.clear();
    pendingScene.reset();
    sceneName.clear();
    now = realNow = fixedBacklog = 0;
    delta = realDelta = 0;
    timeScale = 1;
    idleSleepAllowed = false;
}

}  // namespace tarnex
