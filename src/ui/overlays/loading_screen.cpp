/*
 * Covers the game while a list of tasks is pending: starting a process copies its tasks, each
 * completed one is erased, and the last one starts the fade-out and fires the completion signal.
 * Those events only set the bar's target, and the per-frame update moves the drawn bar towards it.
 * The two fades share `isOpen` and read it after their waits, to notice that the screen was closed
 * or opened again meanwhile. Timers belong to one process: its start clears the list, so a timer
 * noted earlier is lost.
 */
#include "ui/overlays/loading_screen.h"

#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "foundation/extensions.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

// An alpha this near to its goal counts as arrived. The fades then set exactly 1 or 0, and `Shows`
// depends on that 0.
constexpr float kCloseEnough = 0.001f;
constexpr float kFadeOutDelay = 0.1f;
constexpr float kEmblemDrift = 25;
constexpr float kEmblemGrowDuration = 0.25f;

// `StartTimer` takes its task unchecked, so the log has to cope with a null one.
std::string TaskName(const Ref<LoadingTaskId>& task) { return task ? task->Name() : "NULL"; }

}  // namespace

TARNEX_REGISTER(LoadingScreen);

void LoadingScreen::Describe(Type<LoadingScreen>& type) {
    using Self = LoadingScreen;
    type.Field<&Self::leagueRoot>("leagueRoot")
        .Field<&Self::leagueImage>("leagueImage")
        .Field<&Self::matchMakingTitleColor>("matchMakingTitleColor")
        .Field<&Self::normalTitleColor>("normalTitleColor")
        .Field<&Self::titleText>("titleText")
        .Field<&Self::tips>("tips")
        .Field<&Self::loadingTips>("loadingTips")
        .Field<&Self::showLoadingTips>("showLoadingTips")
        .Field<&Self::normalHeaderLocation>("normalHeaderLocation")
        .Field<&Self::matchMakingHeaderLocation>("matchMakingHeaderLocation")
        .Field<&Self::logIdText>("logIdText")
        .Field<&Self::loadingBarRoot>("loadingBarRoot")
        .Field<&Self::loadingMask>("loadingMask")
        .Field<&Self::loadingBarSpeed>("loadingBarSpeed")
        .Field<&Self::fadeSpeed>("fadeSpeed")
        .Field<&Self::cancelButton>("cancelButton")
        .Field<&Self::showInNonMultiplayer>("showInNonMultiplayer")
        .Field<&Self::showInMultiplayer>("showInMultiplayer")
        .Field<&Self::loadingTitle>("loadingTitle")
        .Field<&Self::loadingDescription>("loadingDescription")
        .Field<&Self::doneContentId>("doneContentId")
        .Field<&Self::defaultTitleContentId>("defaultTitleContentId")
        .ComponentRef<&Self::group>("group")
        .Method<&Self::CompleteTask>("CompleteTask")
        .Method<&Self::ForceFinish>("ForceFinish");
}

void LoadingScreen::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void LoadingScreen::OnDestroy() { Singletons().Withdraw(this); }

void LoadingScreen::StartLoadingScreen(Ref<LoadingProcessData> newProcess, Callback<> onOpen) {
    Assert(newProcess, "Called StartLoadingScreen() with a null LoadingProcessData.");
    // A process that is still pending is reported and then replaced: its remaining tasks are
    // dropped, and no completion is fired for it.
    if (!tasks.empty()) {
        LogError("Tried to start a loading screen before the current one was finished. There is still %",
                 PendingTaskNames());
    }
    isOpen = true;
    process = std::move(newProcess);
    tasks = process->Tasks();
    // Kept because `tasks` shrinks, while the progress needs the original number as its divisor.
    taskCount = tasks.size();
    progress = 0;
    timers.clear();
    taskLocalizations.Clear();
    // Copied out of the tasks, so that `ReplaceContentIdForTask` changes a text for this process
    // only and leaves the task itself as it was. An entry outlives its task's completion, until
    // the next start.
    for (const Ref<LoadingTaskId>& task : tasks) taskLocalizations[task] = task->LoadingBarContent();
    LogDebug("Starting loading process with %", PendingTaskNames());

    // Dressing comes first, because it switches the bar's root on or off and `RefreshBar` reads
    // that to decide whether to show a text.
    Dress();
    RefreshBar();
    StartSequence(FadeIn(std::move(onOpen)));
}

