#pragma once

#include "battle/match/play_fab_players.h"
#include "foundation/zb_network_behaviour.h"

// What a client tells its game server besides the battle itself: that it is there, gone, or back.

namespace tarnex {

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
private:
    void OnPause(bool paused) override;
};

/// On the first visit to the menu, goes back to a battle that the last run left unfinished, if that still goes on.
class ReconnectionChecker : public ZBBehaviour {
private:
    void OnStart() override;
    void OnAnswer(const HttpReply& reply);
};

}  // namespace tarnex
