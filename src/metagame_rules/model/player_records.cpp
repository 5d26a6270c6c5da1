/*
 * Holds the per-player state of the rules and the operations that change it. Each record hands its
 * base class a list of field names with pointers to its own members, so a list is good only while
 * its record lives. Crate slots are given out after checks of occupancy, slot count and level,
 * against the player's rank and title data. The vault fills from crate definitions and keeps its
 * contents and deadline in step.
 */
#include "metagame_rules/model/player_records.h"

#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

using std::to_string;

std::vector<DirtyRecord::Member> EntityItemData::Members() {
    return {{"Level", &Level}, {"Variant", &Variant}, {"GrantReason", &GrantReason, Wiring::Silent}};
}

std::shared_ptr<EntityItem> EntityItem::New(std::string itemId, const std::string& grantReason) {
    auto item = std::make_shared<EntityItem>();
    item->ItemId = std::move(itemId);
    item->CustomData.GrantReason.Clone(grantReason);
    // Read as if from the wire, the count keeps an original value of 0: the whole of it is new.
    item->RemainingUses.Read(DInt(1).Write(Form::Wire), Form::Wire);
    item->Init();
    return item;
}

std::vector<DirtyRecord::Member> EntityItem::Members() {
    return {{"ItemId", &ItemId},         {"ItemInstanceId", &ItemInstanceId}, {"PurchaseDate", &PurchaseDate},
            {"Annotation", &Annotation}, {"CatalogVersion", &CatalogVersion}, {"DisplayName", &DisplayName},
            {"ItemClass", &ItemClass},   {"UnitPrice", &UnitPrice},           {"RemainingUses", &RemainingUses},
            {"CustomData", &CustomData}};
}

std::vector<DirtyRecord::Member> EntityDeck::Members() { return {{"Entities", &Entities}}; }

std::vector<DirtyRecord::Member> PlayerStatistic::Members() {
    return {{"StatisticName", &StatisticName}, {"Value", &Value}, {"Version", &Version}};
}

std::vector<DirtyRecord::Member> DevOptions::Members() {
    return {{"IsDev", &IsDev}, {"UseClientTime", &UseClientTime}, {"UseServerTime", &UseServerTime}};
}

std::string PlayerCrateSlot::Key() const { return CrateDefinition::CreateKey(CrateType.Value(), CrateVariant.Value()); }

std::vector<DirtyRecord::Member> PlayerCrateSlot::Members() {
    return {{"ID", &ID},
            {"CrateType", &CrateType},
            {"CrateVariant", &CrateVariant},
            {"UnlockTime", &UnlockTime},
            {"Expedited", &Expedited, Wiring::Silent}};
}

// The slot's ID doubles as its index in CrateSlots. Reaching UnlockLevel exactly is enough: with 5
// required, level 5 gives an empty string and level 4 the message.
std::string PlayerCrateSlot::LockReason(const Player& player) const {
    const int level = player.Statistic("Level").Value();
    if (level >= At(player.TitleData->CrateSlots, ID).UnlockLevel) return {};
    return "Player level " + to_string(level) + " is not high enough to unlock slot " + to_string(ID);
}

// The rank's number replaces the configured one, even when it is smaller: 4 configured and an
// override of 6 give 6, not 10.
static int UsableSlotCount(const Player& player) {
    const int count = player.TitleData->Config.MaxCrateSlots;
    const RankTier* rank = RankConfiguration::GetPlayerDefaultRank(player);
    if (!rank) return count;
    Logger::LogInfo("Rank " + rank->RankName + " overrode max slots from " + to_string(count) + " to " +
                    to_string(rank->MaxCrateSlotsOverride));
    return rank->MaxCrateSlotsOverride;
}

PlayerCrateSlot* PlayerCrateSlots::GetAvailableSlot(const Player& player, bool silent) {
    const auto refuse = [silent](const std::string& reason) -> PlayerCrateSlot* {
        Check(silent, reason);
        return nullptr;
    };
    // Only the first empty slot is considered. If it is out of range or locked, the request is
    // refused without trying a later one.
    const auto slot = Slots.Find([](const PlayerCrateSlot& candidate) { return candidate.IsEmpty(); });
    if (!slot) return refuse("No available slots!");
    const int usable = UsableSlotCount(player);
    if (slot->ID < 0 || slot->ID >= usable) {
        return refuse("Slot " + to_string(slot->ID) + " out of range! Max slots: " + to_string(usable));
    }
    const std::string locked = slot->LockReason(player);
    return locked.empty() ? slot.get() : refuse(locked);
}

PlayerCrateSlot& PlayerCrateSlots::FillSlot(const Player& player, const CrateDefinition& crate) {
    // With silent off a refusal throws, so nothing has been changed by then and the pointer isn't
    // null here.
    PlayerCrateSlot& slot = *GetAvailableSlot(player, false);
    // A non-empty type is what marks the slot as taken. UnlockTime and Expedited keep the values
    // they had.
    slot.CrateType.Set(crate.Type);
    slot.CrateVariant.Set(crate.Variant);
    return slot;
}

