#pragma once

#include "base/curve.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/visuals/visual_spine.h"
#include "battle/match/stats/stat_value.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class AOIDarkener;
class AoeSpellData;
class BootstrapId;
class BuildIconManager;
class ContentId;
class EntityGhostText;
class EntityId;
class GameGrid;
class LocalUser;
class LocalizedTextSetter;
class PlaceholderId;
class PlacementLocationRestrictor;
class PlayerCurrency;
class SkinSync;
class SpriteRenderer;
class Stat;
class StaticEntityStatLoader;
class Team;

/// Announces which card the local player is dragging, to the components beside it that show it on the field.
class EntityGhost : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<EntityGhost>& type);

    /// At every change of the input's state; null without a card.
    Signal<const EntityPtr&> OnNewEntity;
    EntityPtr CurrentEntity;

    Ref<tarnex::GameGrid> GameGrid;
    /// These are the local player's, from when their user object has arrived.
    Ref<tarnex::PlayerCurrency> PlayerCurrency;
    Ref<StaticEntityStatLoader> EntityStats;
    Ref<Team> PlayerTeam;
    Ref<PlacementLocationRestrictor> Restrictor;
    Ref<UserInputState> InputState;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void Follow(const Ref<LocalUser>& user);
    void OnStateChange(UserInputState::Mode mode);

    Ref<AOIDarkener> darkener;
    Ref<EntityGhostText> ghostText;
};

/// The dragged card's name and level.
class EntityGhostText : public ZBBehaviour {
public:
    static void Describe(Type<EntityGhostText>& type);

    void SetUp(const EntityPtr& entity);

private:
    void OnCreate() override;
    void OnLateFrame() override;

    Ref<Object> infoRoot;
    Ref<LocalizedTextSetter> nameText;
    Ref<LocalizedTextSetter> levelText;
    Ref<PlaceholderId> levelId;
    Ref<ContentId> levelContentId;
    std::vector<Ref<EntityId>> turretBlackList;
    /// Where the texts stand in the label when it fits in the view.
    Vec3 nameAt;
    Vec3 levelAt;
};

/// A pale tower that glides to the node where the card would land.
class EntityGhostTowerVisual : public ZBBehaviour {
public:
    static void Describe(Type<EntityGhostTowerVisual>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnNewEntity(const EntityPtr& card);
    void Dress(VisualGhost& part, const Ref<BootstrapId>& id) const;

    float lerpSpeed = 10;
    /// Its scale is the radius of the influence.
    Ref<Object> aoiRoot;
    Ref<Object> towerVisual;
    Ref<VisualGhost> visualGhostHead;
    Ref<VisualGhost> visualGhostBase;
    Ref<Stat> costStat;
    Ref<Stat> aoiRadiusStat;
    Ref<Object> cantAffordGameObject;
    Ref<BootstrapId> visualHeadID;
    Ref<BootstrapId> visualBaseID;
    Ref<EntityGhost> ghost;
    Ref<SkinSync> skinSync;
    EntityPtr entity;
    StatValuePtr entityCost;
    StatValuePtr entityAoiRadius;
};

/// The circle that a dragged spell would cover.
class EntityGhostSpellVisual : public ZBBehaviour {
public:
    static void Describe(Type<EntityGhostSpellVisual>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnNewEntity(const EntityPtr& card);

    Ref<Object> aoeRangeVisual;
    /// The card's name and level, which stand above the circle while a spell is dragged.
    Ref<Object> label;
    /// From the circle's top to the label's root.
    float labelGap = 0;
    Ref<EntityGhost> ghost;
    Ref<AoeSpellData> aoe;
};

/// Marks every node that would take the dragged card, brightest near the ghost.
class EntityGhostWrenches : public ZBBehaviour {
public:
    static void Describe(Type<EntityGhostWrenches>& type);

private:
    void OnCreate() override;
    void OnFrame() override;
    void Refresh();
    void HideIconsFrom(std::size_t first);

    float requiredDifference = 1;
    float highlightRadius = 4;
    float baseWrenchTransparency = 0;
    Ref<EntityGhost> ghost;
    Ref<BuildIconManager> iconManager;
    Vec3 lastPosition;
    std::vector<Ref<SpriteRenderer>> activeIcons;
};

/// Pulses a node's mark, in step with all others.
class BuildIconVisual : public ZBBehaviour {
public:
    static void Describe(Type<BuildIconVisual>& type);

    /// Grows the pulse by `factor`, for a spot that a lesson points out among a field's worth of icons.
    void SetEmphasis(float factor) { emphasis = factor; }

private:
    void OnFrame() override;

    Curve pulseCurve;
    float minScale = 1;
    float maxScale = 1.5f;
    float emphasis = 1;
};

}  // namespace tarnex
