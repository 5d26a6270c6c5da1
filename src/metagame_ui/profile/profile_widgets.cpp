/*
 * Fills the parts of the profile popup from one player's record. On start each widget adds its
 * Setup to the PlayerObject, which calls it for a record that is already there and again for each
 * new one, so Setup has to cope with repeated calls. Statistics and card levels come from the
 * record, while stats and names of cards come from the local EntityDB. Ids that the database lacks
 * are skipped in the deck and hide the favourite card.
 */
#include "metagame_ui/profile/profile_widgets.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "battle/presentation/display_names.h"
#include "engine/canvas/ui_image.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/league_definition.h"
#include "metagame/player_league.h"
#include "metagame_ui/profile/player_profile.h"
#include "metagame_ui/roster/entity_selection.h"
#include "metagame_ui/small_widgets.h"

namespace tarnex {

namespace {

/// Null for a kind that this version doesn't have.
EntityPtr FindKind(const std::string& id) {
    // Find gives a pointer into the table, or null if the id is absent. It suits ids from a
    // player's record, which may name a card unknown here.
    const EntityPtr* entity = Singletons::MainInstance().Get<EntityDB>()->All().Find(id);
    return entity ? *entity : nullptr;
}

}  // namespace

TARNEX_REGISTER(PlayerDependency);

void PlayerDependency::Describe(Type<PlayerDependency>& type) {
    // Bound here once for the whole family; the derived Describe methods list just their own
    // fields.
    type.Field<&PlayerDependency::playerObject>("playerObject");
}

// Setup is virtual, so registering the base method still runs the override of the actual widget.
void PlayerDependency::OnStart() { playerObject->AddListener({this, &PlayerDependency::Setup}); }

TARNEX_REGISTER(PlayerNameDisplay);

void PlayerNameDisplay::Describe(Type<PlayerNameDisplay>& type) {
    type.Field<&PlayerNameDisplay::playerName>("playerName")
        .Field<&PlayerNameDisplay::defaultName>("defaultName")
        .SingletonRef<&PlayerNameDisplay::localizationManager>("localizationManager");
}

void PlayerNameDisplay::Setup(const PlayerProfileData& record) {
    // A record without a name, such as a leaderboard row that has none, shows the localized
    // default.
    const std::string name =
        record.DisplayName.empty() ? localizationManager->GetLocalizedTextString(defaultName) : record.DisplayName;
    DisplayName::SetupPlayerNameUI(playerObject->IsVIP, name, playerName, PlaceholderId::Dynamic);
}

TARNEX_REGISTER(PlayerStatisticDisplay);

void PlayerStatisticDisplay::Describe(Type<PlayerStatisticDisplay>& type) {
    type.Field<&PlayerStatisticDisplay::key>("key").Field<&PlayerStatisticDisplay::text>("text");
}

void PlayerStatisticDisplay::Setup(const PlayerProfileData& record) {
    // A statistic that the record lacks is shown as 0.
    text->SetValue(PlaceholderId::Dynamic, record.Statistic(key));
}

TARNEX_REGISTER(PlayerWinPercentDisplay);

void PlayerWinPercentDisplay::Describe(Type<PlayerWinPercentDisplay>& type) {
    type.Field<&PlayerWinPercentDisplay::text>("text");
}

void PlayerWinPercentDisplay::Setup(const PlayerProfileData& record) {
    // The text receives the fraction between 0 and 1, for example 0.75, and not a number out of
    // 100.
    text->SetValue(PlaceholderId::Dynamic, record.WinFraction());
}

TARNEX_REGISTER(PlayerLeagueDisplay);

void PlayerLeagueDisplay::Describe(Type<PlayerLeagueDisplay>& type) {
    type.Field<&PlayerLeagueDisplay::playerPlanetLeagueImage>("playerPlanetLeagueImage");
}

void PlayerLeagueDisplay::Setup(const PlayerProfileData& record) {
    // The planet is copied into the callback, which therefore doesn't depend on the record still
    // existing when the service is handed over. A missing statistic asks for index 0.
    Singletons().Depend<PlayerLeague>(this, [this, planet = record.Statistic("Planet")](Ref<PlayerLeague> service) {
        playerPlanetLeagueImage->SetSprite(At(service->Leagues(), planet).Definition->LeagueSprite);
    });
}

TARNEX_REGISTER(PlayerShipDisplay);

void PlayerShipDisplay::Describe(Type<PlayerShipDisplay>& type) {
    type.Field<&PlayerShipDisplay::playerShipHealth>("playerShipHealth")
        .Field<&PlayerShipDisplay::shipBuilding>("shipBuilding")
        .Field<&PlayerShipDisplay::healthStat>("healthStat");
}

void PlayerShipDisplay::Setup(const PlayerProfileData& record) {
    // The ship is configured on the widget and not taken from the record, which supplies only its
    // level. A ship missing from the inventory is shown with its level 1 health.
    const EntityPtr ship = Singletons().Get<EntityDB>()->All().At(shipBuilding->Id());
    playerShipHealth->SetValue(PlaceholderId::Dynamic,
                               ship->GlobalStats().value().ByLevel(healthStat, record.LevelOf(ship->ID())));
}

TARNEX_REGISTER(PlayerDeckDisplay);

void PlayerDeckDisplay::Describe(Type<PlayerDeckDisplay>& type) {
    type.Field<&PlayerDeckDisplay::deckGrid>("deckGrid").Field<&PlayerDeckDisplay::cardPrefab>("cardPrefab");
}

void PlayerDeckDisplay::Setup(const PlayerProfileData& record) {
    // Clears the cards of the previous record first, or a second call would add the new deck to
    // the old one. The loop runs over a copy of the children because destroying them changes the
    // original list.
    for (const Ref<Object>& card : deckGrid->CopyOfChildren()) Destroy(card);
    for (const std::string& id : record.CurrentDeck) {
        // An unknown card leaves no gap: a deck of eight ids with one unknown shows seven cards.
        if (const EntityPtr entity = FindKind(id))
            Instantiate(cardPrefab, deckGrid)->Setup(*entity, record.LevelOf(id));
    }
}

TARNEX_REGISTER(PlayerFavoriteCardDisplay);

void PlayerFavoriteCardDisplay::Describe(Type<PlayerFavoriteCardDisplay>& type) {
    type.Field<&PlayerFavoriteCardDisplay::card>("card").Field<&PlayerFavoriteCardDisplay::cardName>("cardName");
}

void PlayerFavoriteCardDisplay::Setup(const PlayerProfileData& record) {
    const EntityPtr favorite = FindKind(record.FavoriteCard());
    // Switched in both directions, so that a record with a favourite brings back what an earlier
    // one without had hidden.
    card->GetObject().SetActive(favorite != nullptr);
    cardName->GetObject().SetActive(favorite != nullptr);
    if (!favorite) return;
    card->Setup(*favorite, record.LevelOf(favorite->ID()));
    cardName->SetContentId(favorite->Localization().value().DisplayNameContent);
}

TARNEX_REGISTER(PlayerCardsFoundDisplay);

void PlayerCardsFoundDisplay::Describe(Type<PlayerCardsFoundDisplay>& type) {
    type.Field<&PlayerCardsFoundDisplay::text>("text")
        .Field<&PlayerCardsFoundDisplay::foundId>("foundId")
        .Field<&PlayerCardsFoundDisplay::toFindId>("toFindId")
        .SingletonRef<&PlayerCardsFoundDisplay::entityDb>("entityDb");
}

void PlayerCardsFoundDisplay::Setup(const PlayerProfileData& record) {
    int entitiesFound = 0;
    int totalEntities = 0;
    for (const auto& [id, entity] : entityDb->All()) {
        try {
            // Reset for each entity, since ShouldShowInRosterScreen reports ownership through this
            // argument. The two counts are taken independently: its return value feeds the total
            // and the argument feeds the found number.
            bool owns = false;
            if (EntitySelection::ShouldShowInRosterScreen(*entity, owns)) ++totalEntities;
            if (owns) ++entitiesFound;
        } catch (const std::exception& error) {
            LogError("Error loading %: %", id, error.what());
        }
    }
    text->SetValue(foundId, entitiesFound);
    text->SetValue(toFindId, totalEntities);
}

TARNEX_REGISTER(PlayerHideOnAwakeMissingDisplay);

void PlayerHideOnAwakeMissingDisplay::Describe(Type<PlayerHideOnAwakeMissingDisplay>& type) {
    type.Field<&PlayerHideOnAwakeMissingDisplay::toHide>("toHide").Field<&PlayerHideOnAwakeMissingDisplay::waiting>(
        "waiting");
}

void PlayerHideOnAwakeMissingDisplay::SetShown(bool shown) const {
    for (const Ref<Object>& object : toHide) object->SetActive(shown);
    // The placeholder object is the reverse of the list: it is on while the details are off.
    if (waiting) waiting->SetActive(!shown);
}

}  // namespace tarnex