std::vector<DirtyRecord::Member> PlayerCrateSlots::Members() { return {{"Slots", &Slots}}; }

std::vector<DirtyRecord::Member> CrateRewardGrant::Members() { return {{"Count", &Count}, {"ID", &ID}}; }

std::vector<DirtyRecord::Member> LatestCrateRewards::Members() {
    return {{"CurrencyGrants", &CurrencyGrants}, {"ItemGrants", &ItemGrants}};
}

std::vector<DirtyRecord::Member> CrateOverrideState::Members() {
    return {{"OverridenCurrencies", &OverridenCurrencies}, {"OverridenItems", &OverridenItems}};
}

void Piggybank::AddToPiggybank(Player& player, const CrateDefinition& crate, std::int64_t timeStamp) {
    Piggybank& vault = player.UserReadOnlyData.PiggybankStatus.Value;
    const PiggybankConfiguration& config = player.TitleData->PiggybankConfiguration;
    // Level is an index into Levels, so this has to come before the lookup of MaxCards.
    if (vault.Level.Value() >= std::ssize(config.Levels)) return;

    const std::int64_t deadline = vault.ExpirationTime.Value();
    // A deadline equal to the current time still holds. Emptying an expired vault first lets this
    // same crate start the next filling.
    if (deadline != kNoDeadline && deadline < timeStamp) vault.Expire();
    const int maxCards = At(config.Levels, vault.Level.Value()).MaxCards;
    // A full vault takes nothing more until it is emptied, so later crates can't push its deadline
    // back.
    if (vault.GetTotalCardGrants() >= maxCards) return;

    for (const LootEntryDefinition& entry : crate.Contents) {
        if (entry.Type != LootType::LootTable) continue;
        // Grants are appended, not merged, so a loot table can occur several times. The limit
        // isn't tested inside the loop: with MaxCards 10 and 9 cards held, a roll of 3 leaves 12.
        vault.Contents.Add(std::make_shared<CrateRewardGrant>(entry.Entry, Host::Roll(entry.Min, entry.Max)));
    }
    // Reached only by a crate that found room. If it fills the vault at 1000 with an
    // ExpirationTime of 600, the deadline is 1600, and a crate at 1601 finds it expired.
    if (vault.GetTotalCardGrants() >= maxCards) vault.ExpirationTime.Set(timeStamp + config.ExpirationTime);
}

int Piggybank::GetTotalCardGrants() const {
    int total = 0;
    for (const auto& grant : Contents.GetAll()) total += grant->Count.Value();
    return total;
}

int Piggybank::GetNumCardGrantsFor(std::string_view id) const {
    int total = 0;
    for (const auto& grant : Contents.GetAll()) {
        if (grant->ID.Value() == id) total += grant->Count.Value();
    }
    return total;
}

// Both must go together: cards left behind would keep the vault full with no deadline to end it,
// and an old deadline would wipe the next cards. Level stays.
void Piggybank::Expire() {
    ExpirationTime.Set(kNoDeadline);
    Contents.Clear();
}

std::vector<DirtyRecord::Member> Piggybank::Members() {
    return {{"Level", &Level}, {"ExpirationTime", &ExpirationTime}, {"Contents", &Contents}};
}

std::vector<DirtyRecord::Member> PlayerPlanetCrateStatus::Members() {
    return {{"NextResetTime", &NextResetTime}, {"UnlockCount", &UnlockCount}, {"PlanetProgress", &PlanetProgress}};
}

std::vector<DirtyRecord::Member> PlayerRankStatus::Members() { return {{"NextCrateRedeem", &NextCrateRedeem}}; }

// The amount spent replaces the earlier total instead of adding to it, so read the old one first
// if it is still needed.
void PlayerTournamentState::Restart(const std::optional<std::string>& tournamentId, int spent) {
    CurrentTournamentID.Set(tournamentId);
    WinStreakProgress.Set(0);
    WinStreakBroken.Set(false);
    WinStreakRecoverTimeout.Set(0);
    WinStreakRecoverySpent.Set(spent);
}

std::vector<DirtyRecord::Member> PlayerTournamentState::Members() {
    return {{"CurrentTournamentID", &CurrentTournamentID},
            {"WinStreakProgress", &WinStreakProgress},
            {"WinStreakBroken", &WinStreakBroken},
            {"WinStreakRecoverTimeout", &WinStreakRecoverTimeout},
            {"WinStreakRecoverySpent", &WinStreakRecoverySpent}};
}

DailyDealAvailability::DailyDealAvailability() {
    std::vector<std::shared_ptr<DBool>> flags(kDealCount);
    // The vector starts out with null pointers. Each flag needs an object of its own, as one
    // shared DBool would change all the deals at once.
    for (auto& flag : flags) flag = std::make_shared<DBool>(true);
    Availability.CloneArray(std::move(flags));
}

std::vector<DirtyRecord::Member> DailyDealAvailability::Members() {
    return {{"Id", &Id}, {"Availability", &Availability}, {"LastFreeCrateRedeem", &LastFreeCrateRedeem}};
}

}  // namespace tarnex::TarnexMetagame
