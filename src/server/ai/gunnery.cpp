/*
 * Finds where a tower should point. A `ShotSearch` ranks its targets by worth, plans several aims
 * at each, and flies one per `TryNext`, keeping the aim whose flight achieves the most. The
 * flights report through `OnSample` into `touched`, `end` and `grazes`, which are shared, so each
 * trial resets what it reads before it flies. Once the search is over, `Best` gives the aim,
 * `Fumble` adds a human error, and `SparesTheLanterns` flies the result again. Defensive towers
 * skip all this and turn towards a threat through `AimDefence`.
 */
#include "server/ai/gunnery.h"

#include "base/random.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/map/ai_settings.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/point_defense.h"
#include "battle/towers/abilities/portal.h"
#include "battle/towers/abilities/shield_ability.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/missiles/flight_behaviours.h"
#include "engine/physics/physics.h"
#include "utilities/game_math.h"

namespace tarnex {

namespace {

// Counted in fixed time steps, which is why `FollowPieces` multiplies it by the step to get
// seconds.
constexpr int kLongestFlight = 250;
// Corrected tries count too. With one try per frame, a search ends within about this many frames.
constexpr std::size_t kMostAttempts = 36;
/// Per target, the flattest first.
constexpr int kArcsPerTarget = 4;
constexpr float kSteepest = 80;
/// The share of a target's worth that is left to a near miss, which digs away its ground, and to hitting a barrier.
constexpr float kNearMissShare = 0.2f;
constexpr float kBarrierShare = 0.3f;
/// A gate's exit belongs this far in front of the target.
constexpr float kExitLead = 11;
/// A barrier with less of its health than this is replaced.
constexpr float kWornBarrier = 0.4f;
/// Falling shots come from about this far above the line to their gun.
constexpr float kIncomingDegrees = 22;
/// The largest errors at an accuracy of 0.
constexpr float kDegreesOfError = 12;
constexpr float kShareOfPowerError = 0.14f;
/// A lantern's radius, and a little room.
constexpr float kLanternBerth = 2;
/// How many rounds, spread evenly from edge to edge, stand for a scattering gun's when a lantern is to be spared.
constexpr int kRaysAcrossASpread = 5;

Vec2 PositionOf(const Object& object) { return object.Position().XY(); }

// The angle is measured up from the horizontal on either side: a `forward` of -1 and 30 degrees
// points up and to the left.
Vec2 Elevated(float forward, float degrees) { return MultX(Vec2::FromAngle(degrees), forward); }

// The direction is mirrored to the right first, so that a target up and to the left also gives an
// angle between 0 and 90.
float ElevationOf(Vec2 way) { return way.WithX(std::abs(way.x)).Angle(); }

bool HasExit(const Object& tower) {
    const Ref<Portal> gate = tower.GetComponent<Portal>();
    return gate && gate->ExitPortal();
}

bool NeedsActivation(const Object& tower, Vec2 direction) {
    if (const Ref<PointDefense> watch = tower.GetComponent<PointDefense>()) return !watch->Running();
    if (const Ref<ShieldAbility> shield = tower.GetComponent<ShieldAbility>()) {
        // A lost or worn barrier is replaced whatever its direction. A sound one still goes on to
        // the check below, since it may face the wrong way.
        const Ref<Object>& barrier = shield->LastSpawnedShield();
        if (!barrier || barrier->GetComponent<Health>()->HealthPercentage() < kWornBarrier) return true;
    }
    return tower.GetComponent<AbilityManager>()->ActivationCount() == 0 ||
           std::abs(SignedAngle(tower.GetComponent<Aimer>()->Direction(), direction)) > kIncomingDegrees;
}

}  // namespace

ShotSearch::ShotSearch(const Ref<Object>& tower, const Battlefield& field, float skill,
                       std::span<const Ref<Object>> spared)
    : tower(tower),
      settings(tower->GetComponent<SimpleAiShooting>()),
      aimer(tower->GetComponent<Aimer>()),
      arc(tower->GetComponent<ArcDrawer>()),
      team(field.team) {
    // A shot that splits does so once it falls this steeply, down for each unit across: 0 at the top of its arc.
    const Ref<Object> copy = arc ? arc->Missile() : nullptr;
    if (const Ref<DestroyOnYVelocityLess> split = copy ? copy->GetComponent<DestroyOnYVelocityLess>() : nullptr) {
        // A normalized fall of -0.6 gives a slope of 0.6 / 0.8 = 0.75. The clamp keeps the root
        // from reaching 0 for a shot that splits when falling straight down.
        const float least = std::clamp(split->NormalizedYVelocity(), -0.99f, 0.99f);
        splitSlope = -least / std::sqrt(1 - least * least);
    }
    // Another shot would only close the exit that it has.
    if (HasExit(*tower)) return;
    // The attempts refer to targets by index, so the list has to be complete and sorted before any
    // are planned.
    ChooseTargets(field, skill, spared);
    for (const Piece& piece : field.enemy) {
        if (piece.IsLantern() && std::ranges::find(spared, piece.object) != spared.end())
            sparedLanterns.push_back(piece);
    }

    const bool isGate = static_cast<bool>(tower->GetComponent<Portal>());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // This moves the target itself, not just the mark, so `Try` also measures a gate's
        // distance from this point. With a forward of 1, a target at (50, 10) becomes (39, 7).
        if (isGate) targets[i].piece.position -= Vec2(field.Forward() * kExitLead, 3);
        PlanAttempts(i, targets[i].piece.position, true);
        if (i > 0 || isGate) continue;
        // The most worthy target is also tried through the exits of its own side's gates. Such a
        // shot should end near the target rather than at its mark, so a correction towards the
        // mark would mean nothing.
        for (const Piece& piece : field.own) {
            if (HasExit(*piece.object)) PlanAttempts(i, piece.position, false);
        }
    }
}

