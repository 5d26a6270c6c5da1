#pragma once

#include <array>
#include <span>
#include <vector>

#include "battle/entities/bootstrapper.h"
#include "battle/towers/missiles/missile_reaction.h"
#include "events/serializable_event.h"

namespace tarnex {

class AbilityManager;
class GameLifeCycle;
class ScriptableLayerMask;
class TrailRenderer;

/// Sweeps a circle along the way that the missile made in each step, and hands what it meets to the reactions.
class MissileCollision : public Stepped<ZBBehaviour>, public IBootstrappable {
public:
    static void Describe(Type<MissileCollision>& type);

    /// The tower that fired. Its own shots never hit it.
    [[nodiscard]] const Ref<Object>& ParentTower() const { return parentTower; }
    void SetParentTower(const Ref<Object>& tower);
    /// The hits of the last step that had anything near.
    [[nodiscard]] std::span<const CastHit> HitsThisSample() const { return hitsThisSample; }

    /// After a jump or a turn: the next sweep starts here.
    void Reset();
    void PrepareForSimulation() { hitsThisSample.clear(); }
    void Bootstrap(Bootstrapper& boot) override;

    Signal<> OnReset;

private:
    void OnCreate() override;
    void OnStart() override { previousPosition = Position(); }
    void OnDestroy() override;
    void OnValidate() override;
    void OnPhysicsStep(float dt) override;

    [[nodiscard]] Vec2 Position() const { return GetObject().Position().XY(); }
    [[nodiscard]] bool MatchHasEnded();
    [[nodiscard]] bool OnlyGrazes(const Object& target) const;
    void Dispatch(const CastHit& hit);
    void ReportMissing(const char* list) const;

    float radius = 0.2f;
    /// Ground counts only once the missile's centre has entered it.
    bool doTinyLandChecks = true;
    Ref<ScriptableLayerMask> layerMask;
    LayerMask worldLayerMask;
    LayerMask additionalLayers;
    Ref<BootstrapId> trailId;
    MissileReactions reactors;
    MissileReactions endReactors;
    /// When the object is destroyed, which is a while after its flight has ended.
    EmptyEvent onExplode;

    Vec2 previousPosition;
    std::array<CastHit, 30> sweepHits;
    std::vector<CastHit> hitsThisSample;
    Ref<TrailRenderer> trail;
    Ref<Object> parentTower;
    Ref<AbilityManager> parentAbilityManager;
    Ref<GameLifeCycle> match;
};

/// Ends a missile's flight, once.
class DestructionHandler : public ZBNetworkBehaviour {
public:
    static void Describe(Type<DestructionHandler>& type);

    /// `doReactions` says that the missile ended by its own course; false that something else stopped it.
    void MissileDestroy(const CastHit& hit, bool doReactions);
    /// Ends a real flight where the missile is, as if it had been shot down. False for a preview's flight, which goes
    /// on.
    bool Interrupt();

private:
    void RunReactions(const MissileReactions& reactions, const char* list, const CastHit& hit);
    void Remove();

    /// Marks the end of a previewed flight.
    Ref<Sprite> destructionSprite;
    Vec2 destructionSpriteScale;
    MissileReactions reactIfNotInterrupted;
    MissileReactions reactAlways;
    MissileReactions reactIfInterrupted;
    Ref<MissileDrawer> drawer;
    bool ending = false;
};

/// A child that stays behind when its missile ends, so that smoke and trails fade instead of vanishing.
class Detachable : public ZBBehaviour {
public:
    static void Describe(Type<Detachable>& type);

    void Detach();

private:
    bool stopParticleOnDetach = true;
    bool destroyAfterDetach = true;
    float destructionTime = 1;
};

}  // namespace tarnex
