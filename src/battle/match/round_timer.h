#pragma once

#include <string>
#include <vector>

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class Animator;
class CampaignData;
class ContentId;
class GameLifeCycle;
class GameModeSync;
class LocalizedTextSetter;
class PlaceholderId;
class StatLoader;
class WinConditionLogic;

/// The timer's widgets in the HUD.
class RoundTimerDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<RoundTimerDisplay>& type);

    Ref<Object> timerRoot;
    Ref<LocalizedTextSetter> timerHeader;
    /// With the flags "finished" and "overtime".
    Ref<Animator> textAnimator;
    /// It carries an `Animator` with the state "10SecondCountdown".
    Ref<Object> tenSecondWarning;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The match clock. The server counts, gives the warnings and ends regular time: by the stars, or else by burning both
/// ships down in overtime. Clients only show it.
class RoundTimer : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<RoundTimer>& type);

    /// False only in a campaign battle that is played without a clock.
    [[nodiscard]] bool ShouldDoRoundTimer() const;
    /// Server: tells the clients.
    void DecideIfWeShouldShowTimer();
    void SendStateTo(const ConnectionPtr& connection);

    /// `newTime` counts regular time and overtime together.
    void UpdateTimeLeft(int newTime);
    void StartOvertime();
    void ApplyMinuteLeftStatModifications();
    /// Jumps to the end of regular time, without the warnings and the changes of the last minute.
    void DepleteTime();

    /// The clock starts when the ships are placed, a little before the match does.
    [[nodiscard]] float MatchStartTime() const { return matchStartTime; }
    /// Server.
    [[nodiscard]] float TimeSinceMatchStart() const { return timeSinceMatchStart; }
    /// The seconds on the timer.
    [[nodiscard]] int TimeToShow() const { return timeToShow; }

    bool ContinueCounting = false;
    /// Without this the clock runs unseen and decides nothing.
    bool CounterEffects = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void Arm();
    /// Sets the clock to the whole round and its overtime, as the two stats now stand.
    void SetWholeLength();
    void StartCounting();
    void OnMatchEnd();
    void CountDown();
    void CheckDeadlines();
    [[nodiscard]] bool IsDue(bool& shown, int secondsLeft) const;
    Sequence BurnDown();

    void UpdateTimerText(int seconds);
    void ShowMessage(const Ref<ContentId>& content, Color color) const;
    Sequence PlayCountdown();

    void RpcShowTimer(bool show);
    void RpcStartOvertime() { StartOvertime(); }
    void RpcShowSixtySecondWarning() { ShowMessage(timeWarning60SecondsContent, timeWarningColor); }
    void RpcShowThirtySecondWarning() { ShowMessage(timeWarning30SecondsContent, timeWarningColor); }
    void RpcShowTenSecondWarning() { StartSequence(PlayCountdown()); }
    void RpcDepleteTime() { DepleteTime(); }

    Ref<Stat> gameLengthStat;
    Ref<Stat> overTimeLengthStat;
    /// Applied to the whole match with a minute to go.
    std::vector<StatChangeEntry> statChanges;
    Ref<ContentId> timeWarning60SecondsContent;
    Ref<ContentId> timeWarning30SecondsContent;
    Ref<ContentId> overtimeHeaderContent;
    Ref<ContentId> overtimeContent;
    Ref<PlaceholderId> timeLeftPlaceholder;
    Color timeWarningColor{1, 1, 1, 1};

    Ref<StatLoader> stats;
    Ref<GameModeSync> gameModeSync;
    Ref<CampaignData> campaignData;
    Ref<WinConditionLogic> winConditionLogic;
    Ref<GameLifeCycle> gameLifeCycle;
    Ref<RoundTimerDisplay> display;

    bool shownSixtySecondWarning = false;
    bool shownThirtySecondWarning = false;
    bool shownTenSecondWarning = false;
    int timeToShow = 0;
    bool isOvertime = false;

    int timeLeftInMatch = 0;
    float matchStartTime = 0;
    float timeSinceMatchStart = 0;
    std::string timeLeftInMatchString;
    /// None until the stats have loaded.
    StatValuePtr gameLength;
    StatValuePtr overtimeLength;
    /// The part of a second that is counted but not yet taken off.
    float acc = 0;
};

}  // namespace tarnex
