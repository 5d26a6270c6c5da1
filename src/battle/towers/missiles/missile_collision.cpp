/*
 * Sweeps a circle along the path a missile covered in each physics step and hands every hit that
 * counts to the firing tower's abilities and to the missile's reactions. Whatever ends the flight
 * goes through the destruction handler, which runs its reaction lists once and then either stops
 * the preview or deactivates the object, with the server destroying it later. Parts that should
 * outlive the flight are unparented just before that. The sweep depends on a remembered start
 * position, so code that moves the missile by a jump has to reset it.
 */
#include "battle/towers/missiles/missile_collision.h"

#include "battle/entities/movement.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/imgui.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/missiles/missile_drawer.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "utilities/scriptable_value.h"
#include "utilities/timers.h"

namespace tarnex {

namespace {

/// An ended missile stays on the network for so long, so that clients can finish their own flight of it.
constexpr float kLingerSeconds = 1;

}  // namespace

TARNEX_REGISTER(MissileCollision);
TARNEX_REGISTER(DestructionHandler);
TARNEX_REGISTER(Detachable);

void MissileCollision::Describe(Type<MissileCollision>& type) {
    type.Field<&MissileCollision::radius>("radius")
        .Field<&MissileCollision::doTinyLandChecks>("doTinyLandChecks")
        .Field<&MissileCollision::layerMask>("layerMask")
        .Field<&MissileCollision::worldLayerMask>("worldLayerMask")
        .Field<&MissileCollision::additionalLayers>("additionalLayers")
        .Field<&MissileCollision::trailId>("trailId")
        .Field<&MissileCollision::reactors>("reactors")
        .Field<&MissileCollision::endReactors>("endReactors")
        .Field<&MissileCollision::onExplode>("onExplode");
}

// Reserving as many entries as one cast can return, 30, keeps the list from reallocating in the
// middle of a step.
void MissileCollision::OnCreate() {
    Stepped::OnCreate();
    previousPosition = Position();
    hitsThisSample.reserve(sweepHits.size());
}

// Both are used later without a null check: OnPhysicsStep reads the mask's value, and the Stepped
// base subscribes to the LocalPhysicsStep.
void MissileCollision::OnValidate() {
    Stepped::OnValidate();
    Assert(layerMask, "A missile needs a layerMask.");
    Assert(GetComponent<LocalPhysicsStep>(), "A missile needs a LocalPhysicsStep.");
}

void MissileCollision::OnDestroy() {
    if (App::Closing()) return;
    onExplode.Invoke();
    if (trail) trail->Detach();
}

// Without a usable trail id the trail stays null, which is why Reset and OnDestroy test it.
void MissileCollision::Bootstrap(Bootstrapper& boot) {
    if (!trailId || !trailId->IsValidPlatform()) return;
    boot.Depend(trailId, {this, [this](Ref<Object> child) { trail = child->GetComponent<TrailRenderer>(); }});
}

void MissileCollision::SetParentTower(const Ref<Object>& tower) {
    parentTower = tower;
    parentAbilityManager = tower->GetComponent<AbilityManager>();
}

// Without the new start position, the next sweep would run from the old place to the new one and
// hit whatever lies between them.
void MissileCollision::Reset() {
    previousPosition = Position();
    if (trail) trail->Clear();
    OnReset.Fire();
}

void MissileCollision::OnPhysicsStep(float) {
    if (!Enabled()) return;
    // The result stands as it was decided: what is still in the air at the end hits nothing, on any peer.
    if (MatchHasEnded()) {
        // Interrupt refuses in a preview, and a missile may have no handler; in both cases the
        // sweep below goes on as usual.
        const Ref<DestructionHandler> handler = GetComponent<DestructionHandler>();
        if (handler && handler->Interrupt()) return;
    }
    const Vec2 way = Position() - previousPosition;
    const float distance = way.Length();
    const LayerMask mask{layerMask->Value().bits | additionalLayers.bits};

    // One cheap test around the end point covers the whole sweep: after a way of 0.5 with a radius
    // of 0.2, a circle of 0.7 reaches back to the rear edge of the starting circle. If nothing is
    // near, the cast, the end reactors and the clearing of the old hits are all skipped.
    if (Physics::AnyInCircle(Position(), distance + radius, mask)) {
        const int count = Physics::CircleCast(previousPosition, radius, way, distance, mask, sweepHits);
        hitsThisSample.clear();
        // Ending the missile deactivates its object, which doesn't keep the step's later hits from their reactions.
        for (int i = 0; i < count && Enabled(); ++i) Dispatch(At(sweepHits, i));
        // These run after the last hit is dispatched, even if the cast found nothing or a hit has
        // just ended the missile.
        for (const Ref<MissileReaction>& reactor : endReactors) {
            reactor ? reactor->EndHits() : ReportMissing("endReactors");
        }
    }
    // This has to come last, because OnlyGrazes still needs the start of the step. The position is
    // read afresh, so a move made by a reaction isn't swept in the next step.
    previousPosition = Position();
}

void MissileCollision::Dispatch(const CastHit& hit) {
    Object& target = hit.collider->GetObject();
    // Skipped hits reach neither the abilities nor the reactions, and they don't appear in
    // HitsThisSample either.
    if (parentTower == &target || &target == &GetObject() || OnlyGrazes(target)) return;

    hitsThisSample.push_back(hit);
    if (parentAbilityManager) parentAbilityManager->HitTower(target);
    // The loop doesn't stop when a reaction ends the missile, so the rest of the list still gets
    // this hit.
    for (const Ref<MissileReaction>& reactor : reactors) {
        reactor ? reactor->TryReact(hit, false) : ReportMissing("reactors");
    }
}

// The lookup is repeated each step until a match is found; until then the match counts as not
// ended.
bool MissileCollision::MatchHasEnded() {
    if (!match) match = Singletons().TryGet<GameLifeCycle>();
    return match && match->OnMatchEnd.Fired();
}

bool MissileCollision::OnlyGrazes(const Object& target) const {
    // The mask has to consist of exactly the target's layer: layer 3 needs the bits to be 8, and a
    // mask with a second layer never matches.
    if (!doTinyLandChecks || worldLayerMask.bits != 1U << target.Layer()) return false;
    std::array<CastHit, 1> crossed;
    // The circle touched the ground, but the line the centre took may not have. With no crossing
    // the contact is a graze, and one result is enough to tell.
    return Physics::LineCast(previousPosition, Position(), worldLayerMask, crossed) == 0;
}

void MissileCollision::ReportMissing(const char* list) const {
    LogError("%.MissileCollision has a null object in it's `%` field! Fix it!", ObjectName(), list);
}

void DestructionHandler::Describe(Type<DestructionHandler>& type) {
    type.Field<&DestructionHandler::destructionSprite>("destructionSprite")
        .Field<&DestructionHandler::destructionSpriteScale>("destructionSpriteScale")
        .Field<&DestructionHandler::reactIfNotInterrupted>("reactIfNotInterrupted")
        .Field<&DestructionHandler::reactAlways>("reactAlways")
        .Field<&DestructionHandler::reactIfInterrupted>("reactIfInterrupted")
        .OptionalRef<&DestructionHandler::drawer>("drawer");
}

void DestructionHandler::MissileDestroy(const CastHit& hit, bool doReactions) {
    if (IsDestroyed() || ending) return;
    const bool simulated = drawer && drawer->Simulating;
    // A previewed flight is over once ShouldContinue is false, a live one once its object is
    // inactive, so a second call within the same step does nothing.
    if (simulated ? !drawer->ShouldContinue : !IsActiveAndEnabled()) return;

    // An ending reaction, such as area damage, may itself ask for the end.
    ending = true;
    RunReactions(reactAlways, "reactAlways", hit);
    if (doReactions) {
        RunReactions(reactIfNotInterrupted, "reactIfNotInterrupted", hit);
    } else {
        RunReactions(reactIfInterrupted, "reactIfInterrupted", hit);
    }
    ending = false;

    // This is what breaks the loop in MissileDrawer::Simulate, and it is also set for a drawer
    // that isn't simulating.
    if (drawer) drawer->ShouldContinue = false;
    if (simulated) {
        IMGUI::DrawSprite(destructionSprite, GetObject().Position().XY(), {}, destructionSpriteScale, Color::White(),
                          {"UI", IMGUISpriteOrder::ArcDestruction}, true);
    } else {
        Remove();
    }
}

bool DestructionHandler::Interrupt() {
    if (drawer && drawer->Simulating) return false;
    // The hit has no collider, so reactions that pick targets by collider reject it unless they
    // skip their checks.
    MissileDestroy(HitAt(GetObject()), false);
    return true;
}

void DestructionHandler::RunReactions(const MissileReactions& reactions, const char* list, const CastHit& hit) {
    for (const Ref<MissileReaction>& reaction : reactions) {
        if (!reaction) {
            LogError("%.MissileDestruction has a null object in it's `%` field! Fix it!", ObjectName(), list);
            continue;
        }
        // An exception that escaped here would leave `ending` set, and the missile could then
        // never be ended.
        try {
            reaction->TryReact(hit, false);
        } catch (const std::exception& error) {
            LogError("Exception in % loop on %: %", list, GetObject().Path(), error.what());
        }
    }
}

void DestructionHandler::Remove() {
    if (NetServer::Active()) {
        Singletons().Get<TimerUtility>()->SetTimer(kLingerSeconds, {this, [this] { NetServer::Destroy(GetObject()); }});
    }
    // Pieces have to leave first: once the parent is inactive, they would be switched off along
    // with it.
    for (const Ref<Detachable>& piece : GetObject().GetComponents<Detachable>(Reach::ActiveChildren)) piece->Detach();
    GetObject().SetActive(false);
}

void Detachable::Describe(Type<Detachable>& type) {
    type.Field<&Detachable::stopParticleOnDetach>("stopParticleOnDetach")
        .Field<&Detachable::destroyAfterDetach>("destroyAfterDetach")
        .Field<&Detachable::destructionTime>("destructionTime");
}

// Unparenting comes first, so that the piece no longer shares the missile's fate; it then lives
// for destructionTime, or stays if destroyAfterDetach is off.
void Detachable::Detach() {
    GetObject().SetParent(nullptr);
    const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>();
    if (stopParticleOnDetach && particles) particles->Stop();
    if (destroyAfterDetach) Destroy(GetObject(), destructionTime);
}

}  // namespace tarnex
