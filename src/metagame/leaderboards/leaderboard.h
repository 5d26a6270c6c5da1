#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/match/stats/stat.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/protocol/backend_records.h"
#include "metagame_rules/protocol/client_calls.h"

namespace tarnex {

class ContentId;
class LeaderboardEntry;
class LeaderboardTab;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class PlayFabPlayerStatistic;

/// Names a board's statistic, and keeps the backend's two answers about it.
struct LeaderboardView {
    using ResultCallback = Callback<const GetLeaderboardResult&>;

    static void Describe(Type<LeaderboardView>& type);

    /// Both answer at once from the cache. A failure is logged, and nothing is called. The callback's owner must be
    /// the view's.
    void GetLeaderboard(const ResultCallback& callback, int maxResults);
    void GetPlayerLeaderboard(const ResultCallback& callback, int maxResults);
    void ClearCache();

    Ref<PlayFabPlayerStatistic> Stat;
    Ref<LeaderboardTab> TabCache;
    std::optional<GetLeaderboardResult> resultCache;
    std::optional<GetLeaderboardResult> playerResultCache;
};

/// The best players by one statistic, and the player's own row. It loads when it is first shown.
class Leaderboard : public ZBBehaviour {
public:
    static void Describe(Type<Leaderboard>& type);

    void ShowLeaderboard();
    /// A player who is not among those listed gets the last row.
    void ShowView(const std::vector<PlayerLeaderboardEntry>& listed, PlayerLeaderboardEntry own);

    /// Only when the player is among those listed.
    Signal<const PlayerLeaderboardEntry&> OnPlacedInLeaderboard;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnTop(const GetLeaderboardResult& result);
    void OnOwn(const GetLeaderboardResult& result);

    Ref<LeaderboardEntry> entryPrefab;
    int maxResults = 10;
    Ref<Object> parent;
    LeaderboardView view;
    Ref<LocalizedTextSetter> currentRank;
    /// Optional; hidden while no reset is known.
    Ref<LocalizedTextSetter> timeLeft;
    /// Optional; hidden once there are rows.
    Ref<Object> loadingIndicator;
    /// In Unix seconds.
    std::optional<std::int64_t> timeLeftValue;
    std::optional<std::int64_t> shownMinutes;
    std::vector<Ref<LeaderboardEntry>> entries;
    std::optional<std::vector<PlayerLeaderboardEntry>> top;
    std::optional<PlayerLeaderboardEntry> ownEntry;
    std::string shownOwnName;
};

/// Gives every text the player's value on the board beside it.
class LeaderboardText : public ZBBehaviour {
public:
    static void Describe(Type<LeaderboardText>& type);

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<PlaceholderId> localPlayerMmrId;
    Ref<Leaderboard> leaderboard;
    /// Optional; activated once there is a value.
    Ref<Object> shownWhenPlaced;
    int mmr = 0;
    Ref<LocalizationManager> localization;
};

/// The information page. There is no web view on the desktop, so it is a text, and a button for the browser if the
/// page has an address.
class InfoScreenStarter : public ZBBehaviour {
public:
    static void Describe(Type<InfoScreenStarter>& type);

    void OnButtonClick();

private:
    void OnCreate() override;

    Ref<ContentId> pcMessage;
    Ref<Object> alternativeScreen;
    Ref<Object> linkButton;
    std::string urlOnStart;
};

}  // namespace tarnex
