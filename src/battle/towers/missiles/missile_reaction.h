#pragma once

#include <vector>

#include "battle/entities/team_id.h"
#include "engine/physics/physics.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class LocalPhysicsStep;
class MissileDrawer;
class Sprite;
class Tag;
class TeamProxy;

enum class TeamFilter { None = 0, Friendly = 1, Enemy = 2 };
TARNEX_ENUM(TeamFilter, None, Friendly, Enemy);

[[nodiscard]] constexpr bool PassesFilter(TeamFilter filter, TeamID own, TeamID other) {
    return filter == TeamFilter::None || (filter == TeamFilter::Friendly) == (own == other);
}

/// A hit on nothing, where the object is: what timers and limits hand to reactions.
[[nodiscard]] CastHit HitAt(const Object& object);

/// A part of a missile that starts afresh with every flight. The preview flies one copy again and again.
class MissileComponent : public ZBNetworkBehaviour {
public:
    static void Describe(Type<MissileComponent>& type);

    /// At start, and before every offline run.
    virtual void BeginFlight() {}

    /// None on a missile that is never flown offline.
    Ref<MissileDrawer> Drawer;

protected:
    void OnStart() override { BeginFlight(); }
    [[nodiscard]] bool IsSimulating() const;
    [[nodiscard]] Vec2 Position() const { return GetObject().Position().XY(); }
};

/// Hangs `OnPhysicsStep` on the object's step relay for as long as the component is enabled.
template <class Base>
class Stepped : public Base {
protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnPhysicsStep(float dt) = 0;
};

/// One effect of a missile. It runs only where a list of reactions names it, enabled or not.
class MissileReaction : public MissileComponent {
public:
    static void Describe(Type<MissileReaction>& type);

    void TryReact(const CastHit& hit, bool isAoe);
    /// Once a step, after its hits, for those among the collision's `endReactors`.
    virtual void EndHits() {}

protected:
    /// While `simulating`, change nothing but the flight. The missile has already finished the step, so it is beyond
    /// the hit's point; the hit of an ending or a timer has no collider.
    virtual void React(const CastHit& hit, bool simulating, bool isAoe) {}
    virtual bool IsValid(const CastHit& hit) { return true; }

    /// Marks the hit object in the aiming preview, for one frame.
    static void DrawMarker(const Ref<Sprite>& sprite, const CastHit& hit, Vec2 scale);

private:
    bool skipValidityChecks = false;
};

using MissileReactions = std::vector<Ref<MissileReaction>>;

/// A reaction that picks its targets by side and by tags. Both are read from the collider's own object.
class CollisionReaction : public MissileReaction {
public:
    static void Describe(Type<CollisionReaction>& type);

protected:
    bool IsValid(const CastHit& hit) override;

private:
    /// Objects without a side, such as the ground, pass.
    TeamFilter teamFilter = TeamFilter::None;
    std::vector<Ref<Tag>> inclusionTags;
    std::vector<Ref<Tag>> exclusionTags;
    Ref<TeamProxy> team;
    Ref<Object> lastJudged;
    bool lastResult = false;
};

}  // namespace tarnex
