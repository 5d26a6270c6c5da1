/*
 * Unrolls the branching path points into complete paths and records which entities have an area of
 * influence that reaches them. SetStartingPoints rebuilds the paths, while UpdatePaths keeps them
 * and only refills their occupants, as it does after a change of the terrain. For one path,
 * UpdatePath sweeps a circle along the segments and ConsiderHit gathers the nearest hit per
 * collider in hitCache, which then becomes the sorted occupant list. AiPathsDebugUI prints the
 * result on screen.
 */
#include "battle/match/map/ai_paths.h"

#include <cstdio>

#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/terrain_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "utilities/game_math.h"

namespace tarnex {
namespace {

constexpr float kDebugSeconds = 10;

std::string DebugLine(const PathOccupant& occupant) {
    std::string name = occupant.Occupant ? occupant.Occupant->Name() : "";
    constexpr std::string_view kClone = "(Clone)";
    // Cuts the suffix of instantiated objects, so the line shows the plain template name.
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    std::array<char, 64> figures{};
    std::snprintf(figures.data(), figures.size(), ": %.2fm, %.2f %%", occupant.DistanceFromShip,
                  occupant.RatioFromShip * 100);
    return name + figures.data();
}

}  // namespace

TARNEX_REGISTER(PathPoint);

void PathPoint::Describe(Type<PathPoint>& type) {
    type.Field<&PathPoint::priority>("priority").Field<&PathPoint::next>("next");
}

TARNEX_REGISTER(AiShipPlacementLocation);

void AiShipPlacementLocation::Describe(Type<AiShipPlacementLocation>& type) {
    type.Field<&AiShipPlacementLocation::StartPoints>("StartPoints");
}

PathInfo::PathInfo(std::vector<Ref<PathPoint>> pathPoints) : points(std::move(pathPoints)) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Clamping comes before the mean, so one large value cannot outweigh the rest: priorities
        // 0.5, 1 and 3 count as 0.5, 1 and 1 and give about 0.83.
        Priority += Clamp01(points[i]->Priority());
        if (i > 0) distance += tarnex::Distance(points[i - 1]->Position(), points[i]->Position());
    }
    Priority = DivideOrZero(Priority, static_cast<float>(points.size()));
}

TARNEX_REGISTER(AiPathsUser);

void AiPathsUser::Describe(Type<AiPathsUser>& type) {
    type.Field<&AiPathsUser::occupantDetectionRadius>("occupantDetectionRadius")
        .Field<&AiPathsUser::aoiRadius>("aoiRadius")
        .Field<&AiPathsUser::occupantAoiMask>("occupantAoiMask")
        .ComponentRef<&AiPathsUser::team>("team");
}

void AiPathsUser::OnStart() {
    // Where the terrain changed is ignored; the occupants of all paths are found afresh.
    Singletons().Get<TerrainManager>()->OnTerrainChanged += {this, [this](Vec2, float) { UpdatePaths(); }};
}

void AiPathsUser::SetStartingPoints(const std::vector<Ref<PathPoint>>& points) {
    paths.clear();
    for (const Ref<PathPoint>& start : points) BuildPaths(start, {});
    UpdatePaths();
}

// Walks depth first and takes the points so far by value, so sibling branches extend separate
// copies. An error drops only the branch it occurs on; paths already finished stay.
void AiPathsUser::BuildPaths(Ref<PathPoint> point, std::vector<Ref<PathPoint>> points) {
    if (!point && points.empty()) return LogError("Error building path! Starting point was null");
    if (!point) return LogError("Error building path! Point % had a null next value.", points.back()->ObjectName());
    // Looks only at the points of this one path. Two branches may therefore meet again at a shared
    // point, which then appears in both paths, but a real cycle would recurse without end.
    if (std::ranges::find(points, point) != points.end()) {
        return LogError("Error building path! Point % leads back to itself.", point->ObjectName());
    }
    points.push_back(point);
    const std::vector<Ref<PathPoint>>& next = point->Next();
    if (next.empty()) {
        paths.emplace_back(std::move(points));
        return;
    }
    for (std::size_t branch = 1; branch < next.size(); ++branch) BuildPaths(next[branch], points);
    // The first branch goes last because it takes over the vector that the others had to copy. If
    // A leads to B and C, the path through C is stored before the one through B.
    BuildPaths(next.front(), std::move(points));
}

void AiPathsUser::UpdatePaths() {
    for (PathInfo& path : paths) UpdatePath(path);
}

