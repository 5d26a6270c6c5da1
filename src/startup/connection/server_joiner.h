#pragma once

#include "battle/match/play_fab_players.h"
#include "engine/input/key_code.h"
#include "foundation/zb_network_behaviour.h"

// What a client tells its game server besides the battle itself: that it is there, gone, or back.

namespace tarnex {

class ContentId;
struct HttpReply;

/// Sends the join message until the server confirms it.
class PlayFabServerJoiner : public ZBBehaviour {
public:
    /// A developer's choice among the computer's decks. It holds for one match.
    static inline int SelectedAiDeck = PlayFabDataMessage::kNoDeck;

private:
    void OnStart() override;
    Sequence Join();
    void MessageConfirmation();
};

/// Keeps the client's note that a battle is under way, and tells it when the server gives up.
class ClearSecretAfterGame : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ClearSecretAfterGame>& type);

private:
    void OnStart() override;
    void RpcOnServerErrorShutdown();
};

/// Tells the server when the game goes to the background, and when it comes back.
class ClientQuitAlert : public ZBBehaviour {
public:
    /// Tells the server of the last battle whether this player is there; nothing without one.
    static void Tell(bool active);

private:
    void OnPause(bool paused) override { Tell(!paused); }
};

/// A back press in a battle asks whether to leave it and, on yes, leaves for the menu: the server counts an ordinary
/// match that is not come back to as lost, and a campaign battle starts again from the beginning next time.
class LeaveBattlePopup : public ZBBehaviour {
public:
    static void Describe(Type<LeaveBattlePopup>& type);

    /// What yes does: the server hears that the player has gone, and the client returns to the menu.
    static void Leave();

private:
    void OnFrame() override;

    int key = static_cast<int>(KeyCode::Escape);
    Ref<ContentId> title;
    Ref<ContentId> message;
    /// Said instead in a campaign battle.
    Ref<ContentId> campaignMessage;
};

/// On the first visit to the menu, goes back to a battle that the last run left unfinished, if that still goes on.
class ReconnectionChecker : public ZBBehaviour {
private:
    void OnStart() override;
    void OnAnswer(const HttpReply& reply);
};

}  // namespace tarnex
