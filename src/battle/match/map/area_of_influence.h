#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/team_id.h"
#include "battle/match/stats/stat_value.h"
#include "battle/presentation/display.h"

namespace tarnex {

class Health;
class Material;
class SpriteRenderer;
class StatLoader;
class TeamProxy;

/// Gives a tower the disc inside which its side may place cards.
class AreaOfInfluence : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<AreaOfInfluence>& type);

    void Bootstrap(Bootstrapper& boot) override;
    void PlaceLanternBlocker();
    /// The disc is off while its tower falls.
    void OnFallStarted();
    void OnFallEnded();

private:
    void OnStart() override;
    void OnRadiusKnown(const StatValuePtr& value);

    Ref<Stat> radiusStat;
    Ref<Object> visualPrefab;
    Ref<BootstrapId> aoiId;
    Ref<Object> lanternBlockerPrefab;
    /// How much smaller than the disc the part is that takes no lantern.
    float lanternBlockerBuffer = 2;
    Ref<Health> health;
    Ref<StatLoader> stats;
    Ref<Object> visual;
    StatValuePtr radius;
};

/// Sizes the disc, and draws it in the viewer's colours.
class AreaOfInfluenceVisual : public Display {
public:
    static void Describe(Type<AreaOfInfluenceVisual>& type);

    void SetColor(Ownership owner);
    void UpdateSharedMaterial(Ownership owner);
    /// With the card that the local player is placing, or none.
    void Highlight(const EntityPtr& entityData);
    /// All discs that share this one's material pulse with it.
    void PulseAOI(bool doPulse);
    void StartSpawnAnimationTimer();
    void AoiSpawnAnimationComplete();

private:
    void OnStart() override;
    void OnOwnershipSet(Ownership owner);

    /// By `Ownership`.
    std::array<Color, 3> insideColours;
    std::array<Color, 3> outlineColours;
    Ref<Material> friendlyInner, friendlyOutline;
    Ref<Material> enemyInner, enemyOutline;
    Ref<Material> highlightedInner, highlightedOutline;
    float aoiSpawnAnimationLength = 0;
    Ref<Stat> radiusStat;
    Ref<SpriteRenderer> inner;
    Ref<SpriteRenderer> outline;
    Ref<TeamProxy> team;
    int colorIdx = 0;
};

}  // namespace tarnex
