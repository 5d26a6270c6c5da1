/*
 * Creates a tower's territory disc and keeps its size, collider and look in step with the tower.
 * AreaOfInfluence instantiates the disc in Bootstrap, which must come before the radius callback
 * that uses it, and then ties the disc to death, building and falling. AreaOfInfluenceVisual
 * scales the disc and chooses its materials from the ownership and from the card being placed. The
 * server sizes the disc but does not subscribe to the colouring.
 */
#include "battle/match/map/area_of_influence.h"

#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/ground/ground_checker.h"
#include "engine/animation/tween.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "services/visuals/visual_animators.h"
#include "utilities/activator.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseWhiteness = 0.75f;
constexpr int kOwnSortingOrder = 1;
// The others' discs start here and add their ownership index, and an outline lies one above its
// inner part. Index 2 gives 7 and 8, while the player's own disc takes 1 and 2, beneath them.
constexpr int kOthersSortingOrder = 5;

}  // namespace

TARNEX_REGISTER(AreaOfInfluence);

void AreaOfInfluence::Describe(Type<AreaOfInfluence>& type) {
    type.Field<&AreaOfInfluence::radiusStat>("radiusStat")
        .Field<&AreaOfInfluence::visualPrefab>("visualPrefab")
        .Field<&AreaOfInfluence::aoiId>("aoiId")
        .Field<&AreaOfInfluence::lanternBlockerPrefab>("lanternBlockerPrefab")
        .Field<&AreaOfInfluence::lanternBlockerBuffer>("lanternBlockerBuffer")
        .ComponentRef<&AreaOfInfluence::health>("health")
        .ComponentRef<&AreaOfInfluence::stats>("stats");
}

void AreaOfInfluence::Bootstrap(Bootstrapper& boot) {
    visual = Instantiate(visualPrefab, Ref<Object>(GetObject()));
    // Replaces the instance's name with the plain name of the prefab.
    visual->SetName(visualPrefab->Name());
    boot.Register(aoiId, visual);
}

void AreaOfInfluence::OnStart() {
    // What needs the radius waits for this callback, since the stat may not be known yet at the
    // start.
    stats->Depend(radiusStat, {this, &AreaOfInfluence::OnRadiusKnown});
    if (const auto ground = GetComponent<GroundChecker>()) {
        ground->OnFallStarted += {this, &AreaOfInfluence::OnFallStarted};
        ground->OnFallEnded += {this, &AreaOfInfluence::OnFallEnded};
    }
}

void AreaOfInfluence::OnRadiusKnown(const StatValuePtr& value) {
    // Stored before the subscription below, because PlaceLanternBlocker reads it.
    radius = value;
    const Ref<Collider> territory = visual->GetComponent<Collider>(Reach::Children);
    // On death only the collider is switched off, so the territory ends while the visual object
    // itself remains. The lambda holds its own reference to the collider.
    health->OnDeath.Add(territory, [territory] { territory->SetEnabled(false); });
    if (const auto timer = GetComponent<BuildTimer>()) {
        // The blocker appears once the tower is built; without a BuildTimer this class never asks
        // for one.
        timer->OnBuiltBothOneTime += {this, &AreaOfInfluence::PlaceLanternBlocker};
    }
}

void AreaOfInfluence::PlaceLanternBlocker() {
    // Read once, at the time of building: a radius of 10 with the default buffer of 2 gives a
    // scale of 8. A later change of the radius does not resize the blocker.
    const float size = radius->Value() - lanternBlockerBuffer;
    Instantiate(lanternBlockerPrefab, Ref<Object>(GetObject()))->SetLocalScale({size, size, 1});
}

void AreaOfInfluence::OnFallStarted() { Activator::Request(GetObject(), visual, false); }

// Withdraws the tower's own request from OnFallStarted instead of switching the disc on directly.
void AreaOfInfluence::OnFallEnded() { Activator::EndRequest(GetObject(), visual); }

TARNEX_REGISTER(AreaOfInfluenceVisual);

void AreaOfInfluenceVisual::Describe(Type<AreaOfInfluenceVisual>& type) {
    type.Field<&AreaOfInfluenceVisual::insideColours>("insideColours")
        .Field<&AreaOfInfluenceVisual::outlineColours>("outlineColours")
        .Field<&AreaOfInfluenceVisual::friendlyInner>("friendlyInner")
        .Field<&AreaOfInfluenceVisual::friendlyOutline>("friendlyOutline")
        .Field<&AreaOfInfluenceVisual::enemyInner>("enemyInner")
        .Field<&AreaOfInfluenceVisual::enemyOutline>("enemyOutline")
        .Field<&AreaOfInfluenceVisual::highlightedInner>("highlightedInner")
        .Field<&AreaOfInfluenceVisual::highlightedOutline>("highlightedOutline")
        .Field<&AreaOfInfluenceVisual::aoiSpawnAnimationLength>("aoiSpawnAnimationLength")
        .Field<&AreaOfInfluenceVisual::radiusStat>("radiusStat")
        .Field<&AreaOfInfluenceVisual::inner>("inner")
        .Field<&AreaOfInfluenceVisual::outline>("outline")
        .ComponentRef<&AreaOfInfluenceVisual::team>("team");
}

