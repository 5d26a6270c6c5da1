/*
 * Turns item upgrades into XP, XP into player levels and player levels into ship levels, by way of
 * listeners on the player's values. An item's level change reaches OnUpgrade, which adds to the
 * statistic "XP"; that change reaches OnXpChange, which raises "Level" and then the ship. The
 * ship's own level change can lead back to OnUpgrade, so these calls may nest. The chain runs
 * whole once both systems have been given the player through UpdatePlayer.
 */
#include "metagame_rules/systems.h"

#include "base/error.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

XpRewardSystem::XpRewardSystem() { Instance = this; }

XpRewardSystem::~XpRewardSystem() {
    // An older system that ends after a newer one was made must leave the newer one's pointer
    // alone.
    if (Instance == this) Instance = nullptr;
}

XpRewardSystem& XpRewardSystem::Current() {
    Check(Instance, "No metagame system has been made, so there are no XP rewards to follow.");
    return *Instance;
}

void XpRewardSystem::UpdatePlayer(const std::shared_ptr<Player>& newPlayer) {
    if (newPlayer == lastPlayer) return;
    lastPlayer = newPlayer;
    Player& player = *newPlayer;
    for (const auto& item : player.UserInventory.GetAll()) Subscribe(*item, player);
    player.UserInventory.OnChangedValue.Add(
        [this, &player](const ArrayEvent<EntityItem>& event) {
            if (event.Type == CollectionEvent::Add) Subscribe(*event.Value, player);
        },
        lifetime);
}

void XpRewardSystem::Subscribe(EntityItem& entity, Player& player) {
    entity.CustomData.Level.OnChangedValue.Add(
        [this, &player, id = entity.ItemId](int level) { OnUpgrade(player, level, id); }, lifetime);
}

void XpRewardSystem::OnUpgrade(Player& player, int newLevel, const std::string& itemId) {
    const auto& stats = player.TitleData->EntityStats.At(itemId);
    if (!stats.Contains("UpgradeXP")) return;
    const int grant = MathI::Round(stats.ByLevel("UpgradeXP", newLevel));
    // The XP goes in before the event, so listeners find the new total. A ship upgrade that this
    // sets off announces its own grant first.
    player.Statistic("XP").Add(grant);
    OnXpRewarded.Invoke(itemId, grant);
}

PlayerLevelingSystem::PlayerLevelingSystem() { Instance = this; }

PlayerLevelingSystem::~PlayerLevelingSystem() {
    if (Instance == this) Instance = nullptr;
}

PlayerLevelingSystem& PlayerLevelingSystem::Current() {
    Check(Instance, "No metagame system has been made, so there is no player level to follow.");
    return *Instance;
}

void PlayerLevelingSystem::UpdatePlayer(const std::shared_ptr<Player>& newPlayer) {
    if (newPlayer == player) return;
    player = newPlayer;
    player->Statistic("XP").OnChangedValue.Add([this](int xp) { OnXpChange(xp); }, lifetime);
    relativeNextXP = std::make_unique<DInt>();
    relativeCurrentXP = std::make_unique<DInt>();
    UpdateNextLevelXP();
}

void PlayerLevelingSystem::UpdateNextLevelXP() {
    const auto& levels = player->TitleData->PlayerLevels;
    const std::int64_t level = player->Statistic("Level").Value();
    // Row level - 1 ends the current level and row level - 2 starts it: with rows 100, 250 and
    // 450, level 2 and 180 XP give 80 of 150. At a level equal to the row count the span is 0.
    const std::int64_t end = At(levels, level - 1).MinimumXP;
    std::int64_t start = level >= 2 ? At(levels, level - 2).MinimumXP : 0;
    if (level >= std::ssize(levels)) start = end;
    relativeNextXP->Set(MathI::Narrow(end - start));
    relativeCurrentXP->Set(MathI::Narrow(player->Statistic("XP").Value() - start));
}

void PlayerLevelingSystem::OnXpChange(int xp) {
    const auto& levels = player->TitleData->PlayerLevels;
    DInt& level = player->Statistic("Level");
    // The ship's upgrade may grant XP and so raise the level from within this loop: look the threshold up each time.
    while (xp >= At(levels, std::int64_t{level.Value()} - 1).MinimumXP && level.Value() + 1 < std::ssize(levels)) {
        // Raised before the ship, so that a nested call finds this level taken and doesn't grant
        // it twice.
        level.Add(1);
        UpgradeShip(*player);
    }
    // Reads the XP afresh, since nested grants may have left the parameter behind.
    UpdateNextLevelXP();
}

void PlayerLevelingSystem::UpgradeShip(Player& player) {
    const int topLevel = player.TitleData->EntityStats.At(std::string(kShipId)).Get("UpgradeCost").Length;
    DInt& level = player.Item(kShipId).CustomData.Level;
    if (level.Value() >= topLevel) {
        Logger::LogInfo("Ship is at the max level (" + std::to_string(topLevel) +
                        ") so not upgrading it with the player's level.");
        return;
    }
    Logger::LogInfo("Upgrading ship with the player's level to " + std::to_string(level.Value() + 1));
    level.Add(1);
}

}  // namespace tarnex::TarnexMetagame
