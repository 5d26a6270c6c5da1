#pragma once

#include <optional>

#include "battle/entities/entity_fwd.h"
#include "battle/match/map/ai_paths.h"
#include "battle/match/map/ai_settings.h"
#include "server/ai/battlefield.h"
#include "server/computer_player.h"

namespace tarnex {

class AiPathTester;
class EntityHandManager;
class PlayerCurrency;

struct PathActionEntry {
    /// None on a map without paths.
    const PathInfo* Path = nullptr;
    PathAction Action = PathAction::PlaceEntity;
    float Weight = 0;
};

enum class TryPlaceResult { DidPlace = 0, CantAffordAnything = 1, NoNodes = 2, NoGoodPlaces = 3, SavingUp = 4 };

/// Decides which card to play, and where.
class CardPlay {
public:
    CardPlay(const Ref<Object>& user, const Ref<AiPathTester>& tastes, const LerpedAIDifficulty& difficulty);

    void PlaceShip();
    /// Picks the paths that start nearest to the ship, wherever that has come to stand.
    void FindPaths(Vec2 ship);
    /// Plays at most one card.
    TryPlaceResult Play();
    /// A card keeps its slot until its drone has arrived.
    [[nodiscard]] bool IsWaitingForDrone() const;

private:
    /// Where the two sides face each other on a path.
    struct Front {
        Vec2 own;
        Vec2 enemy;
        /// As shares of the path.
        float progress = 0;
        float gap = 1;
    };

    [[nodiscard]] static Front FrontOn(const PathInfo* path, const Battlefield& field);
    [[nodiscard]] PathActionEntry ChooseAction(const Battlefield& field) const;
    [[nodiscard]] float WeighAttack(const Front& front, const Battlefield& field) const;
    [[nodiscard]] float WeighLantern(const Front& front, const Battlefield& field) const;

    TryPlaceResult TryLantern(const Battlefield& field);
    TryPlaceResult TryCards(const Battlefield& field);
    TryPlaceResult Drop(int slot, Vec2 position);
    [[nodiscard]] std::vector<Vec2> NodesFor(const EntityPtr& card) const;
    [[nodiscard]] std::optional<AiPlacementWeight> WeighTower(const EntityPtr& card, const Battlefield& field) const;
    [[nodiscard]] std::optional<AiPlacementWeight> WeighSpell(const EntityPtr& card, const Battlefield& field) const;
    [[nodiscard]] bool IsAtTurretLimit(const Battlefield& field) const;

    Ref<Object> player;
    Ref<AiPathTester> tastes;
    LerpedAIDifficulty difficulty;
    Ref<AiPathsUser> paths;
    Ref<EntityHandManager> hand;
    Ref<PlayerCurrency> currency;
    TeamID team;
    const PathInfo* currentPath = nullptr;
    Ref<Object> lastDropped;
};

}  // namespace tarnex
