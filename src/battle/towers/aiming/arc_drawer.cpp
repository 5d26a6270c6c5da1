/*
 * Predicts a shot by flying a local copy of the tower's missile and draws the path as drifting
 * dots. `BuildCopy` makes the copy once the stats have loaded. In each frame with the arc on,
 * `OnFrame` runs `SimulateShot`, whose samples come back through `OnSample` and become dots in
 * `positionsCache`, and then draws them. An activation keeps the present dots as a fainter trail
 * of the last shot. The server builds a copy as well, for simulation without drawing.
 */
#include "battle/towers/aiming/arc_drawer.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/health.h"
#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/imgui.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/passives/enabler.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "engine/physics/physics.h"
#include "services/framerate_manager.h"

namespace tarnex {

namespace {

/// Steps a second.
constexpr float kDotMoveSpeed = 10;
/// In steps, like the length of the fade at each end.
constexpr int kDotSpacing = 10;
constexpr int kAlphaSamples = 5;
constexpr float kDefaultDotAlpha = 0.9f;
constexpr float kLastActivatedDotAlpha = 0.3f;

}  // namespace

TARNEX_REGISTER(ArcDrawer);

void ArcDrawer::Describe(Type<ArcDrawer>& type) {
    type.Field<&ArcDrawer::arcDotSprite>("arcDotSprite")
        .Field<&ArcDrawer::aimerId>("aimerId")
        .Field<&ArcDrawer::visualId>("visualId")
        .Field<&ArcDrawer::missilePrefab>("missilePrefab")
        .Field<&ArcDrawer::arcLengthStat>("arcLengthStat")
        .ComponentRef<&ArcDrawer::ability>("ability")
        .ComponentRef<&ArcDrawer::boot>("boot")
        .ComponentRef<&ArcDrawer::spawn>("spawn")
        .ComponentRef<&ArcDrawer::shootAbility>("shootAbility")
        .ComponentRef<&ArcDrawer::loader>("loader")
        .ComponentRef<&ArcDrawer::team>("team")
        .ComponentRef<&ArcDrawer::enabler>("enabler")
        .ComponentRef<&ArcDrawer::health>("health")
        .ComponentRef<&ArcDrawer::aimer>("aimer");
}

void ArcDrawer::OnEnable() {
    if (NetServer::Active()) return;
    ability->OnAbilityActivate += {this, &ArcDrawer::OnAbilityActivate};
    aimer->OnShowArc += {this, &ArcDrawer::OnShowArc};
}

void ArcDrawer::OnDisable() {
    ability->OnAbilityActivate -= {this, &ArcDrawer::OnAbilityActivate};
    aimer->OnShowArc -= {this, &ArcDrawer::OnShowArc};
}

void ArcDrawer::OnStart() {
    if (NetServer::Active()) {
        loader->OnStatsLoaded += {this, &ArcDrawer::BuildCopy};
        return;
    }
    // A rejoining client may get its towers before it knows its own side.
    team->Origin()->OnOwnershipSet.Add(this, [this](Ownership owner) {
        // Only the owner gets a preview, so for other towers the component switches itself off and
        // builds no copy.
        if (owner != Ownership::Mine) return SetEnabled(false);
        boot->Depend(aimerId, {this, [this](Ref<Object> indicator) { enabler->SetActive(indicator, true); }});
        loader->OnStatsLoaded += {this, &ArcDrawer::BuildCopy};
    });
}

void ArcDrawer::BuildCopy() {
    arcLength = loader->Get(arcLengthStat);
    missile = Instantiate(missilePrefab);
    // The copy goes with the tower's death, after which `SimulateShot` and `OnShowArc` find no
    // missile and do nothing.
    health->DestroyOnDeath().push_back(missile);
    spawn->InitObject(*missile);

    missileDrawer = missile->GetComponent<MissileDrawer>();
    missileDrawer->SetDrawer(this);
    missileDrawer->Simulating = true;
    // The copy may move only when `Simulate` moves it; its own physics step would shift it between
    // predictions.
    missile->GetComponent<LocalPhysicsStep>()->SetEnabled(false);
    missile->GetComponent<Bootstrapper>()->Depend(visualId, [](Ref<Object> visual) { visual->SetActive(false); });
    // With its collider off, the copy can't be hit by anything in the world. Not every missile has
    // one.
    if (const Ref<Collider> collider = missile->GetComponent<Collider>()) collider->SetEnabled(false);
    // The computer opponent flies the server's copy, which must be awake for that.
    OnShowArc(NetServer::Active());
}

void ArcDrawer::OnShowArc(bool show) {
    if (!missile) return;
    missile->SetActive(show);
    isShowingArc = show;
}

void ArcDrawer::OnAbilityActivate() {
    // Works with the arc already hidden too, because `OnFrame` leaves the cache alone while
    // nothing is shown. The fixed alpha replaces the fade at both ends.
    lastActivatedPositions = positionsCache;
    for (DotEntry& dot : lastActivatedPositions) dot.Alpha = kLastActivatedDotAlpha;
}

std::optional<SimulationResult> ArcDrawer::SimulateShot(int samples, float dt, const SampleCallback& callback,
                                                        Vec2 direction, float power) {
    if (!missile) return std::nullopt;
    // The start follows from the given direction, not from the present aim, so a caller can try
    // out other shots. Position and velocity are set anew each time, since the last flight left
    // the copy at its end.
    missile->SetPosition(aimer->GetStartingPosition(direction));
    shootAbility->InitObject(*missile, direction, power, true);
    const int steps = missileDrawer->Simulate(samples, dt, callback);
    return SimulationResult{steps, missile->Position().XY()};
}

void ArcDrawer::OnFrame() {
    if (NetServer::Active()) return;
    // Runs while the arc is hidden too. A frame of 0.25 seconds adds 2.5 steps: starting from 0,
    // the offset moves on by 2 and 0.5 stays as the fraction. The offset wraps at the spacing,
    // where the dots have reached the places of their predecessors.
    for (curDotMoveCooldown += Time::Delta() * kDotMoveSpeed; curDotMoveCooldown > 1; curDotMoveCooldown -= 1) {
        dotOffset = (dotOffset + 1) % kDotSpacing;
    }
    if (!isShowingArc || App::Closing()) return;

    positionsCache.clear();
    doesHitTutorialTarget = false;
    // Uses the fixed time step rather than the frame's, so the predicted path doesn't change with
    // the frame rate.
    const auto result = SimulateShot(arcLength->IntValue(), FramerateManager::CurrentFixedDt(),
                                     {this, &ArcDrawer::OnSample}, aimer->Direction(), aimer->Power());
    if (!result) return;
    // The dots of the next frame are faded and sized by this length.
    lastNumSamples = result->NumSamples;

    const Color verdict = doesHitTutorialTarget ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    DrawDots(lastActivatedPositions, Color::White());
    DrawDots(positionsCache, TutorialTarget ? verdict : Color::White());
}

void ArcDrawer::OnSample(int sample, Vec2 position, bool jump, std::span<const CastHit> hits) {
    if (sample == 0 || jump) {
        // The first sample has no predecessor, and after a jump the old one lies across the gap.
        // One step back along the velocity stands in, so the dot keeps its heading and isn't drawn
        // in between.
        lastPosition = position - missile->GetComponent<Movement>()->MoveDirection * FramerateManager::CurrentFixedDt();
    }
    // An offset of 3 picks samples 3, 13, 23 and so on. Samples below the offset give a negative
    // remainder, never 0.
    if ((sample - dotOffset) % kDotSpacing == 0) AddDot(sample, position);
    // Must follow `AddDot`, which places the dot between the previous sample and this one.
    lastPosition = position;

    if (!TutorialTarget) return;
    for (const CastHit& hit : hits) {
        if (hit.collider && TutorialTarget == &hit.collider->GetObject()) doesHitTutorialTarget = true;
    }
}

void ArcDrawer::AddDot(int sample, Vec2 position) {
    // Where this flight ends isn't known yet, so the dots fade towards the end of the last one.
    if (lastNumSamples == 0) lastNumSamples = arcLength->IntValue();
    // Before the first finished flight the stat's full length serves instead, which also keeps the
    // divisions below from using 0.
    const auto length = static_cast<float>(lastNumSamples);
    const float along = static_cast<float>(sample) + curDotMoveCooldown;
    const bool nearAnEnd = sample < kAlphaSamples || lastNumSamples - sample < kAlphaSamples;
    // With a length of 100, sample 2 and a fraction of 0.5, the dot lies at 2.5 steps and gets
    // alpha 2.5 / 5 = 0.5. If this flight outlasts the previous one, dots beyond the old end clamp
    // to alpha 0 for the frame. Size shrinks from 1 at the muzzle to 0.5 at the end.
    positionsCache.push_back({
        .Position = LerpUnclamped(lastPosition, position, curDotMoveCooldown),
        .Velocity = position - lastPosition,
        .Alpha = nearAnEnd ? Clamp01(std::min(along, length - along) / kAlphaSamples) : kDefaultDotAlpha,
        .Size = 1 - 0.5f * along / length,
    });
}

void ArcDrawer::DrawDots(const std::vector<DotEntry>& dots, Color color) const {
    for (const DotEntry& dot : dots) {
        // Negating the velocity turns the sprite by half a turn, so the dots' heading depends on
        // the camera flip.
        const Vec2 heading = CameraFlipSetting::Flip ? dot.Velocity : -dot.Velocity;
        IMGUI::DrawSprite(arcDotSprite, dot.Position, Quat::Euler(0, 0, heading.Angle()), {dot.Size, dot.Size},
                          color.WithAlpha(dot.Alpha), {"UI", IMGUISpriteOrder::ArcDot}, true);
    }
}

}  // namespace tarnex