float ShotSearch::StatOr0(const Ref<Stat>& stat) const {
    return stat ? tower->GetComponent<StatLoader>()->GetValue(stat) : 0;
}

// An enemy gun at half health and 40 units away is worth 0.75 + 0.25 + 0.2 = 1.2, and a ship at
// half health 0.95 + 0.3 = 1.25. Own lanterns get 0, which `ChooseTargets` drops.
float ShotSearch::WorthOf(const Piece& piece) const {
    const float wounded = piece.Wounds() / piece.maxHealth;
    if (settings->targetFriendlies) return piece.IsLantern() ? 0 : 0.5f + wounded;
    if (piece.object->GetComponent<EntityTags>()->Has(settings->lanternTag)) return 0.4f;
    if (piece.IsShip()) return 0.95f + 0.6f * wounded;
    const float nearness = 1 - Clamp01(Distance(piece.position, PositionOf(*tower)) / 80);
    return (piece.IsGun() ? 0.75f : 0.55f) + 0.5f * wounded + 0.4f * nearness;
}

void ShotSearch::ChooseTargets(const Battlefield& field, float skill, std::span<const Ref<Object>> spared) {
    for (const Piece& piece : settings->targetFriendlies ? field.own : field.enemy) {
        if (piece.object == tower || (piece.IsShip() && settings->doNotTargetShip)) continue;
        if (!settings->targetFriendlies && std::ranges::find(spared, piece.object) != spared.end()) continue;
        if (piece.Wounds() < 1 && !settings->targetThingsAtFullHealth) continue;
        if (const float worth = WorthOf(piece); worth > 0) targets.push_back({piece, worth * Misjudgement(skill)});
    }
    // `TryNext` stops at the first target that cannot beat the best shot, which is right only
    // while worth falls along the list.
    std::ranges::stable_sort(targets, std::greater(), &Target::worth);
}

void ShotSearch::PlanAttempts(std::size_t target, Vec2 mark, bool mayCorrect) {
    const Vec2 way = mark - PositionOf(*tower);
    // Too close to give a usable direction.
    if (way.LengthSquared() < 1) return;
    if (!settings->doParabolaChecks) {
        // The centre, then the top, which may still look over an edge.
        for (const float lift : {0.0f, 1.6f}) {
            attempts.push_back({target, mark, {AddY(way, lift).Normalized(), aimer->Velocity()}});
        }
        return;
    }
    int arcs = 0;
    // Starts just above the straight line to the mark. Angles without a solution are skipped in
    // steps of 2 degrees; after each arc found the step widens to one, two, then three times the
    // resolution, so that the few arcs differ in shape.
    for (float degrees = ElevationOf(way) + 2; degrees <= kSteepest && arcs < kArcsPerTarget;) {
        const std::optional<Aim> aim = Lob(Elevated(Sign(way.x), degrees), mark);
        if (aim) attempts.push_back({target, mark, *aim, mayCorrect});
        arcs += aim.has_value();
        degrees += aim ? SimpleAiShooting::AngleResolution * static_cast<float>(arcs) : 2;
    }
}

