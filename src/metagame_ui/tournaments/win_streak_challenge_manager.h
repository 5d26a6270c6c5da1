#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/timers.h"

namespace tarnex {

class ContentId;
class LocalizedTextSetter;
class Sprite;
class UiImage;
class WinStreakProgressUI;

enum class ScreenContext { None, NotEligible, WaitingForActiveChallenge, WaitingForPlayerToJoin, InProgress };
TARNEX_ENUM(ScreenContext, None, NotEligible, WaitingForActiveChallenge, WaitingForPlayerToJoin, InProgress);

/// How the tournament of that name looks.
struct WinStreakJoinPanelConfig {
    static void Describe(Type<WinStreakJoinPanelConfig>& type);

    void SetVisualsFor(UiImage& image, LocalizedTextSetter& text) const;

    std::string DisplayName;
    Ref<Sprite> HeaderIcon;
    Ref<ContentId> HeaderTitleId;
    Color HeaderTitleColor = Color::White();
    Ref<ContentId> RulesId;
};

/// Runs the tournaments tab: which of its screens shows, and what may follow a loss.
class WinStreakChallengeManager final : public ZBBehaviour, public Singleton {
public:
    static constexpr int kBronzeStreak = 6;
    static constexpr int kSilverStreak = 7;
    static constexpr int kGoldStreak = 8;

    static void Describe(Type<WinStreakChallengeManager>& type);

    /// The screen that the player's state and the backend's clock call for.
    [[nodiscard]] static ScreenContext DecideScreen();
    void RedecideScreen() { ChangeScreenContext(DecideScreen()); }
    void ChangeScreenContext(ScreenContext context);

    /// Null when there is none.
    [[nodiscard]] const WinStreakJoinPanelConfig* GetConfigFor(std::string_view tournamentName) const;
    [[nodiscard]] static int GetCurrentCostToRecover();

    void OnBattleClicked();
    void OnContinueClicked();
    void OnGiveUpClicked();

private:
    void OnCreate() override;
    void OnEnable() override { RedecideScreen(); }
    void OnDestroy() override { Singletons().Withdraw(this); }
    void Recover();
    void GiveUp();

    Ref<ContentId> areYouSureId;
    Ref<ContentId> giveUpMessageId;
    Ref<ContentId> continueMessageId;
    Ref<Object> notEligibleScreen;
    Ref<Object> inactiveChallengeScreen;
    Ref<Object> activeChallengeScreen;
    Ref<Object> joinChallengeScreen;
    /// Is told the level that tournaments need.
    Ref<LocalizedTextSetter> notEligibleText;
    Ref<WinStreakProgressUI> progressScreen;
    std::vector<WinStreakJoinPanelConfig> configs;
    ScreenContext currentScreenContext = ScreenContext::None;
};

/// Runs the timer on its object, and has the tab choose its screen again at zero.
class WinStreakCountdown : public ZBBehaviour {
public:
    static void Describe(Type<WinStreakCountdown>& type);

private:
    void OnEnable() override;
    void OnTick(HoursMinutesSeconds left);
    [[nodiscard]] virtual std::int64_t EndTime() const = 0;

    Ref<WinStreakChallengeManager> challengeManager;
};

class CountdownToWinStreak final : public WinStreakCountdown {
    [[nodiscard]] std::int64_t EndTime() const override;
};

class CountdownToEndOfWinStreakChallenge final : public WinStreakCountdown {
    [[nodiscard]] std::int64_t EndTime() const override;
};

}  // namespace tarnex
