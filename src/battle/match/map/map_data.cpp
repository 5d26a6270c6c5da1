/*
 * Passes a map's layout to the grid, the terrain and the camera when the map starts, and on the
 * server kills living entities that sink below the kill line. The kill line is computed from the
 * map's own position each frame, so it needs no collider or picture. MapBuilder works on the
 * MapData of the same object: StartRebuild stores where the teams' areas are and EndRebuild puts
 * them back before it tells its subscribers.
 */
#include "battle/match/map/map_data.h"

#include "battle/entities/entity_manager.h"
#include "battle/entities/health.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/match/app.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/presentation/camera_manager.h"
#include "engine/animation/skeleton_data.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(MapData);

void MapData::Describe(Type<MapData>& type) {
    type.Field<&MapData::DefaultCastlePlacement>("DefaultCastlePlacement")
        .Field<&MapData::killZoneSprite>("killZoneSprite")
        .Field<&MapData::killZoneY>("killZoneY")
        .Field<&MapData::killZoneScale>("killZoneScale")
        .Field<&MapData::staticBackground>("staticBackground")
        .Field<&MapData::spineBackground>("spineBackground")
        .Field<&MapData::backgroundAnimation>("backgroundAnimation")
        .Field<&MapData::spineForeground>("spineForeground")
        .Field<&MapData::foregroundAnimation>("foregroundAnimation")
        .Field<&MapData::cameraYOffset>("cameraYOffset")
        .Field<&MapData::cameraEntranceZoom>("cameraEntranceZoom")
        .Field<&MapData::cameraNormalZoom>("cameraNormalZoom")
        .Field<&MapData::gridYOffset>("gridYOffset")
        .Field<&MapData::gridSizeX>("gridSizeX")
        .Field<&MapData::gridSizeY>("gridSizeY")
        .SingletonRef<&MapData::entities>("entities")
        .Field<&MapData::Team1>("Team1")
        .Field<&MapData::Team2>("Team2")
        .Method<&MapData::SpawnKillZone>("SpawnKillZone");
}

void MapData::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    AssertSizes();
}

void MapData::OnValidate() {
    ZBBehaviour::OnValidate();
    AssertSizes();
}

void MapData::AssertSizes() const {
    Assert(gridSizeX > 0 && gridSizeY > 0, "Grid size cannot be negative or 0");
    Assert(cameraEntranceZoom > 0 && cameraNormalZoom > 0, "Camera zoom cannot be negative or 0");
}

void MapData::OnStart() {
    const Ref<GameGrid> grid = Singletons().Get<GameGrid>();
    grid->GridYOffset = gridYOffset;
    // Integer division drops the remainder, so a grid 25 wide gives a half width of 12.
    grid->HalfMapWidth = gridSizeX / 2;
    grid->HalfMapHeight = gridSizeY / 2;
    // Raised only after the bounds are set, because the grid recomputes its nodes on a terrain
    // change and would otherwise use the old rectangle.
    Singletons().Get<TerrainManager>()->RaiseOnTerrainChanged({}, 0);
    // The camera is optional here, unlike the grid and the terrain. Only its height changes; x and
    // z stay.
    if (const auto rig = Singletons().TryGet<CameraManager>()) {
        rig->GetObject().SetPosition(rig->GetObject().Position().WithY(cameraYOffset));
        rig->SetArt(staticBackground, spineBackground, backgroundAnimation, spineForeground, foregroundAnimation);
    }
}

void MapData::OnFrame() {
    if (!App::IsServer() || !entities) return;
    // Relative to the map: with the map at y 2 and killZoneY at -10 the line is -8, and an entity
    // at exactly -8 lives on.
    const float killLine = GetObject().Position().y + killZoneY;
    // By index, because a death may add entities.
    for (std::size_t i = 0; i < entities->AllEntities.size(); ++i) {
        // Copied rather than bound by reference, since an entity added during Kill may move the
        // list's storage.
        const Ref<EntityComponents> entity = entities->AllEntities[i];
        if (!entity || entity->GetObject().Position().y >= killLine) continue;
        // Entities without health are passed over, and one that is already dead is neither logged
        // nor killed again while it lies below the line.
        if (!entity->Health || !entity->Health->Alive()) continue;
        LogInfo("Entity entered kill zone: %", entity->ObjectName());
        entity->Health->Kill();
    }
}

void MapData::OnDestroy() { Singletons().Withdraw(this); }

Ref<PlacementLocations> MapData::GetPlacementLocations(TeamID team) const {
    // Without this check the line below would hand out team two's area for any unexpected value.
    Check(team == TeamID::TeamOne || team == TeamID::TeamTwo, "Argument out of range: team");
    return team == TeamID::TeamOne ? Team1 : Team2;
}

void MapData::SpawnKillZone() {
    if (!killZoneSprite) return;
    // As a child of the map, the zone sits at the height that OnFrame tests, provided the map is
    // neither scaled nor rotated. The server gets the object without a sprite.
    const Ref<Object> zone = Object::Create(KillZoneObjName, &GetObject());
    zone->SetLocalPosition({0, killZoneY, 0});
    zone->SetLocalScale(killZoneScale);
    if (!App::IsServer()) zone->AddComponent<SpriteRenderer>()->SetSprite(killZoneSprite);
}

TARNEX_REGISTER(MapBuilder);

void MapBuilder::Describe(Type<MapBuilder>& type) {
    type.Field<&MapBuilder::Sprite>("Sprite")
        .Field<&MapBuilder::Detail>("Detail")
        .Field<&MapBuilder::CellSize>("CellSize")
        .Field<&MapBuilder::Mirrored>("Mirrored")
        .Field<&MapBuilder::PlaceableMeshPrefab>("PlaceableMeshPrefab");
}

void MapBuilder::StartRebuild() {
    const Ref<MapData> map = GetComponent<MapData>();
    if (!map) return;
    if (map->Team1) team1LocalPosition = map->Team1->GetObject().LocalPosition().XY();
    if (map->Team2) team2LocalPosition = map->Team2->GetObject().LocalPosition().XY();
}

void MapBuilder::EndRebuild() {
    const Ref<MapData> map = GetComponent<MapData>();
    if (map->Team1) map->Team1->GetObject().SetLocalPosition(team1LocalPosition);
    if (map->Team2) map->Team2->GetObject().SetLocalPosition(team2LocalPosition);
    // The subscriptions are moved out before they fire, so one added by a handler during the call
    // is kept for the next rebuild.
    std::exchange(OnEndRebuild, {}).Fire();
}

}  // namespace tarnex