void LoadingScreen::Dress() {
    SetTitle(process->TitleOverride() ? process->TitleOverride() : defaultTitleContentId);
    loadingBarRoot->SetActive(process->ShowLoadingBar());
    loadingMask->SetFillAmount(0);
    ShowCancelButton(process->ShowCancelButton);
    if (showLoadingTips) loadingTips->SetContentId(GetRandom(tips));
    logIdText->AddReplacementAndUpdate(PlaceholderId::Dynamic, [] { return LogIdSource(); });

    const bool matchmaking = process->LoadingContext == LoadingScreenContext::Matchmaking;
    titleText->GetRect().SetAnchoredPosition(matchmaking ? matchMakingHeaderLocation : normalHeaderLocation);
    titleText->SetColor(matchmaking ? matchMakingTitleColor : normalTitleColor);
    for (const Ref<Object>& object : showInNonMultiplayer) object->SetActive(!matchmaking);
    // Runs last, so an object in both lists ends up active for matchmaking and inactive otherwise.
    for (const Ref<Object>& object : showInMultiplayer) object->SetActive(matchmaking);
}

void LoadingScreen::CompleteTask(Ref<LoadingTaskId> task) {
    const std::optional<float> seconds = StopTimer(task);
    Assert(task, "taskId was null!");
    const auto pending = std::ranges::find(tasks, task);
    Assert(pending != tasks.end(), "Task '%' was not found in task list %", task, process);
    tasks.erase(pending);
    LogProgress(*task, seconds);

    // With four tasks, the first completion gives 1 - 3/4 = 0.25 and the last gives 1. The divisor
    // can't be zero here, since a task was just found and erased.
    progress = 1 - static_cast<float>(tasks.size()) / static_cast<float>(taskCount);
    RefreshBar();
    if (!tasks.empty()) return;
    // Closed before the signal fires. If a listener starts the next process, `isOpen` is true
    // again by the time the fade-out's delay ends, and that fade-out gives up without having
    // dimmed the screen.
    isOpen = false;
    StartSequence(FadeOut());
    // Forgotten first, since a listener may start the next process.
    OnProcessComplete.Fire(std::exchange(process, nullptr));
}

void LoadingScreen::ForceFinish() {
    // Walks a copy, because `CompleteTask` erases from `tasks` during the loop.
    for (const Ref<LoadingTaskId>& task : std::vector(tasks)) CompleteTask(task);
}

void LoadingScreen::ReplaceContentIdForTask(const Ref<LoadingTaskId>& task, const Ref<ContentId>& content) {
    Assert(task, "taskId was null.");
    Assert(content, "contentId was null.");
    Assert(taskLocalizations.Contains(task),
           "Tried to replace a localization for '%' with '%', but '%' wasn't in the current loading process.", task,
           content, task);
    taskLocalizations[task] = content;
    // Visible at once if the task is the first pending one; otherwise the new text waits for its
    // turn.
    RefreshBar();
}

void LoadingScreen::SetTitle(Ref<ContentId> title) { loadingTitle->SetContentId(std::move(title)); }

void LoadingScreen::ClearTitle() { SetTitle(ContentId::Empty); }

void LoadingScreen::ShowCancelButton(bool show) { cancelButton->SetActive(show); }

void LoadingScreen::SetLeague(Ref<Sprite> leagueSprite) {
    leagueImage->SetSprite(std::move(leagueSprite));
    leagueRoot->SetActive(true);
    leagueRoot->SetLocalScale(Vec3::Zero());
    Tweens::Scale(leagueRoot, 1, kEmblemGrowDuration);
}

void LoadingScreen::RefreshBar() {
    // With nothing left pending, the mask jumps to its target; until then `OnFrame` eases it
    // there.
    if (tasks.empty()) loadingMask->SetFillAmount(progress);
    if (!loadingBarRoot->ActiveInHierarchy()) return loadingDescription->SetContentId(ContentId::Empty);
    // Tasks may complete in any order. With A, B and C pending, completing B keeps A's text, and
    // completing A then moves on to C's.
    const Ref<ContentId> text = tasks.empty() ? doneContentId : taskLocalizations.At(tasks.front());
    loadingDescription->SetContentId(text ? text : ContentId::Empty);
}

