#pragma once

#include <string>

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class EntityManager;
class PlacementLocations;
class SkeletonData;
class Sprite;

/// A map's layout: where cards may go, where entities fall to their death, the camera and the sky.
class MapData : public ZBBehaviour, public Singleton {
public:
    static constexpr const char* KillZoneObjName = "KillZone";

    static void Describe(Type<MapData>& type);

    /// Both are half the visible width.
    [[nodiscard]] float NormalZoomLevel() const { return cameraNormalZoom; }
    [[nodiscard]] float ZoomedOutZoomLevel() const { return cameraEntranceZoom; }
    /// Where the camera stands above the middle of the field.
    [[nodiscard]] float CameraYOffset() const { return cameraYOffset; }
    /// Throws for anything but the two teams.
    [[nodiscard]] Ref<PlacementLocations> GetPlacementLocations(TeamID team) const;
    /// Adds a picture of the kill zone, for a map that has none of its own.
    void SpawnKillZone();

    /// Where team one's ship goes when nobody chooses; team two's is mirrored in x. May be none.
    Ref<Object> DefaultCastlePlacement;
    Ref<PlacementLocations> Team1;
    Ref<PlacementLocations> Team2;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnValidate() override;

    void AssertSizes() const;

    Ref<Sprite> killZoneSprite;
    float killZoneY = 0;
    Vec2 killZoneScale{1, 1};
    Ref<Sprite> staticBackground;
    Ref<SkeletonData> spineBackground;
    std::string backgroundAnimation;
    Ref<SkeletonData> spineForeground;
    std::string foregroundAnimation;
    float cameraYOffset = 0;
    float cameraEntranceZoom = 0;
    float cameraNormalZoom = 0;
    int gridYOffset = 0;
    int gridSizeX = 0;
    int gridSizeY = 0;
    Ref<EntityManager> entities;
};

/// Brackets a rebuild of a map's ground by an authoring tool, and keeps the teams' areas where they were.
class MapBuilder : public ZBBehaviour {
public:
    static void Describe(Type<MapBuilder>& type);

    void StartRebuild();
    void EndRebuild();

    /// A subscription serves one rebuild.
    Signal<> OnEndRebuild;
    Ref<tarnex::Sprite> Sprite;
    float Detail = 0.9f;
    int CellSize = 64;
    bool Mirrored = false;
    Ref<Object> PlaceableMeshPrefab;

private:
    Vec2 team1LocalPosition;
    Vec2 team2LocalPosition;
};

}  // namespace tarnex
