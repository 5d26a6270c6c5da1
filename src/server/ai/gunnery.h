#pragma once

#include <optional>
#include <span>
#include <vector>

#include "battle/towers/aiming/arc_drawer.h"
#include "server/ai/battlefield.h"

namespace tarnex {

class Aimer;
class SimpleAiShooting;

struct Aim {
    Vec2 direction;
    /// The launch speed.
    float power = 0;
};

/// One tried shot.
struct TargetEntry {
    Ref<Object> Target;
    Aim aim;
    /// How near to the target it ends.
    float HitSqrDistance = 0;
    bool DoesHit = false;
    SimulationResult SimResult;
    /// What it would achieve, in the units of a target's worth.
    float worth = 0;
};

/// Looks for a tower's best shot by flying its preview missile, one try at a time so that no frame grows long.
class ShotSearch : public Referable {
public:
    /// The `spared` enemies are no target, neither for a hit nor for a near miss that digs their ground.
    ShotSearch(const Ref<Object>& tower, const Battlefield& field, float skill,
               std::span<const Ref<Object>> spared = {});

    /// False once there is nothing left that could do better.
    bool TryNext();
    /// Whether a shot fired so, as the computer's error may send the best one, passes clear of every lantern that is
    /// spared: one hit puts a lantern out.
    [[nodiscard]] bool SparesTheLanterns(const Aim& aim);
    /// None when no shot is worth firing.
    [[nodiscard]] std::optional<Aim> Best() const;

private:
    struct Target {
        Piece piece;
        float worth = 0;
    };
    struct Attempt {
        std::size_t target = 0;
        /// The point that the plain arc goes through.
        Vec2 mark;
        Aim aim;
        /// Whether a miss, as by wind, is tried once more with the mark moved against it.
        bool mayCorrect = false;
    };

    [[nodiscard]] float WorthOf(const Piece& piece) const;
    void ChooseTargets(const Battlefield& field, float skill, std::span<const Ref<Object>> spared);
    void PlanAttempts(std::size_t target, Vec2 mark, bool mayCorrect);
    [[nodiscard]] std::optional<Aim> Lob(Vec2 direction, Vec2 mark) const;
    [[nodiscard]] TargetEntry Try(const Attempt& attempt);
    void OnSample(int sample, Vec2 position, bool jump, std::span<const CastHit> hits);
    [[nodiscard]] bool IsNearASparedLantern(Vec2 position) const;
    void FollowPieces(Vec2 split);
    [[nodiscard]] float WorthOfTouched() const;
    [[nodiscard]] float StatOr0(const Ref<Stat>& stat) const;

    Ref<Object> tower;
    Ref<SimpleAiShooting> settings;
    Ref<Aimer> aimer;
    Ref<ArcDrawer> arc;
    TeamID team;
    float splitSlope = 0;
    /// The most worthy first.
    std::vector<Target> targets;
    std::vector<Attempt> attempts;
    std::size_t nextAttempt = 0;
    std::optional<TargetEntry> best;

    std::vector<Piece> sparedLanterns;

    // Of the flight that is being tried.
    std::vector<Ref<Object>> touched;
    Vec2 end;
    /// It passes near a spared lantern.
    bool grazes = false;
};

/// Where a shield, interceptor or wind tower should point now. None while it is fine as it is.
[[nodiscard]] std::optional<Aim> AimDefence(const Object& tower, const Battlefield& field);

/// The aim of someone whose accuracy, from 0 to 1, is this.
[[nodiscard]] Aim Fumble(Aim aim, float accuracy);

}  // namespace tarnex
