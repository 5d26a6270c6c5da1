#pragma once

#include "metagame_rules/model/player_records.h"
#include "metagame_rules/model/title_data.h"

namespace tarnex::TarnexMetagame {

inline constexpr std::string_view kShipId = "ship-building";

struct CurrencyConstants {
    static constexpr const char* PremiumCurrencyCurrencyCode = "PR";
    static constexpr const char* GemCurrencyCurrencyCode = "PR";
    static constexpr const char* SoftCurrencyCurrencyCode = "SO";
    static constexpr const char* GoldCurrencyCurrencyCode = "SO";
    static constexpr const char* AlienScienceCurrencyCode = "AS";
    static constexpr const char* BioScienceCurrencyCode = "BS";
    static constexpr const char* DarkScienceCurrencyCode = "DS";
    static constexpr const char* RoboticScienceCurrencyCode = "RS";

    static bool HasCurrencyCode(std::string_view code);
};

/// The user data that only the backend may write.
class PlayerData : public DirtyRecord {
public:
    UserDataArray<EntityDeck> Decks;
    UserData<DInt> SelectedDeck;
    /// Campaign battles won.
    UserData<DInt> CampaignLevel;
    /// The stats that all of the player's battle objects share.
    UserDataDict<DFloat> BattleStats;
    UserData<TarnexMetagame::DevOptions> DevOptions;
    UserData<DLong> NextSupplyCrateTimeSeconds;
    UserData<PlayerPlanetCrateStatus> PlanetCrateStatus;
    UserData<PlayerCrateSlots> CrateSlots;
    /// The position in the title's crate cycle.
    UserData<DInt> CrateCycle;
    UserData<DailyDealAvailability> DailyDealHistory;
    /// The rewards already taken.
    UserDataArray<DString> SocialMediaRewards;
    UserData<PlayerTournamentState> TournamentState;
    UserData<Piggybank> PiggybankStatus;
    UserData<CrateOverrideState> CurrentCrateOverride;
    UserData<PlayerRankStatus> RankStatus;
    UserData<LatestCrateRewards> LatestCrate;
    UserData<DString> ShipSkin;

private:
    std::vector<Member> Members() override;
};

struct TitleInfo {
    std::string DisplayName;
    std::string Origination;
    std::string Created;
    std::string LastLogin;
    std::string FirstLogin;
    bool isBanned = false;

    void Fields(auto&& field) {
        field("DisplayName", DisplayName)("Origination", Origination)("Created", Created)("LastLogin", LastLogin);
        field("FirstLogin", FirstLogin)("isBanned", isBanned);
    }
};

struct AccountInfo {
    std::string PlayFabId;
    std::string Created;
    std::string Username;
    TarnexMetagame::TitleInfo TitleInfo;

    void Fields(auto&& field) {
        field("PlayFabId", PlayFabId)("Created", Created)("Username", Username)("TitleInfo", TitleInfo);
    }
};

struct MembershipModel {
    std::string MembershipId;

    void Fields(auto&& field) { field("MembershipId", MembershipId); }
};

struct PlayerProfile {
    std::vector<MembershipModel> Memberships;

    void Fields(auto&& field) { field("Memberships", Memberships); }
};

/// One player's whole state between matches. Call `Init` once after making one.
class Player : public DirtyRecord {
public:
    /// From the stored form, with both currencies tracked. Title data is shared between players; without it, it is
    /// read from the record's own "TitleData".
    static std::shared_ptr<Player> New(const Json& raw, std::shared_ptr<const TarnexMetagame::TitleData> title = {});
    /// From the answer of "getPlayerData".
    static std::shared_ptr<Player> FromWire(const Json& json);

    void Read(const Json& json, Form form) override;
    /// The wire form carries the title data; the stored form doesn't.
    [[nodiscard]] Json Write(Form form) const override;

    [[nodiscard]] DInt& SoftCurrency() const;
    [[nodiscard]] DInt& PremiumCurrency() const;

    /// These three create the statistic when it is missing.
    static PlayerStatistic& GetMMR(Player& player);
    static PlayerStatistic& GetStatistic(Player& player, std::string_view name);
    static void SetStatistic(Player& player, std::string_view name, int value);
    /// The value of a statistic that must exist.
    [[nodiscard]] DInt& Statistic(std::string_view name) const;

    /// The first inventory item of that id, or null.
    [[nodiscard]] std::shared_ptr<EntityItem> FindItem(std::string_view itemId) const;
    /// The same for an item that the player must own.
    [[nodiscard]] EntityItem& Item(std::string_view itemId) const;
    /// Adds copies of a card. One that is new also holds its own first copy, so it ends with `count` + 1.
    void GrantItem(const std::string& itemId, int count, const std::string& grantReason);
    /// Adds an unopened crate to the inventory, for the backend to open.
    void GrantCrate(const std::string& type, const std::string& variant, const std::string& grantReason);

    /// Null unless the player has joined a tournament that is still running.
    [[nodiscard]] const TournamentDefinition* GetActiveTournament() const;

    DirtyArray<EntityItem> UserInventory;
    DirtyDict<DInt> UserVirtualCurrency;
    std::shared_ptr<const TarnexMetagame::TitleData> TitleData;
    DirtyArray<PlayerStatistic> PlayerStatistics;
    int UserDataVersion = 0;
    PlayerData UserReadOnlyData;
    TarnexMetagame::AccountInfo AccountInfo;
    TarnexMetagame::PlayerProfile PlayerProfile;
    std::string TestBucket;

private:
    std::vector<Member> Members() override;
};

/// Both give null when there is no statistic of exactly that name.
struct StatGetter {
    static PlayerStatistic* GetByName(const DirtyArray<PlayerStatistic>& statistics, std::string_view name);
    static DInt* GetValueByName(const DirtyArray<PlayerStatistic>& statistics, std::string_view name);
};

}  // namespace tarnex::TarnexMetagame