void AreaOfInfluenceVisual::OnStart() {
    Display::OnStart();
    // The proxy needs its origin before the next line subscribes through it.
    team->SetOrigin(Root->GetComponent<Team>());
    if (!App::IsServer()) team->Origin()->OnOwnershipSet += {this, &AreaOfInfluenceVisual::OnOwnershipSet};
    if (const auto timer = Root->GetComponent<BuildTimer>(); timer && !App::IsServer()) {
        timer->OnBuiltBothOneTime += {this, &AreaOfInfluenceVisual::StartSpawnAnimationTimer};
    }
    // Runs on the server as well, because the territory's collider belongs to this disc and has to
    // have the right size there too.
    Root->GetComponent<StatLoader>()->Depend(radiusStat,
                                             {this, [this](const StatValuePtr& radius) {
                                                  GetObject().SetLocalScale({radius->Value(), radius->Value(), 0});
                                              }});
}

void AreaOfInfluenceVisual::OnOwnershipSet(Ownership owner) {
    SetColor(owner);
    const auto ghost = Singletons().TryGet<EntityGhost>();
    // Only the player's own discs react to the card in hand, and without an EntityGhost there is
    // none to follow.
    if (owner != Ownership::Mine || !ghost) return;
    ghost->OnNewEntity += {this, &AreaOfInfluenceVisual::Highlight};
    // A card may already be in hand when the ownership arrives, and its event would have been
    // missed.
    Highlight(ghost->CurrentEntity);
}

void AreaOfInfluenceVisual::SetColor(Ownership owner) {
    // Kept for PulseAOI, which looks up the plain colour by it. The colour arrays hold three
    // entries, so the ownership must lie in 0 to 2.
    colorIdx = static_cast<int>(owner);
    inner->SetSortingOrder(owner == Ownership::Mine ? kOwnSortingOrder : kOthersSortingOrder + colorIdx);
    outline->SetSortingOrder(inner->SortingOrder() + 1);
    inner->SharedMaterial()->SetMainColor(insideColours[colorIdx]);
    outline->SharedMaterial()->SetColor("_OutlineColor", outlineColours[colorIdx]);
    UpdateSharedMaterial(owner);
}

void AreaOfInfluenceVisual::UpdateSharedMaterial(Ownership owner) {
    inner->SetSharedMaterial(owner == Ownership::Mine ? friendlyInner : enemyInner);
    outline->SetSharedMaterial(owner == Ownership::Mine ? friendlyOutline : enemyOutline);
}

void AreaOfInfluenceVisual::Highlight(const EntityPtr& entityData) {
    // No card in hand means back to normal. The friendly pair is right here because only discs
    // owned by the player subscribe to the ghost.
    if (!entityData) return UpdateSharedMaterial(Ownership::Mine);
    inner->SetSharedMaterial(highlightedInner);
    outline->SetSharedMaterial(highlightedOutline);
}

void AreaOfInfluenceVisual::StartSpawnAnimationTimer() {
    Singletons().Get<TimerUtility>()->SetTimer(aoiSpawnAnimationLength,
                                               {this, &AreaOfInfluenceVisual::AoiSpawnAnimationComplete});
}

void AreaOfInfluenceVisual::AoiSpawnAnimationComplete() {
    GetComponent<MaterialColourAnimator>()->SetEnabled(false);
    // The event remembers the last ownership it fired, so it can be read here, long after it was
    // set.
    UpdateSharedMaterial(team->Origin()->OnOwnershipSet.SavedValue());
}

void AreaOfInfluenceVisual::PulseAOI(bool doPulse) {
    const Ref<Material> material = inner->SharedMaterial();
    const Color plain = insideColours[colorIdx];
    // A tint still running would compete with the new one for the same material's colour.
    Tweens::Kill(material);
    if (doPulse) {
        // Swings for ever between the plain colour and one three quarters of the way to white,
        // half a second each way. A channel of 0.2 peaks at 0.8.
        Tweens::Tint(material, Lerp(plain, Color::White(), kPulseWhiteness), kPulseSeconds)
            .SetLoops(Tween::kForever, LoopType::Yoyo);
    } else {
        // Fades back from whatever colour the stopped pulse had reached, instead of jumping.
        Tweens::Tint(material, plain, kPulseSeconds);
    }
}

}  // namespace tarnex
