/*
 * Changes a missile's course when it touches a bouncy surface, a fan's cone, a pull collider or a
 * portal gate. `IsValid` judges a hit and `React` acts on it at once, except that a bounce only
 * gathers contacts there and turns the missile in `EndHits`. Bounce and pull rewrite
 * `MoveDirection`, wind hands the `Movement` to the fan, and the portal moves the object but
 * leaves its velocity alone. Bounce and portal keep cooldowns that run down in the physics step
 * and that `BeginFlight` makes ready again.
 */
#include "battle/towers/missiles/course_reactions.h"

#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/towers/abilities/fan_ability.h"
#include "battle/towers/abilities/portal.h"
#include "battle/towers/ground/collide_bounce.h"
#include "battle/towers/ground/gravity.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/passives/passives.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"

namespace tarnex {

TARNEX_REGISTER(BounceReaction);
TARNEX_REGISTER(WindReaction);
TARNEX_REGISTER(PullColliderReaction);
TARNEX_REGISTER(PortalReaction);

void BounceReaction::Describe(Type<BounceReaction>& type) {
    type.Field<&BounceReaction::bounce>("bounce")
        .Field<&BounceReaction::bounceCooldown>("bounceCooldown")
        .Field<&BounceReaction::maxBounces>("maxBounces")
        .Field<&BounceReaction::spineSequenceOnBounce>("spineSequenceOnBounce")
        .OptionalRef<&BounceReaction::sequencer>("sequencer")
        .ComponentRef<&BounceReaction::movement>("movement")
        .ComponentRef<&BounceReaction::collision>("collision")
        .ComponentRef<&BounceReaction::destructionHandler>("destructionHandler");
}

void BounceReaction::BeginFlight() {
    contacts = {};
    curBounceCooldown = -1;
    currentBounceCount = 0;
}

// The cooldown starts only in `EndHits`, so all the surfaces met in one step can pass and count
// together. The `CollideBounce` test is also what lets `React` read the bounciness without a null
// check.
bool BounceReaction::IsValid(const CastHit& hit) {
    return CollisionReaction::IsValid(hit) && curBounceCooldown <= 0 && hit.collider->GetComponent<CollideBounce>();
}

void BounceReaction::React(const CastHit& hit, bool simulating, bool) {
    const Ref<Deflector> deflector = hit.collider->GetComponent<Deflector>();
    if (deflector && !simulating) deflector->RaiseOnDeflect();
    ++contacts.count;
    contacts.bounciness += hit.collider->GetComponent<CollideBounce>()->Bounciness();
    contacts.normal += hit.normal;
}

void BounceReaction::EndHits() {
    if (contacts.count == 0) return;
    const Contacts met = std::exchange(contacts, {});
    // The summed normals give one shared surface and the bounciness is averaged. Velocity (-3, -3)
    // against a floor and a wall with normals (0, 1) and (1, 0), bounciness 1 and 0.5 and `bounce`
    // 1, leaves as (2.25, 2.25).
    const Vec2 rebound = Reflect(movement->MoveDirection, met.normal.Normalized()) * bounce *
                         (met.bounciness / static_cast<float>(met.count));
    // Counted before the test, so with `maxBounces` 3 the third bounce ends the missile. Zero or
    // less never matches.
    if (++currentBounceCount == maxBounces) destructionHandler->MissileDestroy(HitAt(GetObject()), true);

    movement->MoveDirection = rebound;
    collision->Reset();
    curBounceCooldown = bounceCooldown;
    if (NetClient::Active() && !IsSimulating() && spineSequenceOnBounce && sequencer) {
        sequencer->SetState(spineSequenceOnBounce);
    }
}

void WindReaction::Describe(Type<WindReaction>& type) { type.ComponentRef<&WindReaction::movement>("movement"); }

void WindReaction::React(const CastHit& hit, bool, bool) {
    // The fan sits on the parent of the cone's object, and a collider without a parent pushes
    // nothing.
    const Ref<Object> tower = hit.collider->GetObject().Parent();
    const Ref<FanAbility> fan = tower ? tower->GetComponent<FanAbility>() : nullptr;
    if (fan) fan->TryPush(Position(), *movement);
}

void PullColliderReaction::Describe(Type<PullColliderReaction>& type) {
    type.Field<&PullColliderReaction::pull>("pull")
        .Field<&PullColliderReaction::doToFriendlies>("doToFriendlies")
        .Field<&PullColliderReaction::doToEnemies>("doToEnemies")
        .ComponentRef<&PullColliderReaction::movement>("movement")
        .ComponentRef<&PullColliderReaction::team>("team");
}

bool PullColliderReaction::IsValid(const CastHit& hit) {
    if (!hit.collider || !hit.collider->GetComponent<PullCollider>()) return false;
    const Ref<Team> attractor = hit.collider->GetObject().Root().GetComponent<Team>();
    return attractor && (team->TeamMatches(attractor) ? doToFriendlies : doToEnemies);
}

void PullColliderReaction::React(const CastHit& hit, bool, bool) {
    // Aims at the owner's root, not at the collider, and adds `pull` whole, without the step's
    // length. With `pull` 2 and the owner at an offset of (3, 4), this adds (1.2, 1.6).
    movement->MoveDirection += (hit.collider->GetObject().Root().Position().XY() - Position()).Normalized() * pull;
}

void PortalReaction::Describe(Type<PortalReaction>& type) {
    type.ComponentRef<&PortalReaction::missile>("missile").Field<&PortalReaction::portalCooldown>("portalCooldown");
}

void PortalReaction::OnPhysicsStep(float dt) {
    if (curCooldown >= 0) curCooldown -= dt;
}

bool PortalReaction::IsValid(const CastHit& hit) {
    if (!hit.collider) return false;
    if (lazyGo != &hit.collider->GetObject()) {
        lazyGo = hit.collider->GetObject();
        lazyResult = CollisionReaction::IsValid(hit) && curCooldown <= 0;
    }
    return lazyResult;
}

void PortalReaction::React(const CastHit& hit, bool, bool) {
    const Ref<Portal> portal = hit.collider->GetComponent<Portal>();
    // A gate without an exit leaves the missile alone and starts no cooldown.
    if (!portal || !portal->ExitPortal()) return;
    curCooldown = portalCooldown;
    GetObject().SetPosition(portal->ExitPortal()->Position());
    missile->Reset();
    // Fired last, so that listeners find the missile already at the exit.
    portal->FireOnTeleport(GetObject());
}

}  // namespace tarnex
