/*
 * Checks and applies a player's changes to card levels, decks and the ship's skin. Each Execute
 * returns an empty string when the change is made, and otherwise the reason for refusing it. The
 * checks come before the first write, so a refused action leaves the player's data as it was. A
 * new check belongs above the writes for the same reason.
 */
#include "metagame_rules/actions/card_actions.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

constexpr const char* kDefaultSkin = "SkinDefault";

/// Why the card may not go into the deck, or null.
const char* DeckObjection(const Player& player, const EntityDeck& deck, const std::string& id) {
    // Looks through the whole deck, the target position included, so putting a card where it
    // already is counts as a duplicate too.
    if (deck.Entities.Find([&](const DString& position) { return position.Value() == id; })) return "Duplicate!";
    const EntityDefinition& definition = player.TitleData->Entities.At(id);
    if (definition.ComingSoon) return "Coming soon!";
    if (definition.IncludedAutomatically) return "Included automatically!";
    if (definition.HiddenFromRoster) return "Hidden From Roster!";
    return nullptr;
}

}  // namespace

// The ship goes through the same steps as a card, but it needs a player level where a card needs
// spare copies. For the ship, shipLevel and level are the same number.
std::string UpgradeAction::Execute(Player& player) {
    const StringEntityStats& stats = player.TitleData->EntityStats.At(entityID);
    EntityItem& card = player.Item(entityID);
    const int shipLevel = player.Item(kShipId).CustomData.Level.Value();
    const bool isShip = entityID == kShipId;
    // The tables hold the step from a level to the next at that level's index, so their entry 0 is unused.
    const int level = card.CustomData.Level.Value();

    // This list starts with level 1 at index 0, unlike the stat tables, so a ship at level 3 reads
    // entry 2.
    if (isShip && player.Statistic("Level").Value() < At(player.TitleData->ShipLevels, level - 1).MinimumPlayerLevel) {
        return "Player tried to upgrade their ship but they didn't meet the player level requirement.";
    }
    if (shipLevel < stats.ByIndex("MinimumShipLevel", level)) {
        return "Player tried to upgrade entity that they didn't meet the minimum ship level requirement for.";
    }
    const double cardCost = isShip ? 0 : stats.ByIndex("UpgradeCardCost", level);
    // One copy has to stay behind. At a cost of 10, a player with 10 uses is refused because 9 is
    // less than 10, while 11 uses pass and leave 1.
    if (!isShip && card.RemainingUses.Value() - 1 < cardCost) {
        return "Player tried to upgrade entity that they didn't have enough cards for.";
    }
    const StatsWrapper prices = stats.Get("UpgradeCost");
    // With 10 entries the last usable index is 9, so level 9 can still rise to 10 and level 10 is
    // the highest.
    if (level >= prices.Length) return "Player tried to upgrade entity that is already at max level.";
    const int price = MathI::Round(prices.ByIndex(level));
    if (player.SoftCurrency().Value() < price) {
        return "Player tried to upgrade entity they don't have enough money for the upgrade for.";
    }

    const int cards = MathI::Round(cardCost);
    player.SoftCurrency().Subtract(price, "UnitUpgrade",
                                   Json::Object({{"Unit", entityID}, {"ToUnitLevel", level}, {"CardCost", cards}}));
    // The ship's card cost is 0, so its uses are left alone.
    if (cards > 0) card.RemainingUses.Subtract(cards);
    card.CustomData.Level.Set(level + 1);
    return {};
}

// An index equal to the count is already out of range, as both count from 0. The entity must be
// owned even for a removal.
std::string RosterChangeAction::Execute(Player& player) {
    if (!player.FindItem(EntityId)) return "Player tried adding/removing an entity they don't own.";
    const auto& decks = player.UserReadOnlyData.Decks.Value;
    if (RosterId >= decks.Count()) return "Player tried to access deck " + std::to_string(RosterId) + "!";
    const EntityDeck& deck = decks.Get(RosterId);
    if (DeckPosition >= deck.Count()) return "Player tried to set deck position " + std::to_string(DeckPosition) + "!";

    if (Command == "Remove") {
        // The position alone decides what is removed, and it becomes empty without the later ones
        // moving up.
        deck.Entities.Get(DeckPosition).Set(std::nullopt);
        return {};
    }
    if (Command != "Add") return "Command was out of range: " + Command;
    // The precise objection goes to the log, while the caller gets the general message.
    if (const char* objection = DeckObjection(player, deck, EntityId)) {
        Logger::LogWarning(objection);
        return "Not allowed to add " + EntityId + " to deck!";
    }
    deck.Entities.Get(DeckPosition).Set(EntityId);
    return {};
}

std::string SelectDeckAction::Execute(Player& player) {
    PlayerData& data = player.UserReadOnlyData;
    // With three decks, 0 to 2 are accepted.
    if (deck < 0 || deck >= data.Decks.Value.Count()) return "Deck selection invalid! " + std::to_string(deck);
    data.SelectedDeck.Value.Set(deck);
    return {};
}

std::string ChangeSkinAction::Execute(Player& player) {
    // An empty name means a return to the default skin, which needs no inventory item. Other skins
    // must be owned.
    const std::string skin = NewSkin.empty() ? kDefaultSkin : NewSkin;
    if (skin != kDefaultSkin && !player.FindItem(skin)) return "Couldn't find skin " + skin + " in player's inventory";
    player.UserReadOnlyData.ShipSkin.Value.Set(skin);
    return {};
}

}  // namespace tarnex::TarnexMetagame
