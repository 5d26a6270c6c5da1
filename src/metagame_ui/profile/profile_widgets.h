/*
 * Declares the widgets that each show one piece of a profile. PlayerDependency does the shared
 * work: it holds the PlayerObject and subscribes to it on start, so a subclass just overrides
 * Setup and describes its own fields. The widgets keep no copy of the record; what they need, they
 * read during the call.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;
class EntityDB;
class EntityId;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerObject;
struct PlayerProfileData;
class SimpleCardObject;
class Stat;
class UiImage;

/// Shows one aspect of the profile's record.
class PlayerDependency : public ZBBehaviour {
public:
    static void Describe(Type<PlayerDependency>& type);

    // Called with the record each time one is set, so an override must replace what it showed
    // before. The base version does nothing.
    virtual void Setup(const PlayerProfileData& record) {}

protected:
    // Has to be assigned before OnStart, which uses it without a check. Subclasses can also read
    // IsVIP from it.
    Ref<PlayerObject> playerObject;

private:
    void OnStart() override;
};

class PlayerNameDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerNameDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    Ref<LocalizedTextSetter> playerName;
    // Shown when the record has no display name.
    Ref<ContentId> defaultName;
    Ref<LocalizationManager> localizationManager;
};

class PlayerStatisticDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerStatisticDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    // Name of the statistic to look up, spelled exactly as in the record; a name that isn't found
    // shows 0.
    std::string key;
    Ref<LocalizedTextSetter> text;
};

class PlayerWinPercentDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerWinPercentDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    Ref<LocalizedTextSetter> text;
};

class PlayerLeagueDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerLeagueDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    // Gets the sprite of the league that the player's "Planet" statistic selects.
    Ref<UiImage> playerPlanetLeagueImage;
};

class PlayerShipDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerShipDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    Ref<LocalizedTextSetter> playerShipHealth;
    // Identifies the ship in the entity database and in the player's inventory, where its level is
    // found.
    Ref<EntityId> shipBuilding;
    Ref<Stat> healthStat;
};

class PlayerDeckDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerDeckDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    // Its children belong to this widget: Setup destroys them all before adding cards, so nothing
    // else should be placed under it.
    Ref<Object> deckGrid;
    Ref<SimpleCardObject> cardPrefab;
};

/// Hides the card and its name for a player who has placed none.
class PlayerFavoriteCardDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerFavoriteCardDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    Ref<SimpleCardObject> card;
    Ref<LocalizedTextSetter> cardName;
};

/// Counts the local player's cards, whoever's profile this is.
class PlayerCardsFoundDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerCardsFoundDisplay>& type);
    void Setup(const PlayerProfileData& record) override;

private:
    Ref<LocalizedTextSetter> text;
    // These ids name two placeholders within the same text, so they have to differ for both
    // numbers to show.
    Ref<PlaceholderId> foundId;
    Ref<PlaceholderId> toFindId;
    Ref<EntityDB> entityDb;
};

/// Keeps the last player's details out of sight until the record arrives.
class PlayerHideOnAwakeMissingDisplay : public PlayerDependency {
public:
    static void Describe(Type<PlayerHideOnAwakeMissingDisplay>& type);
    void Setup(const PlayerProfileData& record) override { SetShown(true); }

private:
    // Runs on each enabling, so a popup that is opened again starts out hidden until Setup is
    // called with a record.
    void OnEnable() override { SetShown(false); }
    void SetShown(bool shown) const;

    std::vector<Ref<Object>> toHide;
    /// Optional: shown in their place.
    Ref<Object> waiting;
};

}  // namespace tarnex
