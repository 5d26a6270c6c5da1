#pragma once

#include "metagame_rules/model/dirty_value.h"

namespace tarnex::TarnexMetagame {

class EntityItem;
class Player;

/// Rules that follow the player's change events, whichever action caused them. A system's listeners end with it.
class MetagameSystem {
public:
    virtual ~MetagameSystem() = default;
    /// Binds to a player. Does nothing for the one that it already holds.
    virtual void UpdatePlayer(const std::shared_ptr<Player>&) {}

protected:
    Lifetime lifetime;
};

/// Grants XP whenever a card's level changes.
class XpRewardSystem : public MetagameSystem {
public:
    XpRewardSystem();
    ~XpRewardSystem() override;
    void UpdatePlayer(const std::shared_ptr<Player>& newPlayer) override;

    /// The newest one; null once that is gone.
    static inline XpRewardSystem* Instance = nullptr;
    /// The newest one. Throws when there is none, as before the metagame has a player.
    [[nodiscard]] static XpRewardSystem& Current();
    /// The card's id and the XP, after it has been added.
    Event2<std::string, int> OnXpRewarded;

private:
    void Subscribe(EntityItem& entity, Player& player);
    void OnUpgrade(Player& player, int newLevel, const std::string& itemId);

    std::shared_ptr<Player> lastPlayer;
};

/// Turns XP into player levels, and raises the ship with each.
class PlayerLevelingSystem : public MetagameSystem {
public:
    PlayerLevelingSystem();
    ~PlayerLevelingSystem() override;
    void UpdatePlayer(const std::shared_ptr<Player>& newPlayer) override;

    /// The XP span of the current level.
    [[nodiscard]] DInt& RelativeNextXP() const { return *relativeNextXP; }
    /// The XP earned within it.
    [[nodiscard]] DInt& RelativeCurrentXP() const { return *relativeCurrentXP; }

    /// The newest one; null once that is gone.
    static inline PlayerLevelingSystem* Instance = nullptr;
    /// The newest one. Throws when there is none, as before the metagame has a player.
    [[nodiscard]] static PlayerLevelingSystem& Current();

private:
    void UpdateNextLevelXP();
    void OnXpChange(int xp);
    static void UpgradeShip(Player& player);

    std::unique_ptr<DInt> relativeNextXP = std::make_unique<DInt>();
    std::unique_ptr<DInt> relativeCurrentXP = std::make_unique<DInt>();
    std::shared_ptr<Player> player;
};

}  // namespace tarnex::TarnexMetagame
