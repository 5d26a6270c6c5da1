#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Collider;
class MapData;
class Renderer;
class TeamProxy;

enum class PlaceLocation { AreaOfInfluence, OwnersSide, EnemysSide, AnywhereOnMap, Anywhere };
TARNEX_ENUM(PlaceLocation, AreaOfInfluence, OwnersSide, EnemysSide, AnywhereOnMap, Anywhere);

/// Where a card may go. One without this goes on any node.
class PlacableLocationSelector : public ZBBehaviour {
public:
    static void Describe(Type<PlacableLocationSelector>& type);
    [[nodiscard]] PlaceLocation Location() const { return location; }

private:
    PlaceLocation location = PlaceLocation::AreaOfInfluence;
};

/// A map's two territories as one team sees them. Each has a collider and a renderer.
class PlacementLocations : public ZBBehaviour {
public:
    static void Describe(Type<PlacementLocations>& type);

    [[nodiscard]] const Ref<Object>& Mine() const { return mine; }
    [[nodiscard]] const Ref<Object>& Theirs() const { return theirs; }
    [[nodiscard]] Ref<Renderer> MyRenderer();
    [[nodiscard]] Ref<Renderer> TheirRenderer();

private:
    Ref<Object> mine;
    Ref<Object> theirs;
    Ref<Renderer> myRenderer;
    Ref<Renderer> theirRenderer;
};

/// Says whether a participant may place a card at a point. Asked for every node, so it allocates nothing.
class PlacementLocationRestrictor : public ZBBehaviour {
    using Filters = ComponentFilters<InputTag>;

public:
    static void Describe(Type<PlacementLocationRestrictor>& type);

    [[nodiscard]] bool CanPlace(const PlacableLocationSelector& subject, Vec2 location);
    /// Inside an area of influence of its own, and in none of the enemy's.
    [[nodiscard]] bool IsWithinInfluence(Vec2 location);

    /// The map is known.
    OneTimeEvent<> OnSetup;

private:
    static constexpr int kNonAllocSize = 15;

    void OnStart() override;

    LayerMask aoeLayer;
    LayerMask territoryLayer;
    Ref<TeamProxy> team;
    Ref<MapData> mapData;
    std::array<Ref<Collider>, kNonAllocSize> results;
};

/// Shades the enemy's half while a card that is bound to one half is dragged.
class PlacementRestrictorVisualizer : public ZBBehaviour {
    using Filters = ComponentFilters<InputTag>;

public:
    static void Describe(Type<PlacementRestrictorVisualizer>& type);

    void VisualizeRestriction(const Ref<PlacableLocationSelector>& selector);
    void HideVisual();

private:
    Ref<TeamProxy> team;
    Ref<MapData> mapData;
};

}  // namespace tarnex
