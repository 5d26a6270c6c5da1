#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "battle/entities/entity_fwd.h"
#include "engine/physics/physics.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class PlacableLocationSelector;
class PlacementLocationRestrictor;
class Stat;

/// The way that an entity's feet point.
enum class Direction { Down, Up };
TARNEX_ENUM(Direction, Down, Up);

/// How the grid finds room for an entity. Every template that can be placed has one.
class GridSettings : public ZBBehaviour {
public:
    static void Describe(Type<GridSettings>& type);

    Direction GridDirection = Direction::Down;
    /// Layers that are searched for placement blockers, besides the grid's own.
    LayerMask InvalidMask;
    bool OverrideVolume = false;
    Vec2 Volume;
    bool OverrideOffset = false;
    Vec2 Offset;
    bool OverrideSpaceBetweenNodes = false;
    float SpaceBetweenNodes = 1;
};

/// An entity's own note of the room that its body takes: the size of its collider's box and that box's centre, from
/// the entity's origin. The content check holds it to the collider on the same object, and the grid keeps a ground
/// entity's whole body out of the towers and ships that it would stand beside.
class EntityGridSettings : public ZBBehaviour {
public:
    static void Describe(Type<EntityGridSettings>& type);

    Vec2 Volume;
    Vec2 Offset;

private:
    void OnValidate() override;
};

/// The places where the selected card's entity could stand. Each peer works them out for itself.
class GameGrid : public ZBBehaviour, public Singleton {
public:
    struct GridNode {
        bool Air = false;
        Vec2 Position;
    };

    static constexpr int NonAllocSize = 40;
    static constexpr int NonAllocSizeWorld = 40;
    /// How far the server, and a dragged card, snap to a node.
    static constexpr float PlacingNodeDistance = 2;
    static constexpr float DraggingNodeDistance = 6;
    static constexpr float SliceWidth = 1;
    static constexpr Vec2 DefaultGroundCheckVolume{0.1f, 1.5f};
    static constexpr Vec2 DefaultAirCheckVolume{0.9f, 1.5f};
    static constexpr Vec2 GroundCheckOffset{0, DefaultGroundCheckVolume.y * 0.5f + 0.1f};
    /// Hits of one column that are closer than this give one node.
    static constexpr float DistanceBuffer = 0.25f;

    static void Describe(Type<GameGrid>& type);

    /// Recomputes the nodes, now and after every change of the terrain. None keeps them as they are. `arriving`, a
    /// dropped object that its drone has brought, takes no room from itself.
    void Generate(const EntityPtr& entity, const Object* arriving = nullptr);
    [[nodiscard]] const std::vector<GridNode>& Nodes() const { return nodes; }

    /// Writes `closest` only when a node that suits `entity`, a template or an instance, is nearer than `buffer`.
    bool GetClosestPlaceableNode(const Ref<Object>& entity, Vec2 sourcePosition, Vec2& closest,
                                 const Ref<PlacementLocationRestrictor>& restrictor, float buffer,
                                 const std::function<bool(Vec2)>& suits = {}) const;
    /// The card that the nodes were last made for.
    [[nodiscard]] const EntityPtr& CurrentEntity() const { return currentEntity; }
    /// The tower or ship whose room takes the nearest spot within `buffer` that would otherwise suit `entity`, or none.
    [[nodiscard]] Ref<Object> GetCrowdingEntity(const Ref<Object>& entity, Vec2 sourcePosition,
                                                const Ref<PlacementLocationRestrictor>& restrictor, float buffer) const;
    [[nodiscard]] static bool CanPlace(const GridNode& node, bool placeableInAir,
                                       const Ref<PlacableLocationSelector>& selector,
                                       const Ref<PlacementLocationRestrictor>& restrictor);
    /// What the last generated check box covers at the entity's position: the front of `collisionArray`.
    [[nodiscard]] Physics::Colliders GetCollisions(const Ref<Object>& entity, Physics::Colliders collisionArray) const;

    Signal<> OnGridRegenerate;
    /// The placement rectangle, which the map sets.
    int GridYOffset = 0;
    int HalfMapWidth = 0;
    int HalfMapHeight = 0;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTerrainChange(Vec2 position, float size);

    void AddNodes(const Object& prefab);
    void AddLanternNodes(LayerMask invalidMask);
    void AddLanternRing(Vec2 centre, float radius, LayerMask invalidMask);
    void AddAirColumn(float x, float spacing, LayerMask invalidMask);
    void AddGroundColumn(float x, const GridSettings& settings, Vec2 footOffset);
    /// The placement blocker on one of `layers` that covers the area, or none.
    [[nodiscard]] Ref<Object> Blocker(Vec2 position, Vec2 volume, LayerMask layers);
    /// Keeps a node, or notes which entity's room takes it. `feet` is 1 for an entity that stands, -1 for one that
    /// hangs.
    void AddNodeUnlessBlocked(GridNode node, Vec2 checkedPosition, LayerMask invalidMask, float feet = 1);
    [[nodiscard]] bool PositionIsInBounds(Vec2 position) const;

    LayerMask placementBlockerMask;
    LayerMask worldMask;
    /// How far inside an area of influence its ring of lantern nodes lies.
    float lanternEdgeBuffer = 0;
    /// The least squared distance between two lantern nodes.
    float lanternNodeBuffer = 0;
    int degreesBetweenLanternSpots = 10;
    Ref<Stat> aoiRadiusStat;
    Ref<EntityId> lanternId;

    struct CrowdedNode {
        GridNode Node;
        Ref<Object> Entity;
    };

    std::vector<GridNode> nodes;
    std::vector<CrowdedNode> crowdedNodes;
    EntityPtr currentEntity;
    const Object* arrivingEntity = nullptr;
    Vec2 volumeToUse;
    Vec2 offsetToUse;
    struct Body {
        Vec2 Volume;
        Vec2 Offset;
    };
    /// The body's box of the ground entity that the nodes are for, around its origin; none for air entities.
    std::optional<Body> bodyToUse;
    std::array<Ref<Collider>, NonAllocSize> collisionResults;
    std::array<CastHit, NonAllocSizeWorld> collisionResultsWorld;
};

}  // namespace tarnex
