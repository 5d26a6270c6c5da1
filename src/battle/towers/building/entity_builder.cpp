/*
 * Flies one drone from its start to the drop point and back, and controls its skeleton.
 * StartBuilder runs on server and clients alike, but with different duties: the server places the
 * entity or returns the card, while clients handle skin, sound, animation and the hologram
 * platform. The entity can go out of play during the flight, so it is checked again at each step
 * that depends on it. Stats must be set before OnStart, because Move reads the speed through the
 * value obtained there.
 */
#include "battle/towers/building/entity_builder.h"

#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/build_scan.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_server.h"
#include "foundation/extensions.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(EntityBuilder);
TARNEX_REGISTER(BuilderRobotAnimation);

namespace {

/// One that was killed or salvaged earlier in this frame has left the network, but is not destroyed yet.
bool IsInPlay(const Ref<Object>& entity) { return entity && entity->GetComponent<NetObject>()->NetId() != 0; }

}  // namespace

void EntityBuilder::Describe(Type<EntityBuilder>& type) {
    type.Field<&EntityBuilder::distanceBuffer>("distanceBuffer")
        .Field<&EntityBuilder::offset>("offset")
        .Field<&EntityBuilder::timeToWait>("timeToWait")
        .Field<&EntityBuilder::builderSpeedStat>("builderSpeedStat")
        .ComponentRef<&EntityBuilder::anim>("anim")
        .ComponentRef<&EntityBuilder::holo>("holo");
}

void EntityBuilder::OnStart() { builderSpeed = Stats->DependDefaulted(builderSpeedStat, 0); }

Sequence EntityBuilder::StartBuilder(BuildCommand command, TeamID team) {
    const bool shown = !NetServer::Active();
    if (shown) {
        holo->SetCommand(command);
        // The skin depends on whether the order's team is the local player's, not on a fixed team.
        anim->SetUp(Singletons().Get<LocalPlayer>()->GetComponent<Team>()->TeamIdentifier() == team);
        FaceDirection(command.End);
        PlayMovementSound();
    }
    const Vec2 goal = command.End + offset;
    // Ends early when the entity goes out of play, so the drone turns around wherever it is.
    while (IsInPlay(command.Entity) && !IsAt(goal)) {
        Move(goal);
        co_await NextFrame();
    }

    if (shown) {
        // Runs even if the entity is gone. HologramBuilder::Drop then logs a warning and leaves
        // out the platform.
        ShowArrival();
    } else if (IsInPlay(command.Entity)) {
        // Hand is null on clients, so it may only be used in these server branches. Exactly one of
        // them runs per order: the card is either played or given back.
        command.Hand->BuilderPlaceEntity(command.Entity, command.HandIndex);
    } else {
        command.Hand->ReturnCard(command.HandIndex);
    }
    // Without an entity there is nothing to wait for, and the drone leaves at once.
    if (IsInPlay(command.Entity)) co_await Seconds(timeToWait);

    if (shown) {
        PlayMovementSound();
        // Queued behind the capsule and idle animations of ShowArrival, so the order of these
        // calls is the order in which they play.
        anim->QueueState("MoveStart", false);
        anim->QueueState("MoveLoop", true);
        FaceDirection(command.Start);
    }
    // The sequence must last until the drone is back, since EntityBuilders then destroys it and
    // frees its slot.
    while (!IsAt(command.Start)) {
        Move(command.Start);
        co_await NextFrame();
    }
}

void EntityBuilder::ShowArrival() {
    const Ref<Object> self = &GetObject();
    holo->Drop();
    AudioManager::PostEvent("Play_trx_builder_generic_build", self);
    AudioManager::PostEvent("Play_trx_builder_drone_stop", self,
                            {this, [self] { AudioManager::PostEvent("Play_trx_builder_drone_capsuleopen", self); }});
    anim->OpenCapsule(false);
    anim->QueueState("IdleLoop", true);
}

bool EntityBuilder::IsAt(Vec2 target) const {
    // Compares squares to save the root. With a buffer of 0.1, a drone 0.05 away has 0.0025
    // against 0.01 and has arrived.
    return SqrDistance(GetObject().Position(), target) <= Sqr(distanceBuffer);
}

void EntityBuilder::Move(Vec2 target) {
    // The step scales with frame time: speed 5 and a frame of 0.02 give 0.1 units. MoveTowards
    // stops at the target instead of passing it, so the drone can't swing around it.
    GetObject().SetPosition(MoveTowards(GetObject().Position().XY(), target, builderSpeed->Value() * Time::Delta()));
}

// Flipped when the target lies to the left, such as a target at x 3 for a drone at x 7. With equal
// x it is not flipped.
void EntityBuilder::FaceDirection(Vec2 target) { anim->Flip(target.x < GetObject().Position().x); }

void EntityBuilder::PlayMovementSound() { AudioManager::PostEvent("Play_trx_builder_drone_movestart", &GetObject()); }

void BuilderRobotAnimation::Describe(Type<BuilderRobotAnimation>& type) {
    using Self = BuilderRobotAnimation;
    type.Field<&Self::builderSpineAsset>("builderSpineAsset")
        .Field<&Self::friendlySkin>("friendlySkin")
        .Field<&Self::enemySkin>("enemySkin")
        .Field<&Self::moveAnimationState>("moveAnimationState")
        .Field<&Self::stopAnimationState>("stopAnimationState")
        .Field<&Self::capsuleMove>("capsuleMove")
        .Field<&Self::capsuleOpen>("capsuleOpen")
        .Field<&Self::startAnimation>("startAnimation")
        .Field<&Self::loopAnimation>("loopAnimation")
        .Field<&Self::sortingLayer>("sortingLayer")
        .Field<&Self::orderInLayer>("orderInLayer")
        .ComponentRef<&Self::skeletonAnimation>("skeletonAnimation");
}

void BuilderRobotAnimation::SetUp(bool mine) {
    // The data must be assigned before Initialize builds the skeleton from it, and the skin comes
    // last because it is applied to the finished skeleton.
    skeletonAnimation->skeletonData = builderSpineAsset;
    InitializeSpine();
    skeletonAnimation->SetSkin(mine ? friendlySkin : enemySkin);
}

void BuilderRobotAnimation::InitializeSpine() {
    skeletonAnimation->Initialize(true);
    skeletonAnimation->SetSortingLayer(sortingLayer);
    skeletonAnimation->SetSortingOrder(orderInLayer);
    // Gives the drone its flight animation from the start. It plays until OpenCapsule replaces it.
    if (startAnimation) MoveCapsule(loopAnimation);
}

void BuilderRobotAnimation::Play(std::string_view name, bool loop) { skeletonAnimation->SetAnimation(name, loop); }

void BuilderRobotAnimation::QueueState(std::string_view name, bool loop) {
    skeletonAnimation->AddAnimation(name, loop);
}

void BuilderRobotAnimation::Flip(bool flip) { skeletonAnimation->flipX = flip; }

}  // namespace tarnex