void AiPathsUser::UpdatePath(PathInfo& path) {
    path.Occupants.clear();
    // The cache is shared by the paths, so it has to be emptied before another one is examined.
    hitCache.clear();
    float travelled = 0;
    for (int segment = 0; segment + 1 < std::ssize(path.Points()); ++segment) {
        const Vec2 from = path.Points()[segment]->Position(), step = path.Points()[segment + 1]->Position() - from;
        const int count =
            Physics::CircleCast(from, occupantDetectionRadius, step, step.Length(), occupantAoiMask, nonAllocHits);
        for (const CastHit& hit : std::span(nonAllocHits).first(count)) {
            ConsiderHit(hit.collider, path, segment, travelled);
        }
        // Added after the segment's hits are handled, because ConsiderHit expects the length of
        // the earlier segments only. With segments of 4 and 6, hits on the second are measured
        // from 4.
        travelled += step.Length();
    }
    for (const HitTuple& hit : hitCache) {
        path.Occupants.push_back(hit.Found);
        DebugDraw::Line(hit.ClosestPoint, hit.Found.Occupant->Position().XY(),
                        hit.Found.Mine ? Color::White() : Color::Red(), kDebugSeconds);
    }
    std::ranges::sort(path.Occupants, {}, &PathOccupant::RatioFromShip);
}

void AiPathsUser::ConsiderHit(const Ref<Collider>& collider, const PathInfo& path, int segment, float travelled) {
    Object& root = collider->GetObject().Root();
    const Ref<StatLoader> stats = root.GetComponent<StatLoader>();
    const StatValuePtr radius = stats ? stats->Get(aoiRadius, true) : nullptr;
    // Things without the radius stat have no area of influence and cannot occupy a path.
    if (!radius) return;

    const Vec2 from = path.Points()[segment]->Position(), to = path.Points()[segment + 1]->Position();
    const Vec2 centre = collider->GetObject().Position().XY();
    Vec2 crossing;
    // The sweep only finds candidates. The shrunken circle must also meet this segment: with a
    // radius of 10, a tower counts by a circle of 9. The crossing point itself is not used.
    if (!GameMath::ClosestIntersection(centre, radius->Value() * AoiRadiusMultiplier, from, to, crossing)) return;

    float along = 0;
    const Vec2 closest = GameMath::GetClosestPointOnLineSegment(from, to, centre, along);
    const float distance = travelled + GameMath::NegativeSqrt(along);
    const TeamID side = root.GetComponent<Team>()->TeamIdentifier();
    const HitTuple hit{
        collider,
        (closest - centre).LengthSquared(),
        closest,
        {distance, distance / path.Distance(), segment, radius->Value(), &root, side, side == team->TeamIdentifier()}};
    // Neighbouring segments can hit the same collider, yet a path lists it once, by its closest
    // segment. On a tie the later segment wins, as when the shared corner is the closest point of
    // both.
    const auto known = std::ranges::find(hitCache, collider, &HitTuple::Occupant);
    if (known == hitCache.end()) {
        hitCache.push_back(hit);
    } else if (hit.DistanceToClosestPointSq <= known->DistanceToClosestPointSq) {
        *known = hit;
    }
}

TARNEX_REGISTER(AiPathsDebugUI);

void AiPathsDebugUI::Describe(Type<AiPathsDebugUI>& type) { type.ComponentRef<&AiPathsDebugUI::user>("user"); }

void AiPathsDebugUI::OnFrame() {
    // In fractions of the screen.
    constexpr Vec2 kFirstLine{0.12f, 0.85f};
    constexpr float kColumnWidth = 0.2f, kLineHeight = 0.03f;
    const Ref<Camera> camera = DebugDraw::Enabled() ? Camera::Main() : nullptr;
    if (!camera) return;
    for (std::size_t index = 0; index < user->Paths().size(); ++index) {
        const PathInfo& path = user->Paths()[index];
        // Columns start a fifth of the screen apart, so path 2 begins at 0.12 + 0.4 = 0.52 of the
        // width.
        Vec2 place = kFirstLine + Vec2(kColumnWidth * index, 0);
        // Captures the place by reference, so successive calls move down the column line by line.
        const auto write = [&](const std::string& line, Color color = Color::White()) {
            DebugDraw::Label(camera->ViewportToWorld(place).XY(), line, color);
            place.y -= kLineHeight;
        };
        write("Path " + std::to_string(index));
        write("From " + path.Points().front()->ObjectName() + " to " + path.Points().back()->ObjectName());
        write("---");
        for (const PathOccupant& occupant : path.Occupants) {
            write(DebugLine(occupant), occupant.Mine ? Color::Green() : Color::Red());
        }
    }
}

}  // namespace tarnex
