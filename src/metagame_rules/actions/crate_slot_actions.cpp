/*
 * Runs the life of a crate in a slot: starting its timer, shortening it, and opening the crate.
 * The slot's UnlockTime carries the state between the actions: kNotStarted before the timer
 * starts, afterwards the Unix second at which the crate is ready. Starting and opening share the
 * helpers that refuse an empty slot and look up the crate's definition. Both make their checks
 * before they change the player, so a refusal leaves the slot and the gems as they were.
 */
#include "metagame_rules/actions/crate_slot_actions.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

using std::to_string;

DirtyArray<PlayerCrateSlot>& Slots(Player& player) { return player.UserReadOnlyData.CrateSlots.Value.Slots; }

/// The refusal for a slot that doesn't exist or holds no crate.
std::string CheckFilled(Player& player, int slotID) {
    // Valid IDs run from 0 to Count() - 1. With 4 slots, 3 passes and 4 is refused. The range test
    // must come first, because Get is called with the same number right after it.
    const auto& slots = Slots(player);
    if (slotID < 0 || slotID >= slots.Count()) {
        return "Slot " + to_string(slotID) + " out of range! Max slots: " + to_string(slots.Count());
    }
    return slots.Get(slotID).IsEmpty() ? "Slot " + to_string(slotID) + " was empty!" : "";
}

std::string BackupKey(const PlayerCrateSlot& slot) { return CrateDefinition::CreateKey(slot.CrateType.Value(), "1"); }

/// A variant that the title no longer has counts as variant 1.
const CrateDefinition* FindCrate(const Player& player, const PlayerCrateSlot& slot) {
    // Returns null when the backup key is unknown too, so callers have to test the result and
    // report MissingCrate.
    if (const auto* crate = player.TitleData->Crates.Find(slot.Key())) return crate;
    Logger::LogWarning("Crate " + slot.Key() + " was not defined in Title Data!");
    return player.TitleData->Crates.Find(BackupKey(slot));
}

std::string MissingCrate(const PlayerCrateSlot& slot) {
    return "Faild to use backup key after a crate couldn't be found: " + BackupKey(slot);
}

}  // namespace

std::string UseCrateSlotAction::Execute(Player& player) {
    // Looks at the whole set of slots, not just the requested one. A timer that has run out no
    // longer counts, so a crate that is ready but still unopened doesn't block the next one.
    for (const auto& slot : Slots(player).GetAll()) {
        if (slot->UnlockTime.Value() > TimeStamp) {
            return "Unlocking already in progress on slot " + to_string(slot->ID) + "!";
        }
    }
    if (auto refusal = CheckFilled(player, SlotID); !refusal.empty()) return refusal;
    PlayerCrateSlot& slot = Slots(player).Get(SlotID);
    // Also catches a timer that has already run out, which the loop above lets through. Without
    // this, a ready crate would be given a new wait.
    if (slot.UnlockTime.Value() != PlayerCrateSlot::kNotStarted) {
        return "Slot " + to_string(SlotID) + " was already in an unlocking state!";
    }
    if (auto refusal = slot.LockReason(player); !refusal.empty()) return refusal;
    const CrateDefinition* crate = FindCrate(player, slot);
    if (!crate) return MissingCrate(slot);

    int duration = crate->UnlockTime;
    if (const RankTier* rank = RankConfiguration::GetPlayerDefaultRank(player)) {
        // The multiplier scales the crate's own time: 3600 seconds at 0.5 become 1800. Without a
        // default rank the time stays as defined.
        duration = MathI::Round(duration * rank->CrateTimerMultiplier);
        Logger::LogInfo("Rank " + rank->RankName + " reduced unlock time from " + to_string(crate->UnlockTime) +
                        " to " + to_string(duration));
    }
    // The sum is formed in 64 bits, so it can't overflow before it is narrowed to the stored type.
    slot.UnlockTime.Set(MathI::Narrow(std::int64_t{TimeStamp} + duration));
    return {};
}