std::optional<Aim> ShotSearch::Lob(Vec2 direction, Vec2 mark) const {
    // Measured from the muzzle, whose position depends on the direction, and not from the tower's
    // centre.
    const Vec2 way = mark - aimer->GetStartingPosition(direction);
    const float gravity = StatOr0(settings->projGravityStat);
    const bool splits = static_cast<bool>(settings->splitVelocityStat);
    // How far above the mark a shot passes, or for a shot that splits, how far past the mark it splits, since its
    // pieces drop straight down from there. Both rise with the power.
    const auto clearance = [&](float power) {
        // With a gravity of 10 and a velocity of (10, 10), the shot rises for 1 second. At a mark
        // 15 across it has fallen for 0.5 seconds and is 5 * (1 - 0.25) = 3.75 up. A split slope
        // of 0.75 would put the split 10 * (10 + 7.5) / 10 = 17.5 across.
        const Vec2 velocity = direction * power;
        const float riseTime = velocity.y / gravity;
        const float speedX = std::abs(velocity.x);
        if (splits) return speedX * (velocity.y + splitSlope * speedX) / gravity - std::abs(way.x);
        const float fallTime = std::abs(way.x) / speedX - riseTime;
        return gravity / 2 * (riseTime * riseTime - fallTime * fallTime) - way.y;
    };

    // At least 1, since the clearance divides by the horizontal speed.
    float low = std::max(aimer->ConstrainPower(0), 1.0f);
    float high = aimer->Velocity();
    // No solution if even the weakest shot goes over the mark or the strongest falls short.
    // Otherwise the answer lies between the two, as the halving below needs.
    if ((splits && direction.y < 0.3f) || clearance(low) > 0 || clearance(high) < 0) return std::nullopt;
    while (high - low > 0.02f) (clearance((low + high) / 2) > 0 ? high : low) = (low + high) / 2;
    return Aim{direction, high};
}

bool ShotSearch::TryNext() {
    if (nextAttempt >= std::min(attempts.size(), kMostAttempts)) return false;
    const Attempt attempt = attempts[nextAttempt++];
    // The later targets are worth no more than this one, so the whole search ends here, not just
    // this target.
    if (best && best->worth >= targets[attempt.target].worth) return false;

    const TargetEntry tried = Try(attempt);
    // A worth of 0 never becomes the best, so `Best` stays empty when nothing useful was hit.
    if (tried.worth > (best ? best->worth : 0)) best = tried;
    if (!tried.DoesHit && attempt.mayCorrect) {
        // Moves the mark by the miss, the other way: a shot at 40 that ended at 43 is aimed at 37.
        // The direction stays and the power changes. The new try goes next in line, keeping the
        // order by target, and may not be corrected again.
        const Vec2 mark = AddX(attempt.mark, attempt.mark.x - end.x);
        if (const std::optional<Aim> aim = Lob(attempt.aim.direction, mark)) {
            attempts.insert(attempts.begin() + static_cast<int>(nextAttempt), {attempt.target, mark, *aim});
        }
    }
    return true;
}

