#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/entities/team_id.h"
#include "engine/physics/physics.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Stat;
class Team;

/// A step on a way across the map. Several next points make a branch; none ends the path. There must be no cycle.
class PathPoint : public ZBBehaviour {
public:
    static void Describe(Type<PathPoint>& type);

    [[nodiscard]] float Priority() const { return priority; }
    [[nodiscard]] const std::vector<Ref<PathPoint>>& Next() const { return next; }
    [[nodiscard]] Vec2 Position() const { return GetObject().Position().XY(); }

private:
    float priority = 0;
    std::vector<Ref<PathPoint>> next;
};

/// A place for the computer's ship, with the paths that lead away from it.
class AiShipPlacementLocation : public ZBBehaviour {
public:
    static void Describe(Type<AiShipPlacementLocation>& type);

    std::vector<Ref<PathPoint>> StartPoints;
};

/// An entity whose area of influence reaches a path.
struct PathOccupant {
    [[nodiscard]] int CompareTo(const PathOccupant& other) const {
        return (RatioFromShip > other.RatioFromShip) - (RatioFromShip < other.RatioFromShip);
    }

    /// Grows along the path, but is not a true length within a segment.
    float DistanceFromShip = 0;
    float RatioFromShip = 0;
    /// Of the point that begins the segment nearest to it.
    int LastPathIndex = 0;
    float AoiRadius = 0;
    Ref<Object> Occupant;
    TeamID Team = TeamID::None;
    bool Mine = false;
};

class PathInfo {
public:
    explicit PathInfo(std::vector<Ref<PathPoint>> points);

    [[nodiscard]] float Distance() const { return distance; }
    [[nodiscard]] const std::vector<Ref<PathPoint>>& Points() const { return points; }

    /// Nearest to the ship first.
    std::vector<PathOccupant> Occupants;
    /// The mean of its points'.
    float Priority = 0;

private:
    std::vector<Ref<PathPoint>> points;
    float distance = 0;
};

enum class PathAction { PlaceEntity, Lantern };
TARNEX_ENUM(PathAction, PlaceEntity, Lantern);

/// The paths from the computer's ship, and who stands along them as of the last change of the terrain.
class AiPathsUser : public ZBBehaviour {
public:
    static constexpr float NearBuffer = 13;
    static constexpr float FrontlineMaxDistance = 30;
    /// The share of an occupant's radius that must reach the path.
    static constexpr float AoiRadiusMultiplier = 0.9f;

    static void Describe(Type<AiPathsUser>& type);

    void SetStartingPoints(const std::vector<Ref<PathPoint>>& points);
    void UpdatePaths();
    [[nodiscard]] const std::vector<PathInfo>& Paths() const { return paths; }

private:
    struct HitTuple {
        Ref<Collider> Occupant;
        float DistanceToClosestPointSq = 0;
        Vec2 ClosestPoint;
        PathOccupant Found;
    };

    void OnStart() override;
    void BuildPaths(Ref<PathPoint> point, std::vector<Ref<PathPoint>> points);
    void UpdatePath(PathInfo& path);
    void ConsiderHit(const Ref<Collider>& collider, const PathInfo& path, int segment, float travelled);

    float occupantDetectionRadius = 0;
    Ref<Stat> aoiRadius;
    LayerMask occupantAoiMask;
    Ref<Team> team;

    std::vector<PathInfo> paths;
    std::vector<HitTuple> hitCache;
    std::array<CastHit, 20> nonAllocHits;
};

/// Lists the paths and their occupants, side by side, while debug drawing is on.
class AiPathsDebugUI : public ZBBehaviour {
public:
    static void Describe(Type<AiPathsDebugUI>& type);

private:
    void OnFrame() override;

    Ref<AiPathsUser> user;
};

}  // namespace tarnex
