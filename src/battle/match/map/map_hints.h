#pragma once

#include <optional>
#include <vector>

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class EntityId;
class EntityManager;
class EntityTags;
class Tag;

enum class HintModifier { Great, Good, Neutral, Bad, Terrible };
TARNEX_ENUM(HintModifier, Great, Good, Neutral, Bad, Terrible);

/// A rectangle around its object, as large as the object's own scale.
class MapRegion : public ZBBehaviour {
public:
    [[nodiscard]] Rect Bounds() const;
};

/// The verdict that a hint gives instead while enemies stand in certain regions.
struct EnemyDetection {
    static void Describe(Type<EnemyDetection>& type);

    [[nodiscard]] bool Ignores(const Ref<EntityId>& id) const;

    std::vector<Ref<EntityId>> Ignore;
    HintModifier ModiferIfEnemies = HintModifier::Neutral;
    std::vector<Ref<MapRegion>> Regions;
};

/// Tells the computer opponent how good its region is for entities with certain tags.
class MapHint : public ZBBehaviour {
public:
    static void Describe(Type<MapHint>& type);

    [[nodiscard]] static float ModifierFromEnum(HintModifier mod);

    [[nodiscard]] int Id() const { return id; }
    [[nodiscard]] const Ref<MapRegion>& Region() const { return region; }
    [[nodiscard]] bool AppliesTo(Vec2 position, const EntityTags& tags) const;
    /// Enemies are looked for once a frame, for whichever team asks first.
    [[nodiscard]] float EvaluateModifier(TeamID myTeam);

    std::vector<Ref<Tag>> MatchingTags;
    std::vector<Ref<Tag>> ExclusionTags;
    tarnex::EnemyDetection EnemyDetection;

private:
    friend class MapHintManager;

    void OnCreate() override;
    [[nodiscard]] bool FindEnemies(TeamID myTeam) const;

    HintModifier modifier = HintModifier::Neutral;
    int id = 0;
    Ref<MapRegion> region;
    Ref<EntityManager> entities;
    bool enemiesInRegionCache = false;
    std::optional<std::int64_t> enemiesInRegionCacheFrame;
};

/// A map's advice to the computer opponent.
class MapHintManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MapHintManager>& type);

    /// Gives the hint's number.
    int RegisterMapHint(const Ref<MapHint>& entry);
    void RemoveMapHint(int id);
    /// The factors of overlapping hints multiply.
    [[nodiscard]] float GetModifiedWeightForPosition(TeamID myTeam, float currentWeight, Vec2 position,
                                                     const EntityTags& tags) const;
    [[nodiscard]] const std::vector<Ref<Object>>& LanternSpots() const { return lanternSpots; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Object> lanternSpotsParent;
    std::vector<Ref<Object>> lanternSpots;
    std::vector<Ref<MapHint>> mapHints;
    int currentHint = 0;
};

}  // namespace tarnex
