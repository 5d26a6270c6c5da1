/*
 * Takes a cheat from a key press or menu click on a client to its effect on the server. CallCheat
 * sends the cheat's type name through the sender, CmdSendCheat finds the component of that name on
 * the same object, and ActivateCheatServer decides whether Activate may run. Effects land on the
 * participant's currency, team or stats, or on the match's timer, and a changed Toggle travels
 * back to the menu through ToggleHook.
 */
#include "devtools/cheats/cheats.h"

#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/round_timer.h"
#include "battle/match/star_manager.h"
#include "battle/match/stats/game_data_cache.h"
#include "devtools/cheats/cheat_menu.h"
#include "engine/input/input.h"

namespace tarnex {

TARNEX_REGISTER(UserCheatSender);

void UserCheatSender::Describe(Type<UserCheatSender>& type) {
    Networked(type).Command<&UserCheatSender::CmdSendCheat>("CmdSendCheat", 1846937198);
}

// Runs for each cheat on this object whose type name matches; an unknown name does nothing.
// Whether the cheat is allowed is left to ActivateCheatServer.
void UserCheatSender::CmdSendCheat(const std::string& type) {
    GetObject().ForEachComponent<CheatBase>([&](CheatBase& cheat) {
        if (cheat.GetType().name == type) cheat.ActivateCheatServer();
    });
}

TARNEX_REGISTER(CheatBase);

void CheatBase::Describe(tarnex::Type<CheatBase>& type) {
    type.Field<&CheatBase::Type>("Type")
        .Field<&CheatBase::Category>("Category")
        .Field<&CheatBase::FriendlyName>("FriendlyName")
        .Field<&CheatBase::key>("key")
        .ComponentRef<&CheatBase::Sender>("Sender")
        .ComponentRef<&CheatBase::Player>("Player");
    Networked(type).Synced<&CheatBase::Toggle, &CheatBase::ToggleHook>();
}

void CheatBase::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // The server tests this state before it activates a cheat, so outside development it refuses
    // even a request that arrives.
    SetEnabled(Engine::Flags().development);
    Singletons().Depend<CheatMenu>(this, [this](const Ref<CheatMenu>& menu) { menu->AddCheat(key, this); });
}

void CheatBase::OnFrame() {
    // Shortcuts work only where no server is active, and not while text is being typed, or letters
    // in a text field would set off cheats.
    if (!NetServer::Active() && Input::KeyDown(key) && !Input::IsTyping()) CallCheat();
}

void CheatBase::ActivateCheatServer() {
    if (NetServer::Active() && Enabled()) Activate();
}

// Stores the value before firing, so that listeners who read Toggle see the new state.
void CheatBase::ToggleHook(bool newToggle) {
    Toggle = newToggle;
    OnToggleChanged.Fire(Toggle);
}

// Needs both the reference and the player object behind it to be set; neither is checked.
Object& CheatBase::Participant() const { return *Player->Player(); }

TARNEX_REGISTER(AddGoldCheat);

void AddGoldCheat::Describe(tarnex::Type<AddGoldCheat>& type) { type.Field<&AddGoldCheat::addAmount>("addAmount"); }

void AddGoldCheat::Activate() {
    Participant().GetComponent<PlayerCurrency>()->Add(addAmount, GetObject().Position().XY());
}

TARNEX_REGISTER(ConsumeGoldCheat);

void ConsumeGoldCheat::Describe(tarnex::Type<ConsumeGoldCheat>& type) {
    type.Field<&ConsumeGoldCheat::consumeAmount>("consumeAmount");
}

void ConsumeGoldCheat::Activate() {
    Participant().GetComponent<PlayerCurrency>()->Consume(consumeAmount, GetObject().Position().XY());
}

TARNEX_REGISTER(AwardStarCheat);

void AwardStarCheat::Activate() {
    const TeamID team = Participant().GetComponent<Team>()->TeamIdentifier();
    const Ref<StarManager> stars = Singletons().Get<StarManager>();
    // Takes the new total and not an increase, hence the count is read first: 2 stars become 3.
    stars->UpdateStarCount(team, stars->GetStarCount(team) + 1);
}

TARNEX_REGISTER(DepleteTimeCheat);

void DepleteTimeCheat::Activate() { Singletons().Get<RoundTimer>()->DepleteTime(); }

TARNEX_REGISTER(InfiniteTimeCheat);

// Nothing in this cheat sets it back, so a second use changes nothing.
void InfiniteTimeCheat::Activate() { Singletons().Get<RoundTimer>()->ContinueCounting = false; }

void StatValuePair::Describe(Type<StatValuePair>& type) {
    type.Field<&StatValuePair::Level>("Level").Field<&StatValuePair::Stat>("Stat").Field<&StatValuePair::Modifier>(
        "Modifier");
}

TARNEX_REGISTER(StatCheatBase);
TARNEX_REGISTER(BuildTimeCheat);
TARNEX_REGISTER(CooldownCheat);
TARNEX_REGISTER(LongArcCheat);

void StatCheatBase::Describe(tarnex::Type<StatCheatBase>& type) { type.Field<&StatCheatBase::stats>("stats"); }

// A stat of the game comes from the shared set; one of a player comes from the set filed under the
// participant's id.
StatValuePtr StatCheatBase::Resolve(const StatValuePair& pair) const {
    const Ref<GameDataCache> data = Singletons().Get<GameDataCache>();
    if (pair.Level == StatLevel::Game) return data->Stats->Get(pair.Stat);
    return data->Players.At(Participant().GetComponent<PlayerID>()->ID()).Stats->Get(pair.Stat);
}

// Each use flips each pair: the first adds its modifier, the second removes that same
// modification. All pairs start without one and flip together, so they stay in step.
void StatCheatBase::Activate() {
    for (StatValuePair& pair : stats) {
        // Looked up on first use and then kept, as the player's stats need not exist when the
        // cheat is created.
        if (!pair.StatValue) pair.StatValue = Resolve(pair);
        Assert(pair.StatValue, "StatValue was null.");
        if (pair.Modification) {
            // The exchange empties the handle as it is passed on, so the pair counts as switched
            // off from here.
            pair.StatValue->RemoveModification(std::exchange(pair.Modification, nullptr));
        } else {
            pair.Modification = pair.StatValue->AddModification(pair.Modifier);
        }
        // The last pair decides the value, which speaks for all since they agree. With no pairs,
        // Toggle stays as it was.
        Toggle = pair.Modification != nullptr;
    }
}

}  // namespace tarnex
