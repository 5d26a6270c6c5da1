#pragma once

#include "metagame_rules/model/dirty_collections.h"

namespace tarnex::TarnexMetagame {

class Player;
struct CrateDefinition;

class EntityItemData : public DirtyRecord {
public:
    DInt Level{1};
    /// A crate's variant; empty for cards.
    DString Variant{""};
    DString GrantReason{"Unknown"};

private:
    std::vector<Member> Members() override;
};

/// A card, a skin or an unopened crate in the inventory.
class EntityItem : public DirtyRecord {
public:
    /// A newly granted item: one copy at level 1, ready for `UserInventory.Add`.
    static std::shared_ptr<EntityItem> New(std::string itemId, const std::string& grantReason);

    std::string ItemId;
    std::string ItemInstanceId;
    std::string PurchaseDate;
    std::string Annotation;
    std::string CatalogVersion;
    std::string DisplayName;
    std::string ItemClass;
    int UnitPrice = 0;
    /// The copies held, the card itself included.
    DInt RemainingUses;
    EntityItemData CustomData;

private:
    std::vector<Member> Members() override;
};

class EntityDeck : public DirtyRecord {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<DString>>& All() const { return Entities.GetAll(); }
    [[nodiscard]] int Count() const { return Entities.Count(); }

    /// Card ids by position; null where a position is empty.
    DirtyArray<DString> Entities;

private:
    std::vector<Member> Members() override;
};

struct Roster {
    std::vector<std::string> Entities;
};

class PlayerStatistic : public DirtyRecord {
public:
    std::string StatisticName;
    DInt Value;
    int Version = 0;

private:
    std::vector<Member> Members() override;
};

class DevOptions : public DirtyRecord {
public:
    bool IsDev = false;
    bool UseClientTime = false;
    bool UseServerTime = false;

private:
    std::vector<Member> Members() override;
};

class PlayerCrateSlot : public DirtyRecord {
public:
    static constexpr int kNotStarted = -1;

    [[nodiscard]] std::string Key() const;
    [[nodiscard]] bool IsEmpty() const { return CrateType.Value().empty(); }
    /// Why the player's level doesn't allow this slot yet; empty when it does.
    [[nodiscard]] std::string LockReason(const Player& player) const;

    int ID = 0;
    DString CrateType;
    DString CrateVariant;
    /// When the crate can be opened for free.
    DInt UnlockTime{kNotStarted};
    /// The crate's one speed-up has been used.
    DBool Expedited;

private:
    std::vector<Member> Members() override;
};

class PlayerCrateSlots : public DirtyRecord {
public:
    /// The first empty slot, if the player may use it. Otherwise null when `silent`, and an exception when not.
    PlayerCrateSlot* GetAvailableSlot(const Player& player, bool silent);
    PlayerCrateSlot& FillSlot(const Player& player, const CrateDefinition& crate);

    DirtyArray<PlayerCrateSlot> Slots;

private:
    std::vector<Member> Members() override;
};

class CrateRewardGrant : public DirtyRecord {
public:
    CrateRewardGrant() = default;
    CrateRewardGrant(std::string id, int count) : Count(count), ID(std::move(id)) {}

    DInt Count;
    DString ID;

private:
    std::vector<Member> Members() override;
};

/// The grants of the crate opened last, in the order shown; a bonus names one by its index.
class LatestCrateRewards : public DirtyRecord {
public:
    DirtyArray<CrateRewardGrant> CurrencyGrants;
    DirtyArray<CrateRewardGrant> ItemGrants;

private:
    std::vector<Member> Members() override;
};

/// The contents of the next crate whose variant is "Overriden". Its items name loot tables.
class CrateOverrideState : public DirtyRecord {
public:
    DirtyArray<CrateRewardGrant> OverridenCurrencies;
    DirtyArray<CrateRewardGrant> OverridenItems;

private:
    std::vector<Member> Members() override;
};

/// The vault: it collects cards alongside the player's crates and, once full, can be bought for a while.
class Piggybank : public DirtyRecord {
public:
    static constexpr std::int64_t kNoDeadline = -1;

    static void AddToPiggybank(Player& player, const CrateDefinition& crate, std::int64_t timeStamp);
    [[nodiscard]] int GetTotalCardGrants() const;
    [[nodiscard]] int GetNumCardGrantsFor(std::string_view id) const;
    void Expire();

    /// One past the last level once every vault has been bought.
    DInt Level;
    DLong ExpirationTime{kNoDeadline};
    /// Loot-table names and card counts.
    DirtyArray<CrateRewardGrant> Contents;

private:
    std::vector<Member> Members() override;
};

class PlayerPlanetCrateStatus : public DirtyRecord {
public:
    DLong NextResetTime;
    /// League crates claimed before `NextResetTime`.
    DInt UnlockCount;
    /// Stars towards the next league crate.
    DInt PlanetProgress;

private:
    std::vector<Member> Members() override;
};

class PlayerRankStatus : public DirtyRecord {
public:
    DLong NextCrateRedeem;

private:
    std::vector<Member> Members() override;
};

class PlayerTournamentState : public DirtyRecord {
public:
    /// Back to being in no tournament.
    void Reset() { Restart(std::nullopt, 0); }
    void Restart(const std::optional<std::string>& tournamentId, int spent);

    DString CurrentTournamentID;
    DInt WinStreakProgress;
    DBool WinStreakBroken;
    DLong WinStreakRecoverTimeout;
    /// The entry fee and all recoveries, paid back at the top of the ladder.
    DInt WinStreakRecoverySpent;

private:
    std::vector<Member> Members() override;
};

class DailyDealAvailability : public DirtyRecord {
public:
    static constexpr int kDealCount = 6;

    DailyDealAvailability();

    /// The rotation that the flags belong to.
    DString Id{""};
    DirtyArray<DBool> Availability;
    /// The day number of the last daily crate.
    DInt LastFreeCrateRedeem;

private:
    std::vector<Member> Members() override;
};

}  // namespace tarnex::TarnexMetagame