// The delegated constructor sets the type and the slot. The body then replaces the defaults, which
// stand for a free opening of a finished timer.
OpenCrateSlotAction::OpenCrateSlotAction(int slotID, int expectedPremium, bool openEarly)
    : OpenCrateSlotAction(slotID) {
    PayWithPremium = true;
    OpenEarly = openEarly;
    ExpectedPremium = expectedPremium;
}

std::string OpenCrateSlotAction::Execute(Player& player) {
    if (auto refusal = CheckFilled(player, SlotID); !refusal.empty()) return refusal;
    PlayerCrateSlot& slot = Slots(player).Get(SlotID);
    const CrateDefinition* crate = FindCrate(player, slot);
    if (!crate) return MissingCrate(slot);

    const std::int64_t unlockTime = slot.UnlockTime.Value();
    const bool started = unlockTime != PlayerCrateSlot::kNotStarted;
    // OpenEarly has to agree with the slot's state in both directions, since it decides below
    // which time is paid for.
    if (OpenEarly && started) {
        return "Slot " + to_string(slot.ID) + " was supposed to be opened early, but was already started!";
    }
    if (!OpenEarly && !started) return "Slot " + to_string(slot.ID) + " unlock hasn't been started yet!";

    // An early opening pays for the crate's whole defined time, a running timer just for the rest.
    // With an unlock time of 1000 and a stamp of 400, 600 seconds remain. At zero or below, the
    // payment is skipped even if PayWithPremium is set.
    const auto remaining = static_cast<double>(OpenEarly ? crate->UnlockTime : unlockTime - TimeStamp);
    if (remaining > 0) {
        if (!PayWithPremium) {
            return "Unlock time has not passed! Unlock time is " + to_string(unlockTime) + " but the current time it " +
                   to_string(TimeStamp);
        }
        // The price is worked out again here and must equal what the action expected, so a player
        // isn't charged an amount other than the one sent.
        const int price = PremiumUtil::BuyTime(player, remaining);
        if (price != ExpectedPremium) {
            return "Expected premium was " + to_string(ExpectedPremium) + " but we calculated " + to_string(price) +
                   "! Something is very wrong.";
        }
        DInt& gems = player.PremiumCurrency();
        if (gems.Value() < price) {
            return "Player didn't have enough premium to skip this crate timer! They had " + to_string(gems.Value()) +
                   " but needed " + to_string(price);
        }
        gems.Subtract(price, "OpenCrateSlot",
                      Json::Object({{"RemainingTime", remaining}, {"UsedAd", slot.Expedited.Value()}}));
    }

    Piggybank::AddToPiggybank(player, *crate, TimeStamp);
    // Must run before the slot is cleared, because the type and variant are read from it.
    player.GrantCrate(slot.CrateType.Value(), slot.CrateVariant.Value(), "CrateSlot");
    slot.CrateType.Set(std::nullopt);
    slot.CrateVariant.Set(std::nullopt);
    slot.UnlockTime.Set(PlayerCrateSlot::kNotStarted);
    // Resetting the flag lets the next crate in this slot be sped up once as well.
    slot.Expedited.Set(false);
    return {};
}

std::string ChestSpeedupAction::Execute(Player& player) {
    PlayerCrateSlot& slot = Slots(player).Get(slotId);
    // A second speedup, or one on a timer that hasn't started, changes nothing but still counts as
    // success.
    if (slot.Expedited.Value() || slot.UnlockTime.Value() == PlayerCrateSlot::kNotStarted) return {};
    slot.Expedited.Set(true);
    // May move the time to or before the current stamp, after which OpenCrateSlotAction opens the
    // crate for free.
    slot.UnlockTime.Subtract(player.TitleData->Config.CrateTimeReduction);
    return {};
}

}  // namespace tarnex::TarnexMetagame
