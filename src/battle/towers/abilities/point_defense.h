#pragma once

#include <array>
#include <string>

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class Aimer;
class SkeletonData;
class SpawnAbility;
class SpineAnimationState;
class SpineSequencer;
class StatLoader;
class TeamProxy;
class TowerSpineController;
class VisualSpine;

/// An activation opens a watch over a cone, which lasts until the tower has sent all its rounds after enemy shots.
class PointDefense : public ZBNetworkBehaviour {
public:
    static void Describe(Type<PointDefense>& type);

    void OnAbilityActivate();
    void EndActivate();
    void AimCone(Object& target) const;
    /// Server.
    [[nodiscard]] bool Running() const { return running; }

private:
    enum class MissileSkin { ZeroMissile = 0, OneMissile = 1, TwoMissile = 2 };
    static constexpr std::size_t kNonAllocSize = 5;

    void OnStart() override;
    void OnFrame() override;
    void OnValidate() override;
    void OnStatsLoaded();
    [[nodiscard]] Ref<Object> MakeCone();
    [[nodiscard]] Ref<Object> FindTarget() const;
    void Intercept(const Ref<Object>& target);
    [[nodiscard]] int RoundsLimit() const;
    void ShowMagazine(MissileSkin skin);

    void RpcTriggerReload();
    void RpcEndActivate() { EndActivate(); }
    void RpcTriggerFire(int currentRounds);

    LayerMask mask;
    Ref<Stat> rangeStat;
    /// The cone's whole width.
    Ref<Stat> angleStat;
    Ref<Stat> roundsStat;
    /// Of radius 1, with its middle 45 degrees below the x axis.
    Ref<Object> spriteObjectPrefab;
    Color previewConeColor = Color::White();
    Ref<VisualSpine> visualSpine;
    Ref<SkeletonData> skeletonDataAsset;
    /// By `MissileSkin`.
    std::array<std::string, 3> skinStates;
    Ref<SpineAnimationState> reloadState;
    Ref<SpineAnimationState> finalShot;
    Ref<SpawnAbility> spawn;
    Ref<Aimer> aimer;
    Ref<StatLoader> loader;
    Ref<TeamProxy> team;
    Ref<SpineSequencer> sequencer;
    Ref<TowerSpineController> spineController;

    /// A slot frees itself when its object is destroyed.
    std::array<Ref<Object>, kNonAllocSize> targetted;
    Ref<Object> cone;
    Ref<Object> previewCone;
    StatValuePtr range;
    StatValuePtr angle;
    StatValuePtr rounds;
    Vec2 runningDirection;
    int curRounds = 0;
    bool running = false;
    bool ready = false;
    bool needsReload = false;
};

}  // namespace tarnex