void LoadingScreen::OnFrame() {
    loadingMask->SetFillAmount(MoveTowards(loadingMask->FillAmount(), progress, loadingBarSpeed * Time::kFixedStep));
    if (!leagueRoot->ActiveInHierarchy()) return;
    const float now = Time::Now();
    // The axes swing at different rates, 0.8 and 1, so the emblem wanders instead of circling, at
    // most 25 units from its anchor along either axis.
    UiRect::Of(*leagueRoot)->SetAnchoredPosition(Vec2(std::sin(0.8f * now), std::cos(now)) * kEmblemDrift);
}

bool LoadingScreen::Shows() const { return group->Alpha() > 0; }

void LoadingScreen::SetTakesInput(bool takesInput) {
    group->SetBlocksRaycasts(takesInput);
    group->SetInteractable(takesInput);
}

Sequence LoadingScreen::FadeIn(Callback<> onOpen) {
    // Taken before the first visible step, so that presses don't reach the game under a cover that
    // is still faint.
    SetTakesInput(true);
    while (isOpen && group->Alpha() < 1 - kCloseEnough) {
        group->SetAlpha(MoveTowards(group->Alpha(), 1, fadeSpeed * Time::kFixedStep));
        co_await NextFrame();
    }
    // If the screen was closed during the loop, the fade-out owns the alpha, and setting it to 1
    // would undo its steps.
    if (isOpen) group->SetAlpha(1);
    co_await NextFrame();
    onOpen();
}

Sequence LoadingScreen::FadeOut() {
    co_await Seconds(kFadeOutDelay);
    // Opened again during the delay: the screen must keep its input and its alpha.
    if (isOpen) co_return;
    SetTakesInput(false);
    while (group->Alpha() > kCloseEnough) {
        group->SetAlpha(MoveTowards(group->Alpha(), 0, fadeSpeed * Time::kFixedStep));
        co_await NextFrame();
        // Looked at after each frame and before the next step, so that this fade and a new fade-in
        // don't pull the alpha in opposite directions.
        if (isOpen) co_return;
    }
    group->SetAlpha(0);
    // Reached only by a fade that ran to its end, so a process started before that still shows the
    // emblem.
    leagueRoot->SetActive(false);
}

void LoadingScreen::StartTimer(Ref<LoadingTaskId> task) {
    // The task is captured by value, so the callback keeps its own reference whenever it runs.
    Singletons::MainInstance().Depend<LoadingScreen>(Callback<Ref<LoadingScreen>>::Unowned(
        [task](const Ref<LoadingScreen>& screen) { screen->DoStartTimer(task); }));
}

void LoadingScreen::DoStartTimer(const Ref<LoadingTaskId>& task) { timers.push_back({task, Time::RealNow()}); }

// Stopping a task that nobody started adds a timer without a start, so that the final log lists it
// as untimed instead of omitting it. A start at 2 and an end at 5 give 3 seconds. If a task was
// started twice, the first entry counts.
std::optional<float> LoadingScreen::StopTimer(const Ref<LoadingTaskId>& task) {
    const auto found = std::ranges::find(timers, task, &LoadingTimer::TaskId);
    LoadingTimer& timer = found != timers.end() ? *found : timers.emplace_back(task);
    timer.EndTime = Time::RealNow();
    return timer.StartTime ? std::optional(timer.EndTime - *timer.StartTime) : std::nullopt;
}

void LoadingScreen::LogProgress(const LoadingTaskId& task, std::optional<float> seconds) const {
    LogDebug("Task '%' finished.%%", task.Name(), seconds ? LogFormatter::Format(" %s.", *seconds) : " Untimed.",
             tasks.empty() ? "" : " Waiting on " + PendingTaskNames() + ".");
    if (!tasks.empty()) return;
    const auto describe = [](const LoadingTimer& timer) {
        if (!timer.StartTime) return TaskName(timer.TaskId) + ": Untimed";
        return LogFormatter::Format("%: %s", TaskName(timer.TaskId), timer.EndTime - *timer.StartTime);
    };
    // Stopped timers stay in the list until the next start, which is why the whole process can be
    // summed up here.
    LogDebug("All tasks complete!:\n%", StringSeparate(timers, describe, "\n"));
}

std::string LoadingScreen::PendingTaskNames() const { return StringSeparate(tasks, &TaskName, ", "); }

}  // namespace tarnex
