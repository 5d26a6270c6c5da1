/*
 * Watches a cone in front of the tower and sends interceptors after enemy objects that enter it.
 * An activation fixes the cone's direction on each peer, but only the server searches, spawns and
 * counts rounds. It looks for one target a frame until the rounds are used up, then ends the
 * watch. Clients follow by RPC: they swap the magazine's skin, play the animations and hide the
 * cone. Nothing is aimed or searched in OnFrame before the stats have loaded.
 */
#include "battle/towers/abilities/point_defense.h"

#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/entities/visuals/visual_spine.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/missiles/flight_behaviours.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_manager.h"
#include "engine/physics/physics.h"
#include "utilities/game_math.h"

namespace tarnex {

TARNEX_REGISTER(PointDefense);

void PointDefense::Describe(Type<PointDefense>& type) {
    type.Field<&PointDefense::mask>("mask")
        .Field<&PointDefense::rangeStat>("rangeStat")
        .Field<&PointDefense::angleStat>("angleStat")
        .Field<&PointDefense::roundsStat>("roundsStat")
        .Field<&PointDefense::spriteObjectPrefab>("spriteObjectPrefab")
        .Field<&PointDefense::previewConeColor>("previewConeColor")
        .Field<&PointDefense::visualSpine>("visualSpine")
        .Field<&PointDefense::skeletonDataAsset>("skeletonDataAsset")
        .Field<&PointDefense::skinStates>("skinStates")
        .Field<&PointDefense::reloadState>("reloadState")
        .Field<&PointDefense::finalShot>("finalShot")
        .ComponentRef<&PointDefense::spawn>("spawn")
        .ComponentRef<&PointDefense::aimer>("aimer")
        .ComponentRef<&PointDefense::loader>("loader")
        .ComponentRef<&PointDefense::team>("team")
        .ComponentRef<&PointDefense::sequencer>("sequencer")
        .ComponentRef<&PointDefense::spineController>("spineController")
        .Method<&PointDefense::OnAbilityActivate>("OnAbilityActivate");
    Networked(type)
        .Rpc<&PointDefense::RpcTriggerReload>("RpcTriggerReload")
        .Rpc<&PointDefense::RpcEndActivate>("RpcEndActivate")
        .Rpc<&PointDefense::RpcTriggerFire>("RpcTriggerFire");
}

// ShowMagazine picks skins by name, so a name the skeleton lacks is reported here rather than at
// the first shot.
void PointDefense::OnValidate() {
    ZBNetworkBehaviour::OnValidate();
    for (const std::string& skin : skinStates) {
        Assert(skeletonDataAsset->HasSkin(skin), "skeletonDataAsset has no skin '%'.", skin);
    }
}

// Two cones come from one prefab: activation shows the first, and the aimer's arc switches the
// second.
void PointDefense::OnStart() {
    loader->MultiDepend({this, &PointDefense::OnStatsLoaded}, {rangeStat, angleStat, roundsStat});
    cone = MakeCone();
    previewCone = MakeCone();
    previewCone->GetComponent<SpriteRenderer>(Reach::Children)->SetColor(previewConeColor);
    aimer->OnShowArc.Add(this, [this](bool show) { previewCone->SetActive(show); });
}

void PointDefense::OnStatsLoaded() {
    range = loader->Get(rangeStat);
    angle = loader->Get(angleStat);
    rounds = loader->Get(roundsStat);
    ready = true;
}

Ref<Object> PointDefense::MakeCone() {
    const Ref<Object> made = Instantiate(spriteObjectPrefab, &GetObject());
    made->SetActive(false);
    return made;
}

// Reads the range, so the stats must have loaded. The 45 degrees make up for the sprite's own
// tilt: an aim of 30 turns the sprite to 75, which puts its middle at 30. As the sprite has radius
// 1, the range serves directly as its scale.
void PointDefense::AimCone(Object& target) const {
    target.SetPosition(aimer->Position());
    target.SetEulerAngles({0, 0, aimer->Direction().Angle() + 45});
    target.SetLocalScale(Vec3::One() * range->Value());
}

void PointDefense::OnFrame() {
    if (!ready) return;
    if (previewCone->ActiveSelf()) AimCone(*previewCone);
    // Set on the server alone, so clients stop here after moving the preview.
    if (!running) return;
    if (const Ref<Object> target = FindTarget()) Intercept(target);
}

// Gives the nearest enemy in the cone that isn't being chased yet, or null. The direction is the
// one stored at activation, so turning the aim later doesn't move the watch.
Ref<Object> PointDefense::FindTarget() const {
    const Vec2 centre = cone->Position().XY();
    std::array<Ref<Collider>, kNonAllocSize> colliders;
    const int count = Physics::OverlapCircle(centre, range->Value(), mask, colliders);

    Ref<Object> nearest;
    float nearestSquared = kInfinity;
    for (const Ref<Collider>& collider : std::span(colliders).first(count)) {
        const Ref<Object> candidate = collider->GetObject();
        const Vec2 way = candidate->Position().XY() - centre;
        const Ref<TeamProxy> side = candidate->GetComponent<TeamProxy>();
        if (std::ranges::find(targetted, candidate) != targetted.end()) continue;
        // The stat is the whole width, so half of it counts to either side: with 60, an object 29
        // off the middle passes and one at exactly 30 doesn't.
        if (std::abs(SignedAngle(runningDirection, way)) >= angle->Value() / 2) continue;
        // An object without a team is passed over, and must be ruled out before its origin is
        // read.
        if (!side || side->Origin()->TeamIdentifier() == team->Origin()->TeamIdentifier()) continue;
        if (way.LengthSquared() < nearestSquared) {
            nearest = candidate;
            nearestSquared = way.LengthSquared();
        }
    }
    return nearest;
}

// The count goes up before it is sent, so clients get the number of this shot, starting at 1.
void PointDefense::Intercept(const Ref<Object>& target) {
    ++curRounds;
    const Ref<Object> interceptor = spawn->Spawn();
    Send<&PointDefense::RpcTriggerFire>(curRounds);
    interceptor->GetComponent<HomingMissile>()->Target = target;

    // An empty slot is one never used or one whose object is gone. Filling it makes FindTarget
    // pass over this target from the next frame on.
    const auto slot = std::ranges::find_if(targetted, [](const Ref<Object>& chased) { return !chased; });
    if (slot != targetted.end()) *slot = target;
    if (curRounds >= RoundsLimit()) EndActivate();
}

int PointDefense::RoundsLimit() const { return ZBMath::Round(rounds->Value()); }

// The round count isn't reset here but in EndActivate, so an activation during a watch turns the
// cone and keeps the rounds already spent.
void PointDefense::OnAbilityActivate() {
    if (NetServer::Active()) {
        running = true;
        // The first activation finds the flag unset and plays no reload; one that follows a
        // finished watch does.
        if (std::exchange(needsReload, false)) Send<&PointDefense::RpcTriggerReload>();
    }
    AimCone(*cone);
    cone->SetActive(true);
    runningDirection = aimer->Direction();
}

// Clients come here through the RPC. They skip the server's branch, so the message isn't sent on,
// and only the cone's hiding shows.
void PointDefense::EndActivate() {
    needsReload = true;
    if (NetServer::Active()) {
        Send<&PointDefense::RpcEndActivate>();
        running = false;
        curRounds = 0;
    }
    cone->SetActive(false);
}

void PointDefense::RpcTriggerReload() {
    ShowMagazine(MissileSkin::TwoMissile);
    sequencer->SetState(reloadState);
}

// With a limit of 2, shot 1 leaves one missile showing and plays the normal fire animation, while
// shot 2 empties the magazine and plays the final one.
void PointDefense::RpcTriggerFire(int currentRounds) {
    if (currentRounds < RoundsLimit()) {
        ShowMagazine(MissileSkin::OneMissile);
        spineController->SetFireAnimation();
    } else {
        ShowMagazine(MissileSkin::ZeroMissile);
        sequencer->SetState(finalShot);
    }
}

// The skeleton is set up anew for the skin, so the flips are saved first and put back after, or
// the tower could face the wrong way. Callers set the magazine before they start an animation.
void PointDefense::ShowMagazine(MissileSkin skin) {
    WorldSkeleton& skeleton = *visualSpine->SkelAnimation();
    const bool flipX = skeleton.flipX;
    const bool flipY = skeleton.flipY;
    skeleton.Initialize(true);
    skeleton.SetSkin(skinStates[static_cast<std::size_t>(skin)]);
    skeleton.flipX = flipX;
    skeleton.flipY = flipY;
}

}  // namespace tarnex
