#pragma once

#include <set>
#include <string>

#include "base/rate_limit.h"
#include "battle/match/play_fab_players.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Lobby;

/// Asks the backend whose a ticket is.
class PlayFabPlayerIdentifier {
public:
    struct Verdict {
        std::string PlayFabId;
        /// Why the ticket is no good; none when it is.
        std::optional<std::string> Refusal;
    };

    /// `verdict` must outlive the sequence.
    static Sequence Authenticate(ClientRequest ticket, Verdict& verdict);
};

/// The door: answers the join and cancel messages, and sends away whoever has no seat.
class PlayFabPlayerAuthentication : public ZBBehaviour {
public:
    static void Describe(Type<PlayFabPlayerAuthentication>& type);

    Signal<const PlayerEntryPtr&> OnPlayerValidated;

private:
    void OnStart() override;
    void OnJoin(const ConnectionPtr& sender, const PlayFabDataMessage& message);
    void OnCancel(const ConnectionPtr& sender);
    Sequence Validate(ConnectionPtr connection, PlayFabDataMessage message);
    Sequence DismissUnlessAdmitted(ConnectionPtr connection);

    /// Seconds by the wall's clock that a connection may stay without sending its ticket, and in all without being
    /// let in. A client sends it as soon as it has loaded the battle.
    float joinTimeout = 8;
    float admissionTimeout = 15;
    Ref<Lobby> lobby;
    /// The connections whose ticket has been, or is being, checked. Each gets one check.
    std::set<int> recievedConnectionAttempts;
    /// Anyone who reaches the port can make a connection a moment to be refused.
    LogLimit refusals{2, 10};
};

}  // namespace tarnex
