#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

/// Starts a slot's timer. Only one runs at a time.
class UseCrateSlotAction : public MetagameAction {
public:
    explicit UseCrateSlotAction(int slotID = 0) : MetagameAction("UseCrateSlotAction"), SlotID(slotID) {}
    std::string Execute(Player& player) override;

    int SlotID;

private:
    std::vector<Field> Fields() override { return {{"SlotID", &SlotID}}; }
};

/// Moves a slot's crate to the inventory: for free once its timer has run out, otherwise for gems.
class OpenCrateSlotAction : public MetagameAction {
public:
    explicit OpenCrateSlotAction(int slotID = 0) : MetagameAction("OpenCrateSlotAction"), SlotID(slotID) {}
    /// Pays `expectedPremium`, which must be the exact price. `openEarly` is for a timer that hasn't been started.
    OpenCrateSlotAction(int slotID, int expectedPremium, bool openEarly);
    std::string Execute(Player& player) override;

    int SlotID = 0;
    bool PayWithPremium = false;
    bool OpenEarly = false;
    int ExpectedPremium = 0;

private:
    std::vector<Field> Fields() override {
        return {{"SlotID", &SlotID},
                {"PayWithPremium", &PayWithPremium},
                {"OpenEarly", &OpenEarly},
                {"ExpectedPremium", &ExpectedPremium}};
    }
};

/// Shortens a running timer, once per crate.
class ChestSpeedupAction : public MetagameAction {
public:
    explicit ChestSpeedupAction(int slot = 0) : MetagameAction("ChestSpeedupAction"), slotId(slot) {}
    std::string Execute(Player& player) override;

    int slotId;

private:
    std::vector<Field> Fields() override { return {{"slotId", &slotId}}; }
};

}  // namespace tarnex::TarnexMetagame
