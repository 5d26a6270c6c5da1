#pragma once

#include <optional>
#include <vector>

#include "battle/match/stats/stat_value.h"
#include "battle/towers/missiles/missile_drawer.h"

namespace tarnex {

class AbilityManager;
class Aimer;
class BootstrapId;
class Bootstrapper;
class Enabler;
class Health;
class ShootAbility;
class SpawnAbility;
class Sprite;
class StatLoader;
class TeamProxy;

struct DotEntry {
    Vec2 Position;
    /// The way that the shot makes in one step here.
    Vec2 Velocity;
    float Alpha = 0;
    float Size = 0;
};

struct SimulationResult {
    int NumSamples = 0;
    Vec2 EndPosition;
};

/// Shows the aiming player where the shot would go, by flying a hidden copy of the real missile in every frame.
class ArcDrawer : public ZBBehaviour {
public:
    static void Describe(Type<ArcDrawer>& type);

    /// None until the tower's stats are loaded, and after its death.
    std::optional<SimulationResult> SimulateShot(int samples, float dt, const SampleCallback& callback, Vec2 direction,
                                                 float power);

    /// The copy flies only while this is on, from the next frame. The server draws nothing either way.
    void OnShowArc(bool show);

    [[nodiscard]] const StatValuePtr& ArcLength() const { return arcLength; }
    /// The hidden copy that the preview flies, none until the tower's stats are loaded.
    [[nodiscard]] const Ref<Object>& Missile() const { return missile; }
    /// The dots of the present prediction.
    [[nodiscard]] const std::vector<DotEntry>& PositionsCache() const { return positionsCache; }

    /// While there is one, the dots are green if the shot would touch it and red if not.
    Ref<Object> TutorialTarget;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override { Destroy(missile); }

    void BuildCopy();
    void OnAbilityActivate();
    void OnSample(int sample, Vec2 position, bool jump, std::span<const CastHit> hits);
    void AddDot(int sample, Vec2 position);
    void DrawDots(const std::vector<DotEntry>& dots, Color color) const;

    Ref<Sprite> arcDotSprite;
    Ref<BootstrapId> aimerId;
    Ref<BootstrapId> visualId;
    Ref<Object> missilePrefab;
    Ref<Stat> arcLengthStat;
    Ref<AbilityManager> ability;
    Ref<Bootstrapper> boot;
    Ref<SpawnAbility> spawn;
    Ref<ShootAbility> shootAbility;
    Ref<StatLoader> loader;
    Ref<TeamProxy> team;
    Ref<Enabler> enabler;
    Ref<Health> health;
    Ref<Aimer> aimer;

    StatValuePtr arcLength;
    /// The dots drift: they sit on the steps of this remainder, and this fraction of the way to the next step.
    int dotOffset = 0;
    float curDotMoveCooldown = 0;
    bool isShowingArc = false;
    Vec2 lastPosition;
    bool doesHitTutorialTarget = false;
    int lastNumSamples = 0;
    Ref<Object> missile;
    Ref<MissileDrawer> missileDrawer;
    std::vector<DotEntry> lastActivatedPositions;
    std::vector<DotEntry> positionsCache;
};

}  // namespace tarnex
