#pragma once

#include <optional>
#include <string>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/event.h"
#include "metagame_ui/cards/entity_selection_entry.h"

namespace tarnex {

class ContentId;
class Entity;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerEntityDecks;
class PlayerLeague;
class RarityFrameMapping;
class Sprite;
class Stat;
class UiImage;

/// Dims a card that is in the deck, or that the player doesn't own. While disabled it leaves `InDeck` alone.
class EntityInDeckMarker : public ZBBehaviour {
public:
    static void Describe(Type<EntityInDeckMarker>& type);

    /// Never for the cards that join every deck by themselves.
    [[nodiscard]] bool IsInDeck() const;

    /// The state last shown.
    bool InDeck = false;
    EmptyEvent whenInDeck;
    EmptyEvent whenOutOfDeck;

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

    Ref<EntitySelectionEntry> entry;
    Color inDeckColor = Color::White();
    Color normalColor = Color::White();
    Ref<UiImage> image;
    Ref<PlayerEntityDecks> decks;
};

class EntityEnergyCostDisplay : public ZBBehaviour {
public:
    static void Describe(Type<EntityEnergyCostDisplay>& type);

private:
    void OnCreate() override;
    void Show(EntityItemPtr item);

    Ref<LocalizedTextSetter> cost;
    /// What is hidden for a card that isn't owned; by default the text's own object.
    Ref<Object> costRoot;
    Ref<Stat> costStat;
    Ref<EntitySelectionEntry> entry;
};

class EntityLevelDisplay : public ZBBehaviour {
public:
    static void Describe(Type<EntityLevelDisplay>& type);

private:
    void OnCreate() override;
    void Show(EntityItemPtr item);

    Ref<LocalizedTextSetter> label;
    Ref<ContentId> labelId;
    bool setColor = false;
    Ref<RarityFrameMapping> rarityMapping;
    Ref<EntitySelectionEntry> entry;
    std::optional<TarnexMetagame::Lifetime> watching;
};

/// Says in which league a card unlocks, or that it is coming soon.
class EntityLockedDisplay : public ZBBehaviour {
public:
    static void Describe(Type<EntityLockedDisplay>& type);

private:
    void OnStart() override;
    void Refresh();
    [[nodiscard]] std::string UnlockingLeagueName(const Entity& entity) const;

    Ref<LocalizedTextSetter> text;
    Ref<ContentId> unlocksAtId;
    Ref<ContentId> comingSoonId;
    bool onlyShowIfComingSoon = false;
    Ref<EntitySelectionEntry> entry;
    Ref<PlayerLeague> playerLeague;
};

/// The bar of spare copies against those that the next level takes.
class CardCountDisplay : public ZBBehaviour {
public:
    static void Describe(Type<CardCountDisplay>& type);

    void SetBarSprite(Ref<Sprite> sprite);

private:
    void OnCreate() override;
    void Watch(EntityItemPtr item);
    void Refresh();
    void SetShown(bool shown) const;

    Ref<LocalizedTextSetter> cardCountText;
    Ref<UiImage> _cardCountBar;
    /// Optional: takes the fill amount instead of the bar.
    Ref<UiImage> _cardCountBarFillOverride;
    Ref<UiImage> arrow;
    /// Optional: shown and hidden with the rest.
    Ref<Object> track;
    Ref<Stat> updateCardCost;
    Ref<PlaceholderId> ownedCards;
    Ref<PlaceholderId> neededCards;
    Ref<Sprite> upgradableArrow;
    Ref<Sprite> nonUpgradableArrow;
    Ref<Sprite> upgradableBar;
    Ref<Sprite> nonUpgradableBar;
    Ref<EntitySelectionEntry> entry;
    std::optional<TarnexMetagame::Lifetime> watching;
};

enum class FrameType { Normal, NoCost, Pure, Locked };
TARNEX_ENUM(FrameType, Normal, NoCost, Pure, Locked);

class CardRarityDisplay : public ZBBehaviour {
public:
    static void Describe(Type<CardRarityDisplay>& type);

private:
    void OnCreate() override;
    [[nodiscard]] Ref<Sprite> FrameOf(FrameType type) const;

    Ref<UiImage> frameImage;
    Ref<RarityFrameMapping> frameMapping;
    FrameType frameType = FrameType::Normal;
    FrameType frameTypeWhenLocked = FrameType::Locked;
    Ref<Sprite> lockedBacking;
    Ref<EntitySelectionEntry> entry;
};

/// Hides the card's face while it is empty, which bares the slot behind it.
class EmptyCardDisplay : public ZBBehaviour {
public:
    static void Describe(Type<EmptyCardDisplay>& type);

private:
    void OnCreate() override;

    Ref<Object> face;
    Ref<EntitySelectionEntry> entry;
};

/// The number of copies on offer.
class EntityQuantityDisplay : public ZBBehaviour {
public:
    static void Describe(Type<EntityQuantityDisplay>& type);

    void SetQuantity(int quantity);

private:
    Ref<LocalizedTextSetter> quantityText;
};

}  // namespace tarnex
