#pragma once

#include "battle/entities/entity_fwd.h"
#include "battle/match/stats/stat_value.h"
#include "engine/animation/easing.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class CanvasGroup;
class EntityId;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerCurrency;
class RarityFrameMapping;
class Stat;
class StaticEntityStatLoader;
class UiGraphic;
class UiImage;
class UiRect;

/// One card in the hotbar.
class HotbarEntry : public ZBBehaviour {
public:
    enum class EntryState { Default, CanAfford, CantAfford, Locked };

    /// The card's material reads a tint as hue, saturation and value.
    static constexpr Color HSVDefault{0, 0.5f, 0.5f, 1};
    static constexpr Color HSVBlackAndWhite{0, 0, 0.5f, 1};

    static void Describe(Type<HotbarEntry>& type);

    void Set(const EntityPtr& entity, bool isInteractable, int handIndex);
    void SetLocked(bool locked) { UpdateState(locked ? EntryState::Locked : EntryState::Default); }
    /// `Default` stands for whatever the player's energy allows.
    void UpdateState(EntryState state);
    [[nodiscard]] EntryState GetAffordabilityState() const;
    [[nodiscard]] bool Locked() const { return currentState == EntryState::Locked; }
    void ShowCostElement(bool show) { costElementContainer->SetActive(show); }

    [[nodiscard]] const EntityPtr& Data() const { return data; }
    /// -1 for the preview of the next card.
    [[nodiscard]] int Index() const { return index; }
    [[nodiscard]] bool Interactable() const { return interactable; }
    /// A card that doesn't cycle returns to the bar after it has been placed.
    [[nodiscard]] bool DoCycling() const { return doCycling; }
    [[nodiscard]] Ref<UiRect> CostTextTf() const;

    /// For every frame of a drag.
    void SetWouldPlace(bool would);
    void SlideUpFromBar();
    void SlideBackToBar(bool pressed);
    void EndPlacement() { SlideBackToBar(false); }

    Sequence AnimateIn(float animationDelay);
    Sequence AnimateOut(float animationDelay);
    void Tween(Vec2 position, Vec2 sizeDelta);
    void Reset();

    /// The slot that this sits in; none for the preview.
    Ref<Object> Container;

private:
    void OnFrame() override;
    void OnStatsLoaded();
    void ShowCost();
    void Land();
    void StopMoving();
    void Slide(Vec2 position, float scale, Ease scaleEase, float alpha);
    Sequence Rise(float fromY, float toY, Ease ease, float delay);

    EntityPtr data;
    int index = -1;
    bool interactable = false;
    bool doCycling = true;
    bool doRadial = true;
    /// On its way from the preview into its slot.
    bool flying = false;
    Ref<EntityId> lanternId;
    float nextCardTweenSpeed = 0.5f;
    float slideTweenSpeed = 0.3f;
    Vec2 wouldPlaceOffset;
    float pressedScale = 0.8f;
    Ref<UiImage> icon;
    Ref<UiGraphic> button;
    Ref<UiImage> overlay;
    Ref<PlaceholderId> dynamicValueId;
    Ref<LocalizedTextSetter> costText;
    Ref<Stat> costStat;
    Ref<UiImage> costElementImage;
    Ref<Object> costElementContainer;
    Ref<UiImage> frame;
    Ref<RarityFrameMapping> framesByRarity;
    Ref<CanvasGroup> group;
    Ref<UiRect> rect;
    Ref<StaticEntityStatLoader> stats;
    Ref<PlayerCurrency> currency;
    EntryState currentState = EntryState::Default;
    /// Null until the stats have loaded.
    StatValuePtr cost;
    /// What the present drag last asked for.
    std::optional<bool> wouldPlace;
};

/// Where the pointer picks a card up.
class HotbarEntryHitbox : public ZBBehaviour {
public:
    static void Describe(Type<HotbarEntryHitbox>& type);

    [[nodiscard]] const Ref<HotbarEntry>& Root() const { return root; }

private:
    Ref<HotbarEntry> root;
};

/// A card that is let go over this isn't placed.
class HotbarBacking : public ZBBehaviour {};

/// Shows the local player's hand, and the card that comes next. The rules are the `EntityHandManager`'s.
class HotbarManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<HotbarManager>& type);

    void OnNewHand(const std::vector<EntityPtr>& entities, const std::vector<int>& cardLocks,
                   const EntityPtr& nextEntity);
    void OnCycle(int index, const EntityPtr& newEntity, const EntityPtr& nextEntity);
    void SetNextCard(const EntityPtr& next);
    void SetCardLock(int index, bool locked);
    void UnsuccessfulPlacement(int index) { At(entries, index)->EndPlacement(); }
    [[nodiscard]] Ref<HotbarEntry> GetFirstHotbarEntry(const Ref<EntityId>& id) const;
    [[nodiscard]] const std::vector<Ref<HotbarEntry>>& Entries() const { return entries; }

    Signal<const std::vector<EntityPtr>&> OnNewHandSetup;
    /// For tutorials, to point at the energy bar.
    Ref<Object> EnergyArrow;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    [[nodiscard]] std::string CardIds() const;

    Ref<Object> entryParent;
    Ref<Object> containerPrefab;
    Ref<HotbarEntry> entryPrefab;
    Ref<Object> nextEntityContainer;
    Ref<Object> nextEntityRoot;
    std::vector<Ref<HotbarEntry>> entries;
    Ref<HotbarEntry> nextEntityEntry;
    std::string debugNameCache;
};

}  // namespace tarnex
