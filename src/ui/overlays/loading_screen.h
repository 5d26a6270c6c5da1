#pragma once

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"
#include "ui/overlays/loading_process_data.h"

namespace tarnex {

class CanvasGroup;
class LocalizedTextSetter;
class Sprite;
class UiImage;
class UiText;

/// Covers the game while a loading process runs: the start, matchmaking and the way back from a battle.
class LoadingScreen : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<LoadingScreen>& type);

    /// `onOpen` runs a frame after the screen has faded in, or was closed on the way.
    void StartLoadingScreen(Ref<LoadingProcessData> newProcess, Callback<> onOpen = {});
    /// The task must be pending.
    void CompleteTask(Ref<LoadingTaskId> task);
    void ForceFinish();
    void ReplaceContentIdForTask(const Ref<LoadingTaskId>& task, const Ref<ContentId>& content);
    void SetTitle(Ref<ContentId> title);
    void ClearTitle();
    void ShowCancelButton(bool show);
    /// Takes the league's emblem.
    void SetLeague(Ref<Sprite> leagueSprite);
    /// Notes when a task began, for the debug log.
    static void StartTimer(Ref<LoadingTaskId> task);

    [[nodiscard]] bool IsOpen() const { return isOpen; }
    /// Still covers the game in part: it is open, or fading out.
    [[nodiscard]] bool Shows() const;
    [[nodiscard]] bool IsRunning(const Ref<LoadingProcessData>& data) const { return isOpen && process == data; }

    Signal<Ref<LoadingProcessData>> OnProcessComplete;
    /// Gives the id under which this installation's logs can be found; the screen shows it in a corner.
    static inline Delegate<std::string()> LogIdSource;

private:
    struct LoadingTimer {
        Ref<LoadingTaskId> TaskId;
        /// None for a task whose start nobody noted.
        std::optional<float> StartTime;
        float EndTime = 0;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void DoStartTimer(const Ref<LoadingTaskId>& task);
    /// The seconds that the task took, if it was timed.
    std::optional<float> StopTimer(const Ref<LoadingTaskId>& task);
    void LogProgress(const LoadingTaskId& task, std::optional<float> seconds) const;
    [[nodiscard]] std::string PendingTaskNames() const;
    void Dress();
    void RefreshBar();
    void SetTakesInput(bool takesInput);
    Sequence FadeIn(Callback<> onOpen);
    Sequence FadeOut();

    Ref<Object> leagueRoot;
    Ref<UiImage> leagueImage;
    Color matchMakingTitleColor = Color::White();
    Color normalTitleColor = Color::White();
    Ref<UiText> titleText;
    std::vector<Ref<ContentId>> tips;
    Ref<LocalizedTextSetter> loadingTips;
    bool showLoadingTips = false;
    Vec2 normalHeaderLocation;
    Vec2 matchMakingHeaderLocation;
    Ref<LocalizedTextSetter> logIdText;
    Ref<Object> loadingBarRoot;
    Ref<UiImage> loadingMask;
    float loadingBarSpeed = 1;
    float fadeSpeed = 1;
    Ref<Object> cancelButton;
    std::vector<Ref<Object>> showInNonMultiplayer;
    std::vector<Ref<Object>> showInMultiplayer;
    Ref<LocalizedTextSetter> loadingTitle;
    Ref<LocalizedTextSetter> loadingDescription;
    Ref<ContentId> doneContentId;
    Ref<ContentId> defaultTitleContentId;
    Ref<CanvasGroup> group;

    bool isOpen = false;
    Ref<LoadingProcessData> process;
    OrderedMap<Ref<LoadingTaskId>, Ref<ContentId>> taskLocalizations;
    std::vector<Ref<LoadingTaskId>> tasks;
    std::size_t taskCount = 0;
    std::vector<LoadingTimer> timers;
    float progress = 0;
};

}  // namespace tarnex
