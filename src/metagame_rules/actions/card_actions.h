/*
 * Declares four actions that change a player's cards, deck and skin. Each one holds its parameters
 * as public members and lists them in Fields, which the base class uses both to write the action
 * to JSON and to read it back. The constructor defaults matter: MetagameAction::FromJson makes an
 * action without arguments and then fills it in.
 */
#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

/// Raises a card by one level, for copies and gold.
class UpgradeAction : public MetagameAction {
public:
    explicit UpgradeAction(std::string entityID = {})
        : MetagameAction("UpgradeAction"), entityID(std::move(entityID)) {}
    std::string Execute(Player& player) override;

    std::string entityID;

private:
    // The text is the JSON key and the pointer is where the value is read into. Spelling differs
    // between actions ("entityID" here, "EntityId" in RosterChangeAction), so the keys can't be
    // unified without changing what is sent.
    std::vector<Field> Fields() override { return {{"entityID", &entityID}}; }
};

/// Fills or clears a deck position. `Command` is "Add" or "Remove".
class RosterChangeAction : public MetagameAction {
public:
    // The parameters end with entityId and deckPosition, the reverse of the order in which those
    // two members are declared.
    explicit RosterChangeAction(std::string command = {}, int rosterId = 0, std::string entityId = {},
                                int deckPosition = 0)
        : MetagameAction("RosterChangeAction"),
          Command(std::move(command)),
          RosterId(rosterId),
          DeckPosition(deckPosition),
          EntityId(std::move(entityId)) {}
    std::string Execute(Player& player) override;

    std::string Command;
    int RosterId;
    int DeckPosition;
    std::string EntityId;

private:
    std::vector<Field> Fields() override {
        return {
            {"Command", &Command}, {"RosterId", &RosterId}, {"DeckPosition", &DeckPosition}, {"EntityId", &EntityId}};
    }
};

class SelectDeckAction : public MetagameAction {
public:
    explicit SelectDeckAction(int deck = 0) : MetagameAction("SelectDeckAction"), deck(deck) {}
    std::string Execute(Player& player) override;

    int deck;

private:
    std::vector<Field> Fields() override { return {{"deck", &deck}}; }
};

class ChangeSkinAction : public MetagameAction {
public:
    explicit ChangeSkinAction(std::string newSkin = {})
        : MetagameAction("ChangeSkinAction"), NewSkin(std::move(newSkin)) {}
    std::string Execute(Player& player) override;

    std::string NewSkin;

private:
    std::vector<Field> Fields() override { return {{"NewSkin", &NewSkin}}; }
};

}  // namespace tarnex::TarnexMetagame
