#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/engine.h"

namespace tarnex {

/// One started sequence with everything nested in it.
struct SequenceState {
    static SequenceHandle Start(Sequence sequence, Component* host);
    /// Resumes the sequences whose wait has passed. `moment` is Frame, FixedStep or EndOfFrame.
    static void ResumeDue(TimedWait::Kind moment);
    static void StopAll();
    /// Seconds of the real clock (`realNow`) until the first timed wait is due: 0 when one waits for the next frame, a
    /// fixed step or the end of a frame, and infinite when none waits for time. Those that poll a condition don't
    /// count.
    static double SecondsUntilDue();

    void Suspend(Sequence::Frame frame, TimedWait timed, CustomWait* custom);
    void Stop();

    Sequence root;
    Sequence::Frame leaf;
    std::string_view kind;
    Ref<Component> host;
    TimedWait wait;
    CustomWait* customWait = nullptr;
    double deadline = 0;
    std::int64_t waitingSince = 0;
    bool executing = false;
    bool ended = false;

private:
    bool IsDue(TimedWait::Kind moment);
    void Resume(TimedWait::Kind moment);
    void Execute();
    void Release();
};

/// The scene's bookkeeping and the life cycle of what is in it. Private to engine/scene.
class SceneState {
public:
    static SceneState& Get();

    /// Brings the tree's active flags and hooks in line with `activeSelf` and the parent.
    void UpdateActivity(Object& object);
    void UpdateActivity(Component& component);
    void DestroyLater(const Ref<Managed>& target, float delay);
    void DestroyNow(Managed& target);
    /// Marks as destroyed; the memory is freed between frames.
    void Bury(Managed& dead);
    void BuryTree(Object& object);

    void Step(double realSeconds);
    void Reset();
    /// Counts what a frame does that an idle frame doesn't: creating, starting, resuming and destroying.
    void NoteChange() { ++changes; }
    /// Whether the last frame did none of that, and no scene is due to load.
    [[nodiscard]] bool WasQuiet() const { return changes == changesBeforeFrame && !pendingScene; }
    /// Real seconds until something waits for the clock: see `SequenceState::SecondsUntilDue`.
    [[nodiscard]] double SecondsUntilDue() const;
    void RequestScene(std::string name) { pendingScene = std::move(name); }

    /// Calls a hook of every created component on the active objects of a tree.
    template <class... Args>
    static void Broadcast(const Object& tree, void (Component::*hook)(Args...), Args... args) {
        for (const Ref<Component>& component : tree.GetComponents<Component>(Reach::ActiveChildren)) {
            if (component && component->createdFlag && component->GetObject().active) Call(*component, hook, args...);
        }
    }
    void BroadcastPause(bool value) { BroadcastToScene(&Component::OnPause, value); }
    void BroadcastFocus(bool value) { BroadcastToScene(&Component::OnFocus, value); }
    void BroadcastQuit() { BroadcastToScene(&Component::OnQuit); }
    static void NotifyParentChanged(const Object& tree) { Broadcast(tree, &Component::OnParentChanged); }
    static void NotifyChildrenChanged(const Object* parent);
    static void Validate(Component& component) { Call(component, &Component::OnValidate); }
    void DropHook(Component& component, int hook);

    std::vector<Object*> roots;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    double now = 0;
    double realNow = 0;
    float delta = 0;
    float realDelta = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool idleSleepAllowed = false;

private:
    struct HookList {
        std::vector<Component*> components;
        bool hasGaps = false;
    };
    struct Doomed {
        Ref<Managed> target;
        double time;
    };

    template <class... Args>
    static void Call(Component& component, void (Component::*hook)(Args...), Args... args) {
        try {
            (component.*hook)(args...);
        } catch (...) {
            LogFailureIn(component);
        }
    }
    template <class... Args>
    void BroadcastToScene(void (Component::*hook)(Args...), Args... args) {
        for (const Ref<Object>& root : std::vector<Ref<Object>>(roots.begin(), roots.end())) {
            if (root) Broadcast(*root, hook, args...);
        }
    }
    static void LogFailureIn(const Component& component);

    void MarkActivity(Object& object, bool active, std::vector<Component*>& affected);
    void List(Component& component);
    void Unlist(Component& component, int hook);
    template <void (Component::*Hook)()>
    void RunHook(int hook);
    void RunStarts();
    void RunFixedSteps();
    void DestroyDoomed();
    void DestroyTree(Object& object);
    void DestroyComponent(Component& component);
    void FreeBuried();
    void LoadPendingScene();

    std::array<HookList, Component::kHookCount> hookLists;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Doomed> doomed;
    std::vector<Managed*> buried;
    double fixedBacklog = 0;
    std::uint64_t changes = 0;
    std::uint64_t changesBeforeFrame = 0;
};

/// Makes and copies trees of objects without running any hook. Private to engine/scene.
class TreeBuilder {
public:
    static Object& NewObject(std::string name, Object* parent);
    static Component& NewComponent(Object& object, const TypeInfo& type);
    static void CopyValues(const Component& source, Component& copy);
    static Object& Copy(const Object& source, const Component* wanted = nullptr, Component** counterpart = nullptr);
    /// Puts a finished tree into the scene, still without hooks.
    static void Plant(Object& root, Object* parent);
    /// Lets a planted tree become active.
    static void Release(Object& root);

    /// The object's children are the scene's roots. Null when the file can't be read.
    static Object* LoadScene(std::string_view name);
    static Object* LoadTemplate(std::string_view path);
    static Object& ParseTemplate(std::string_view json, std::string name);
    static void ForgetTemplates();

private:
    class Loader;
    static Object& CopyStructure(const Object& source, Object* parent, Remap& remap);
    static void CopyValues(const Object& source, Object& copy);
};

/// Private to engine/scene.
class AssetStore {
public:
    static void Destroy(Asset& asset);
    static void Validate(Asset& asset) { asset.OnValidate(); }
    /// Every asset of content/assets, with its file.
    static std::vector<std::pair<std::string, Ref<Asset>>> LoadEverything();
    static void Reset();

private:
    friend class Assets;
    struct Entry;
    struct State;
    static State& Get();
    static Asset* Realise(Entry& entry);
};

}  // namespace tarnex
