#include "battle/towers/missiles/course_reactions.h"

#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/towers/ground/collide_bounce.h"
#include "battle/towers/ground/gravity.h"
#include "battle/towers/missiles/missile_collision.h"
#include "battle/towers/passives/passives.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"

namespace tarnex {

TARNEX_REGISTER(BounceReaction);
TARNEX_REGISTER(PullColliderReaction);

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
    const Vec2 rebound = Reflect(movement->MoveDirection, met.normal.Normalized()) * bounce *
                         (met.bounciness / static_cast<float>(met.count));
    if (++currentBounceCount == maxBounces) destructionHandler->MissileDestroy(HitAt(GetObject()), true);

    movement->MoveDirection = rebound;
    collision->Reset();
    curBounceCooldown = bounceCooldown;
    if (NetClient::Active() && !IsSimulating() && spineSequenceOnBounce && sequencer) {
        sequencer->SetState(spineSequenceOnBounce);
    }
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
    movement->MoveDirection += (hit.collider->GetObject().Root().Position().XY() - Position()).Normalized() * pull;
}

}  // namespace tarnex