TargetEntry ShotSearch::Try(const Attempt& attempt) {
    const Target& target = targets[attempt.target];
    TargetEntry entry{.Target = target.piece.object, .aim = attempt.aim};
    if (!arc) {
        // Without an arc to fly, reach decides alone: the mark must lie within it, with more room
        // allowed for a ship.
        entry.DoesHit = Distance(aimer->GetStartingPosition(attempt.aim.direction), attempt.mark) <=
                        StatOr0(settings->reachStat) + (target.piece.IsShip() ? 5 : 1);
        entry.worth = entry.DoesHit ? target.worth : 0;
        return entry;
    }

    touched.clear();
    end = aimer->GetStartingPosition(attempt.aim.direction);
    entry.SimResult = arc->SimulateShot(kLongestFlight, Time::kFixedStep, {this, &ShotSearch::OnSample},
                                        attempt.aim.direction, attempt.aim.power)
                          .value_or(SimulationResult{});
    // From here on `end` is where the pieces come down, and both the blast circle and the distance
    // below start from there.
    if (settings->splitVelocityStat) FollowPieces(end);
    if (settings->doAoeChecks) {
        for (const auto& collider :
             Physics::AllInCircle(end, StatOr0(settings->aoeRangeStat), settings->buildingLayer)) {
            touched.emplace_back(collider->GetObject());
        }
    }

    entry.HitSqrDistance = (end - target.piece.position).LengthSquared();
    const bool isNear = std::sqrt(entry.HitSqrDistance) < SimpleAiShooting::ShotIsNearDistance + 2;
    // For a gate, what counts is where the exit opens, not what the shot touches.
    if (tower->GetComponent<Portal>()) {
        entry.DoesHit = isNear;
        entry.worth = isNear ? target.worth : 0;
        return entry;
    }
    entry.DoesHit = std::ranges::find(touched, entry.Target) != touched.end();
    // Adds up whatever targets were touched, so a shot that misses its own target can still score
    // through others.
    entry.worth = WorthOfTouched();
    // A near miss at a target worth 1.2 counts 0.24, and never lowers what the shot gained by its
    // hits.
    if (isNear && settings->shootIfCloseEnough) entry.worth = std::max(entry.worth, target.worth * kNearMissShare);
    return entry;
}

// Overwrites the record of the last flight but leaves `best` alone, so it can be called repeatedly
// after the search.
bool ShotSearch::SparesTheLanterns(const Aim& aim) {
    if (sparedLanterns.empty()) return true;
    const Vec2 start = aimer->GetStartingPosition(aim.direction);
    if (!arc) {
        // Such a gun reaches along a straight line, and a flame through whatever stands on it.
        const Vec2 reach = start + aim.direction * (StatOr0(settings->reachStat) + kLanternBerth);
        return std::ranges::none_of(sparedLanterns, [&](const Piece& lantern) {
            float along = 0;
            return Distance(GameMath::GetClosestPointOnLineSegment(start, reach, lantern.position, along),
                            lantern.position) < kLanternBerth;
        });
    }
    // A gun that scatters its rounds may send any of them anywhere across its spread.
    const Ref<ShootAbility> shooting = tower->GetComponent<ShootAbility>();
    const float halfSpread = shooting ? StatOr0(shooting->SpreadStat()) / 2 : 0;
    const int rays = halfSpread > 0 ? kRaysAcrossASpread : 1;
    for (int ray = 0; ray < rays; ++ray) {
        // The spread is centred on the aim: 8 degrees are flown as -4, -2, 0, 2 and 4. A single
        // ray flies at 0, which also avoids dividing by 0.
        const float degrees = rays == 1 ? 0 : std::lerp(-halfSpread, halfSpread, static_cast<float>(ray) / (rays - 1));
        touched.clear();
        grazes = false;
        end = start;
        (void)arc->SimulateShot(kLongestFlight, Time::kFixedStep, {this, &ShotSearch::OnSample},
                                Rotate(aim.direction, degrees), aim.power);
        if (settings->splitVelocityStat) FollowPieces(end);
        const bool hits = std::ranges::any_of(sparedLanterns, [&](const Piece& lantern) {
            return std::ranges::find(touched, lantern.object) != touched.end();
        });
        // The end is checked separately because `FollowPieces` moves it without passing through
        // `OnSample`. One bad ray is enough to reject the aim.
        if (hits || grazes || IsNearASparedLantern(end)) return false;
    }
    return true;
}

bool ShotSearch::IsNearASparedLantern(Vec2 position) const {
    return std::ranges::any_of(
        sparedLanterns, [&](const Piece& lantern) { return Distance(position, lantern.position) < kLanternBerth; });
}

void ShotSearch::OnSample(int, Vec2 position, bool, std::span<const CastHit> hits) {
    // Overwritten at each sample, so after the flight it holds the last position.
    end = position;
    grazes = grazes || IsNearASparedLantern(position);
    for (const CastHit& hit : hits) {
        if (hit.collider && std::ranges::find(touched, Ref<Object>(hit.collider->GetObject())) == touched.end()) {
            touched.emplace_back(hit.collider->GetObject());
        }
    }
}

