/*
 * Defines the cheats and the path a request takes from client to server. A cheat, its sender and a
 * reference to its player sit together on a user object; CallCheat asks the server, and the
 * subclass's Activate does the work there. A new cheat needs a class of its own, because the class
 * name is what identifies it in the request.
 */
#pragma once

#include "battle/match/stats/stat_value.h"
#include "engine/input/key_code.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class GameDataCache;
class PlayerReference;

// Decides whether the menu shows a switch or a plain button. It does not make a cheat switch on
// and off; that is up to its Activate.
enum class CheatType { Toggle, SingleUse };
TARNEX_ENUM(CheatType, Toggle, SingleUse);
enum class CheatCategory { None, Buildings, Money };
TARNEX_ENUM(CheatCategory, None, Buildings, Money);
// Whether a stat belongs to the participant or to the whole game.
enum class StatLevel { Player, Game };
TARNEX_ENUM(StatLevel, Player, Game);

/// Carries a client's request for one of the cheats on its user object.
class UserCheatSender final : public ZBNetworkBehaviour {
public:
    static void Describe(Type<UserCheatSender>& type);
    // Callable on a client; the body of CmdSendCheat then runs on the server.
    void CallCmdSendCheat(const std::string& type) { Send<&UserCheatSender::CmdSendCheat>(type); }

private:
    void CmdSendCheat(const std::string& type);
};

/// A change to a running match, on a participant's user object. Only a development server carries it out.
class CheatBase : public ZBNetworkBehaviour {
public:
    // Qualified because the member named Type hides the template of that name, here and in derived
    // classes.
    static void Describe(tarnex::Type<CheatBase>& type);

    // Only sends the request; nothing changes locally until the server's result arrives.
    void CallCheat() { Sender->CallCmdSendCheat(GetType().name); }
    void ActivateCheatServer();

    // Fires from ToggleHook, with the new state.
    Signal<bool> OnToggleChanged;
    CheatType Type = CheatType::SingleUse;
    CheatCategory Category = CheatCategory::None;
    std::string FriendlyName;

protected:
    void OnCreate() override;
    // Reached through ActivateCheatServer, so it can count on an active server and an enabled
    // cheat.
    virtual void Activate() = 0;
    /// The sender's player object.
    [[nodiscard]] Object& Participant() const;

    // Changed on the server by cheats that switch; the synced field brings it to clients through
    // ToggleHook.
    bool Toggle = false;

private:
    void OnFrame() override;
    void ToggleHook(bool newToggle);

    KeyCode key = KeyCode::None;
    Ref<UserCheatSender> Sender;
    Ref<PlayerReference> Player;
};

/// Adds battle energy.
class AddGoldCheat final : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;

public:
    static void Describe(tarnex::Type<AddGoldCheat>& type);

private:
    void Activate() override;
    int addAmount = 100;
};

// Spends battle energy, the opposite of AddGoldCheat.
class ConsumeGoldCheat final : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;

public:
    static void Describe(tarnex::Type<ConsumeGoldCheat>& type);

private:
    void Activate() override;
    int consumeAmount = 1;
};

// Gives the participant's team one more star.
class AwardStarCheat final : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
    void Activate() override;
};

class DepleteTimeCheat final : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
    void Activate() override;
};

class InfiniteTimeCheat final : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
    void Activate() override;
};

// One stat to alter and by how much. Level, Stat and Modifier are described fields that can be set
// from data; the last two members are filled in while the match runs.
struct StatValuePair {
    static void Describe(Type<StatValuePair>& type);

    StatLevel Level = StatLevel::Player;
    Ref<tarnex::Stat> Stat;
    float Modifier = 0;
    // Empty until the first activation looks it up.
    StatValuePtr StatValue;
    // Set exactly while the modifier is applied, and needed to remove it again.
    StatModificationPtr Modification;
};

/// Switches its modifiers all on, or all off.
class StatCheatBase : public CheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;

public:
    static void Describe(tarnex::Type<StatCheatBase>& type);

private:
    void Activate() override;
    [[nodiscard]] StatValuePtr Resolve(const StatValuePair& pair) const;

    std::vector<StatValuePair> stats;
};

// This class and the two below add no behaviour. They are separate types because a request names
// the class, so each can carry its own list of stats on the same object.
class BuildTimeCheat final : public StatCheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
};
class CooldownCheat final : public StatCheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
};
class LongArcCheat final : public StatCheatBase {
    using Filters = ComponentFilters<DeveloperCheatTag>;
};

}  // namespace tarnex
