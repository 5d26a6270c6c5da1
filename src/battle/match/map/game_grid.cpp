/*
 * Finds the spots where an entity can be placed and answers which one is nearest to a point.
 * Generate reads the template's settings, fills nodes with the free spots and crowdedNodes with
 * those that another entity takes up, then fires OnGridRegenerate. Lanterns get rings around
 * existing entities, while other cards get columns across the map. The volume, offset and body
 * chosen in AddNodes are shared state for the checks that follow, so the queries answer for the
 * entity of the latest Generate. A change of the terrain repeats it for that entity.
 */
#include "battle/match/map/game_grid.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/towers/building/building_offset.h"
#include "engine/physics/collider.h"
#include "utilities/draw_utils.h"

namespace tarnex {
namespace {

constexpr std::size_t kInitialNodes = 200;
// Ground casts start this far above or below zero and run twice as far, so they cross the map from
// one side to the other.
constexpr float kCastHeight = 100;
constexpr float kCastRadius = 0.1f;
constexpr float kDebugSeconds = 10;
/// How far a size noted by hand may lie from the collider's, in world units.
constexpr float kNoteTolerance = 0.01f;

}  // namespace

TARNEX_REGISTER(GridSettings);

void GridSettings::Describe(Type<GridSettings>& type) {
    type.Field<&GridSettings::GridDirection>("GridDirection")
        .Field<&GridSettings::InvalidMask>("InvalidMask")
        .Field<&GridSettings::OverrideVolume>("OverrideVolume")
        .Field<&GridSettings::Volume>("Volume")
        .Field<&GridSettings::OverrideOffset>("OverrideOffset")
        .Field<&GridSettings::Offset>("Offset")
        .Field<&GridSettings::OverrideSpaceBetweenNodes>("OverrideSpaceBetweenNodes")
        .Field<&GridSettings::SpaceBetweenNodes>("SpaceBetweenNodes");
}

TARNEX_REGISTER(EntityGridSettings);

void EntityGridSettings::Describe(Type<EntityGridSettings>& type) {
    type.Field<&EntityGridSettings::Volume>("Volume").Field<&EntityGridSettings::Offset>("Offset");
}

// Compares the room noted by hand with the real collider. The offset is taken relative to the
// object, so where it stands does not matter. A noted width of 2.00 against a real 2.02 fails,
// being 0.02 off.
void EntityGridSettings::OnValidate() {
    ZBBehaviour::OnValidate();
    const Ref<Collider> body = GetComponent<Collider>();
    Check(body, "there is no collider beside it whose room it could note");
    const Bounds box = body->WorldBounds();
    const Vec2 volume = box.Size().XY();
    const Vec2 offset = box.center.XY() - GetObject().Position().XY();
    Check(Distance(volume, Volume) <= kNoteTolerance && Distance(offset, Offset) <= kNoteTolerance,
          "the collider takes a Volume of " + ::tarnex::ToString(volume) + " at an Offset of " +
              ::tarnex::ToString(offset));
}

TARNEX_REGISTER(GameGrid);

void GameGrid::Describe(Type<GameGrid>& type) {
    type.Field<&GameGrid::placementBlockerMask>("placementBlockerMask")
        .Field<&GameGrid::worldMask>("worldMask")
        .Field<&GameGrid::lanternEdgeBuffer>("lanternEdgeBuffer")
        .Field<&GameGrid::lanternNodeBuffer>("lanternNodeBuffer")
        .Field<&GameGrid::degreesBetweenLanternSpots>("degreesBetweenLanternSpots")
        .Field<&GameGrid::aoiRadiusStat>("aoiRadiusStat")
        .Field<&GameGrid::lanternId>("lanternId");
}

void GameGrid::OnCreate() {
    ZBBehaviour::OnCreate();
    // Room is set aside up front so that the frequent rebuilding seldom has to allocate.
    nodes.reserve(kInitialNodes);
    crowdedNodes.reserve(kInitialNodes);
    Singletons().Register(this);
}

void GameGrid::OnEnable() {
    Singletons().Depend<TerrainManager>(this, [this](Ref<TerrainManager> terrain) {
        // Removes an earlier subscription first, so that enabling again cannot make one change
        // build the grid twice.
        OnDisable();
        // The manager may turn up after this component was disabled, hence the second look.
        if (Enabled()) terrain->OnTerrainChanged += {this, &GameGrid::OnTerrainChange};
    });
}

void GameGrid::OnDisable() {
    if (const Ref<TerrainManager> terrain = Singletons().TryGet<TerrainManager>()) {
        terrain->OnTerrainChanged -= {this, &GameGrid::OnTerrainChange};
    }
}

void GameGrid::OnDestroy() { Singletons().Withdraw(this); }

void GameGrid::OnTerrainChange(Vec2, float) { Generate(currentEntity); }

void GameGrid::Generate(const EntityPtr& entity, const Object* arriving) {
    // Without an entity the previous grid and currentEntity stay as they are.
    if (!entity) return;
    currentEntity = entity;
    if (!entity->Prefab()) return LogError("% has no template and cannot be used.", entity->ID());
    nodes.clear();
    crowdedNodes.clear();
    // The arriving object must not block its own spot. The pointer is set for this one run and
    // cleared right after, so no later check compares against an object that may be gone.
    arrivingEntity = arriving;
    AddNodes(*entity->Prefab());
    arrivingEntity = nullptr;
    // Fires even if AddNodes gave up with an error; listeners then find both lists empty.
    OnGridRegenerate.Fire();
}

void GameGrid::AddNodes(const Object& prefab) {
    const Ref<GridSettings> settings = prefab.GetComponent<GridSettings>();
    if (!settings) return LogError("% has no GridSettings.", prefab.Name());
    const bool air = static_cast<bool>(prefab.GetComponent<TagPlaceableInAir>());
    const Vec2 defaultVolume = air ? DefaultAirCheckVolume : DefaultGroundCheckVolume;
    volumeToUse = settings->OverrideVolume ? settings->Volume : defaultVolume;
    offsetToUse = settings->OverrideOffset ? settings->Offset : Vec2();
    // Must be cleared on each run, or an air card or a lantern would be checked with the body of
    // the ground tower before it.
    bodyToUse.reset();
    if (lanternId && ZBScriptableObject::AreEqual(currentEntity->UnityID(), lanternId)) {
        // Lanterns skip the spacing and BuildingOffset checks below, since their spots depend on
        // other entities rather than on columns.
        return AddLanternNodes(settings->InvalidMask);
    }

    const float spacing = settings->OverrideSpaceBetweenNodes ? settings->SpaceBetweenNodes : SliceWidth;
    // Zero or less would keep the loop below from ending. Written as a negation, the test also
    // refuses NaN, which a plain comparison with <= would let through.
    if (!(spacing > 0)) return LogError("The space between nodes of % must be positive.", prefab.Name());
    const Ref<BuildingOffset> offset = prefab.GetComponent<BuildingOffset>();
    if (!air && !offset) return LogError("% stands on the ground, but has no BuildingOffset.", prefab.Name());
    if (const Ref<EntityGridSettings> body = prefab.GetComponent<EntityGridSettings>(); body && !air) {
        bodyToUse = Body{body->Volume, body->Offset};
    }
    // Starts at the left edge and includes the right one if the steps land on it: a half width of
    // 10 and a spacing of 4 give -10, -6, -2, 2, 6 and 10.
    for (float x = -HalfMapWidth; x <= HalfMapWidth; x += spacing) {
        if (air) {
            AddAirColumn(x, spacing, settings->InvalidMask);
        } else {
            AddGroundColumn(x, *settings, offset->ColliderRadiusVector());
        }
    }
}

void GameGrid::AddLanternNodes(LayerMask invalidMask) {
    // An angle of zero or less would never bring the ring's loop to 360.
    if (degreesBetweenLanternSpots <= 0) return LogError("The angle between lantern spots must be positive.");
    for (const Ref<EntityComponents>& entity : Singletons().Get<EntityManager>()->AllEntities) {
        if (!entity) {
            LogWarning("activeEntity was null.");
        } else if (!entity->StatLoader) {
            LogWarning("activeEntity.StatLoader was null for %", entity->ObjectName());
        } else if (const StatValuePtr radius = entity->StatLoader->Get(aoiRadiusStat)) {
            // The ring runs inside the edge of the entity's area by the buffer: a radius of 10 and
            // a buffer of 1 put the spots 9 from the centre.
            AddLanternRing(entity->GetObject().Position().XY(), radius->Value() - lanternEdgeBuffer, invalidMask);
        } else {
            LogWarning("radiusStat was null for %", entity->ObjectName());
        }
    }
}

void GameGrid::AddLanternRing(Vec2 centre, float radius, LayerMask invalidMask) {
    // A step of 45 tries eight spots. 360 itself is left out because it would repeat 0.
    for (int angle = 0; angle < 360; angle += degreesBetweenLanternSpots) {
        const Vec2 spot = centre + Vec2::FromAngle(angle) * radius;
        const auto crowds = [&](const GridNode& node) {
            // The buffer is compared with a squared distance, so a value of 4 keeps spots 2 units
            // apart.
            return (node.Position - spot).LengthSquared() < lanternNodeBuffer;
        };
        // Nodes from earlier rings count too, which thins out the spots where areas overlap. Only
        // free nodes are compared, so a blocked spot does not push away its neighbours.
        if (PositionIsInBounds(spot) && std::ranges::none_of(nodes, crowds)) {
            AddNodeUnlessBlocked({true, spot}, spot, invalidMask);
        }
    }
}

void GameGrid::AddAirColumn(float x, float spacing, LayerMask invalidMask) {
    // The rows are centred on GridYOffset, not on zero, to match PositionIsInBounds.
    for (float y = GridYOffset - HalfMapHeight; y <= GridYOffset + HalfMapHeight; y += spacing) {
        AddNodeUnlessBlocked({true, Vec2(x, y) + offsetToUse}, {x, y}, invalidMask);
    }
}

void GameGrid::AddGroundColumn(float x, const GridSettings& settings, Vec2 footOffset) {
    // Down casts from the top with sign 1; otherwise the cast comes from below, and the sign
    // mirrors the vertical offsets with it.
    const float sign = settings.GridDirection == Direction::Down ? 1 : -1;
    const int count = Physics::CircleCast({x, kCastHeight * sign}, kCastRadius, {0, -sign}, 2 * kCastHeight, worldMask,
                                          collisionResultsWorld);
    // Infinitely far from any height, so the first hit cannot be taken for a repeat.
    float lastY = kInfinity;
    for (const CastHit& hit : std::span(collisionResultsWorld).first(count)) {
        // One cast can pass several surfaces, and each may give a node. A hit very close to the
        // last kept height counts as the same surface.
        if (std::abs(lastY - hit.point.y) < DistanceBuffer || !PositionIsInBounds(hit.point)) continue;
        const std::size_t kept = nodes.size();
        // Lifts the node off the surface by the foot offset. A hit at height 3 with an offset of
        // 1.5 puts the node at 4.5, or at 1.5 when the cast comes from below.
        AddNodeUnlessBlocked({false, hit.point + footOffset * sign + offsetToUse}, hit.point + GroundCheckOffset * sign,
                             settings.InvalidMask, sign);
        // The list grows only if the spot was free. A blocked hit leaves lastY alone, so another
        // hit close to it still gets its chance.
        if (nodes.size() > kept) lastY = hit.point.y;
    }
}

void GameGrid::AddNodeUnlessBlocked(GridNode node, Vec2 checkedPosition, LayerMask invalidMask, float feet) {
    // The check at the feet adds placementBlockerMask to the layers; the body check below uses the
    // template's own mask alone.
    Ref<Object> blocker = Blocker(checkedPosition, volumeToUse, {invalidMask.bits | placementBlockerMask.bits});
    // The check box at the feet says whether the ground is clear. A ship is widest well above the ground, so a tower
    // beside it needs its whole body clear of other entities too; terrain is still judged at the feet alone.
    if (!blocker && bodyToUse) {
        // Only the vertical offset follows the sign, as a tower on a ceiling is flipped upside
        // down but not sideways.
        const Vec2 centre = node.Position + Vec2(bodyToUse->Offset.x, bodyToUse->Offset.y * feet);
        blocker = Blocker(centre, bodyToUse->Volume, invalidMask);
    }
    if (!blocker) return nodes.push_back(node);
    // Terrain over the spot only hides it; a tower's or a ship's room is worth naming to the player.
    if (const Ref<EntityReference> entity = blocker->GetComponent<EntityReference>(Reach::Parents)) {
        crowdedNodes.push_back({node, &entity->GetObject()});
    }
}

Ref<Object> GameGrid::Blocker(Vec2 position, Vec2 volume, LayerMask layers) {
    DrawUtils::DrawBox(position, volume, kDebugSeconds);
    const int count = Physics::OverlapBox(position, volume, 0, layers, collisionResults);
    for (const Ref<Collider>& collider : std::span(collisionResults).first(count)) {
        // Being on a checked layer is not enough: the collider must also carry
        // TagPlacementBlocker. The first match settles it.
        if (&collider->GetObject() != arrivingEntity && collider->GetComponent<TagPlacementBlocker>()) {
            return &collider->GetObject();
        }
    }
    return nullptr;
}

bool GameGrid::PositionIsInBounds(Vec2 position) const {
    return std::abs(position.x) <= HalfMapWidth && position.y >= GridYOffset - HalfMapHeight &&
           position.y <= GridYOffset + HalfMapHeight;
}

bool GameGrid::GetClosestPlaceableNode(const Ref<Object>& entity, Vec2 sourcePosition, Vec2& closest,
                                       const Ref<PlacementLocationRestrictor>& restrictor, float buffer,
                                       const std::function<bool(Vec2)>& suits) const {
    const bool air = static_cast<bool>(entity->GetComponent<TagPlaceableInAir>());
    const Ref<PlacableLocationSelector> selector = entity->GetComponent<PlacableLocationSelector>();
    // Distances stay squared to spare the roots. A buffer of 3 starts at 9, and a node 2 away
    // lowers it to 4. A node exactly at the buffer is too far, and on a tie the earlier one stays.
    float best = buffer * buffer;
    for (const GridNode& node : nodes) {
        const float distance = (node.Position - sourcePosition).LengthSquared();
        // The caller's own test comes last, so it runs only for nodes that are nearer and allowed;
        // an empty one accepts anything.
        if (distance < best && CanPlace(node, air, selector, restrictor) && (!suits || suits(node.Position))) {
            closest = node.Position;
            best = distance;
        }
    }
    // The bound has shrunk only if a node was found. Otherwise closest still holds what the caller
    // put there.
    return best < buffer * buffer;
}

// Makes the same search as GetClosestPlaceableNode, but over the refused spots, and returns who
// takes up the nearest one, or none within the buffer.
Ref<Object> GameGrid::GetCrowdingEntity(const Ref<Object>& entity, Vec2 sourcePosition,
                                        const Ref<PlacementLocationRestrictor>& restrictor, float buffer) const {
    const bool air = static_cast<bool>(entity->GetComponent<TagPlaceableInAir>());
    const Ref<PlacableLocationSelector> selector = entity->GetComponent<PlacableLocationSelector>();
    float best = buffer * buffer;
    Ref<Object> crowding;
    for (const CrowdedNode& crowded : crowdedNodes) {
        const float distance = (crowded.Node.Position - sourcePosition).LengthSquared();
        // An entity may have gone since the grid was built, so its reference is checked before it
        // is named.
        if (distance < best && crowded.Entity && CanPlace(crowded.Node, air, selector, restrictor)) {
            crowding = crowded.Entity;
            best = distance;
        }
    }
    return crowding;
}

bool GameGrid::CanPlace(const GridNode& node, bool placeableInAir, const Ref<PlacableLocationSelector>& selector,
                        const Ref<PlacementLocationRestrictor>& restrictor) {
    // An air card never takes a ground node, nor the reverse. The restrictor is used only when the
    // entity has a selector, so it may be empty otherwise.
    return node.Air == placeableInAir && (!selector || restrictor->CanPlace(*selector, node.Position));
}

Physics::Colliders GameGrid::GetCollisions(const Ref<Object>& entity, Physics::Colliders collisionArray) const {
    const LayerMask layers = entity->GetComponent<GridSettings>()->InvalidMask;
    // Uses the volume left by the last Generate, so that should have run for the same entity. The
    // result is a view of the front of the caller's array and lives no longer than it. Unlike
    // Blocker, this does not ask for TagPlacementBlocker.
    return collisionArray.first(Physics::OverlapBox(entity->Position().XY(), volumeToUse, 0, layers, collisionArray));
}

}  // namespace tarnex