// The preview ends where the shot splits, so the middle piece's fall, straight down from there, is worked out here.
void ShotSearch::FollowPieces(Vec2 split) {
    // `split` is a copy on purpose. Callers pass `end`, which moves during the fall, while each
    // position is worked out from the fixed starting point.
    constexpr float kStep = SimpleAiShooting::DeltaTimeForSimulations;
    const Vec2 velocity = Vec2::Down() * StatOr0(settings->splitVelocityStat);
    const Vec2 gravity = Vec2::Down() * StatOr0(settings->projGravityStat);
    const LayerMask solid = LayerMask::Of({"Terrain", "Building", "Shield"});
    std::array<CastHit, 4> hits;

    for (float time = kStep; time < kLongestFlight * Time::kFixedStep; time += kStep) {
        const Vec2 next = split + velocity * time + gravity * (time * time / 2);
        // Casts from the previous position to the next, so that nothing between two steps is
        // jumped over.
        for (const CastHit& hit : std::span(hits).first(Physics::LineCast(end, next, solid, hits))) {
            const Ref<Team> side = hit.collider->GetComponent<Team>();
            // The pieces fall through what belongs to their own side. Terrain without a team stops
            // them.
            if (side && side->TeamIdentifier() == team) continue;
            end = hit.point;
            return;
        }
        end = next;
    }
}

float ShotSearch::WorthOfTouched() const {
    float worth = 0;
    // Goes through the targets rather than the touched objects, so spared enemies add nothing. A
    // shot touching targets worth 1.2 and 0.4 gets 1.6.
    for (const Target& target : targets) {
        if (std::ranges::find(touched, target.piece.object) != touched.end()) worth += target.worth;
    }
    // An enemy barrier counts only if no target was touched, and only for towers that are allowed
    // to hit one.
    if (worth > 0 || !settings->allowHittingShields) return worth;
    const bool hitsBarrier = std::ranges::any_of(touched, [this](const Ref<Object>& object) {
        return object && object->GetComponent<ShieldProjectileVisual>() &&
               !object->GetComponent<Team>()->TeamMatches(team);
    });
    return hitsBarrier ? kBarrierShare : 0;
}

std::optional<Aim> ShotSearch::Best() const { return best ? std::optional(best->aim) : std::nullopt; }

std::optional<Aim> AimDefence(const Object& tower, const Battlefield& field) {
    const DefenseTurretAiShooting& settings = *tower.GetComponent<DefenseTurretAiShooting>();
    const Vec2 position = PositionOf(tower);
    // A laser in clear view comes before any gun, however near the gun is. With neither, the tower
    // faces forward.
    const Piece* laser = Nearest(field.enemy, position, [&](const Piece& piece) {
        return settings.countersLaser && piece.kind == settings.laserId &&
               Battlefield::IsClear(position, piece.position);
    });
    const Piece* threat = laser ? laser : Nearest(field.enemy, position, std::mem_fn(&Piece::IsGun));

    const Vec2 way = threat ? threat->position - position : Vec2(field.Forward(), 0);
    // A laser is met along its straight line, without the angle limits. Otherwise the tower looks
    // above the line: for a gun at its own height, 0 + 22 degrees, kept within the limits.
    const float degrees =
        laser ? ElevationOf(way) : Clamp(ElevationOf(way) + kIncomingDegrees, settings.minAngle, settings.maxAngle);
    const Vec2 direction = Elevated(Sign(way.x), degrees);
    if (!NeedsActivation(tower, direction)) return std::nullopt;
    return Aim{direction, tower.GetComponent<Aimer>()->Velocity()};
}

Aim Fumble(Aim aim, float accuracy) {
    // Small errors are likelier than large ones.
    const auto error = [&] { return (Random::Value() + Random::Value() - 1) * (1 - Clamp01(accuracy)); };
    aim.direction = Rotate(aim.direction, error() * kDegreesOfError);
    aim.power *= 1 + error() * kShareOfPowerError;
    return aim;
}

}  // namespace tarnex
