#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/match/telemetry/battle_trackers.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/protocol/backend_records.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

class LeaderboardEntry;
class PlayerEntityDecks;
class VersionedCloudScript;

struct ProfileInventoryEntry {
    std::string Name;
    int Level = 1;

    void Fields(auto&& field) { field("Name", Name)("Level", Level); }
};

/// What the profile shows of one player; also the result of "getPlayerProfile".
struct PlayerProfileData {
    /// 0 for one that is missing.
    [[nodiscard]] int Statistic(std::string_view name) const;
    /// 1 for a card that is missing.
    [[nodiscard]] int LevelOf(std::string_view id) const;
    [[nodiscard]] float WinFraction() const;
    /// The card placed most often, the first by name among equals; empty without a history.
    [[nodiscard]] std::string FavoriteCard() const;

    std::optional<MatchesCardHistory> CardHistory;
    std::vector<std::string> CurrentDeck;
    std::vector<StatisticModel> PlayerStatistics;
    std::vector<ProfileInventoryEntry> PlayerInventory;
    std::string DisplayName;

    void Fields(auto&& field) {
        field("CardHistory", CardHistory)("CurrentDeck", CurrentDeck)("PlayerStatistics", PlayerStatistics);
        field("PlayerInventory", PlayerInventory)("DisplayName", DisplayName);
    }
};

/// On the profile popup's root: the record that its widgets show.
class PlayerObject : public ZBBehaviour {
public:
    void SetPlayer(PlayerProfileData record);
    /// It is called at once when there is a record already.
    void AddListener(const Callback<const PlayerProfileData&>& handler);

    bool IsVIP = false;
    Signal<const PlayerProfileData&> OnPlayerUpdate;

private:
    std::optional<PlayerProfileData> player;
};

/// Opens the profile of the local player, or of the player on a leaderboard's row.
class ShowPlayerProfilePopup : public ShowPopupWrapper {
public:
    static constexpr const char* CARD_HISTORY_KEY = "CardHistory";

    static void Describe(Type<ShowPlayerProfilePopup>& type);

    void UpdatePlayer(const PlayerLeaderboardEntry& entry) { leaderboardData = entry; }
    void Setup(Ref<Object> popup) override;

private:
    void OnCreate() override;
    [[nodiscard]] PlayerProfileData LocalPlayerData() const;
    void RequestProfile(const Ref<PlayerObject>& profile);
    void OnNoProfile();

    bool localPlayer = false;
    Ref<PlayerEntityDecks> playerEntityDecks;
    Ref<VersionedCloudScript> versionedCloudScript;
    Ref<LeaderboardEntry> leaderboardEntry;
    std::optional<MatchesCardHistory> localCardHistory;
    PlayerLeaderboardEntry leaderboardData;

    /// All openers share one popup, so only the answer to the latest request may fill it.
    static inline int latestRequest = 0;
};

}  // namespace tarnex
