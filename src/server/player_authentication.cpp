/*
 * Decides who may stay connected. A join message starts Validate, which has the backend check the
 * ticket and then asks the lobby for a seat; a refusal from either ends the connection. Beside it,
 * each new connection gets a timer that removes it if it stays silent or isn't admitted in time.
 * Both paths share the set of connection ids whose ticket has been taken up.
 */
#include "server/player_authentication.h"

#include "base/printable.h"
#include "server/lobby.h"
#include "server/server_call.h"
#include "startup/connection/networking_manager.h"

namespace tarnex {

TARNEX_REGISTER(PlayFabPlayerAuthentication);

Sequence PlayFabPlayerIdentifier::Authenticate(ClientRequest ticket, Verdict& verdict) {
    ServerCall call{CheckTicketRequest{ticket}};
    co_await call;
    if (const auto result = call.Result()) {
        verdict = {.PlayFabId = result->PlayFabId};
    } else {
        verdict = {.Refusal = call.Error()};
    }
}

void PlayFabPlayerAuthentication::Describe(Type<PlayFabPlayerAuthentication>& type) {
    type.Field<&PlayFabPlayerAuthentication::joinTimeout>("joinTimeout")
        .Field<&PlayFabPlayerAuthentication::admissionTimeout>("admissionTimeout")
        .ComponentRef<&PlayFabPlayerAuthentication::lobby>("lobby");
}

void PlayFabPlayerAuthentication::OnStart() {
    const Ref<NetworkingManager> network = NetworkingManager::Instance();
    network->OnStartServerEvent.Add(this, [this] {
        NetServer::Handle<&PlayFabPlayerAuthentication::OnJoin>(TarnexMessages::PlayFabDataMessage, this);
        NetServer::Handle<&PlayFabPlayerAuthentication::OnCancel>(TarnexMessages::CancelRequest, this);
    });
    network->OnServerConnectEvent.Add(
        this, [this](const ConnectionPtr& connection) { StartSequence(DismissUnlessAdmitted(connection)); });
    network->OnServerDisconnectEvent.Add(this, [this](const ConnectionPtr& connection) {
        // Forgotten on disconnect, so the set doesn't grow with past connections and an id that is
        // used again gets its own check.
        recievedConnectionAttempts.erase(connection->Id());
        lobby->OnDisconnect(connection);
    });
}

void PlayFabPlayerAuthentication::OnJoin(const ConnectionPtr& sender, const PlayFabDataMessage& message) {
    // A client repeats its message until it hears the echo, which is reliable.
    if (recievedConnectionAttempts.insert(sender->Id()).second) StartSequence(Validate(sender, message));
}

Sequence PlayFabPlayerAuthentication::Validate(ConnectionPtr connection, PlayFabDataMessage message) {
    PlayFabPlayerIdentifier::Verdict verdict;
    co_await PlayFabPlayerIdentifier::Authenticate(message.SecurePacket, verdict);
    // The client may have gone while the backend was answering, and must not be given a seat then.
    if (!connection->Connected()) co_return;

    if (!verdict.Refusal) verdict.Refusal = lobby->Arrive(verdict.PlayFabId, connection, message);
    if (verdict.Refusal) {
        // The limit holds back only the log line; the connection is closed either way.
        if (const auto held = refusals.Take(Time::RealNow()))
            LogWarning("Refusing %: %%", connection->Address(), Printable(*verdict.Refusal), *held);
        co_return connection->Disconnect();
    }
    connection->Send(TarnexMessages::PlayFabDataMessage);
    // Fired after Arrive has accepted the player, since the listeners are handed the entry that
    // the lobby keeps for this connection.
    OnPlayerValidated.Fire(lobby->Players().GetPlayer(connection));
}

void PlayFabPlayerAuthentication::OnCancel(const ConnectionPtr& sender) {
    // When the lobby declines the cancellation, the client gets no echo and stays connected.
    if (!lobby->Cancel(sender)) return;
    sender->Send(TarnexMessages::CancelRequest);
    sender->Disconnect();
}

Sequence PlayFabPlayerAuthentication::DismissUnlessAdmitted(ConnectionPtr connection) {
    co_await WallSeconds(joinTimeout);
    if (!connection->Admitted() && !recievedConnectionAttempts.contains(connection->Id())) {
        co_return connection->Disconnect();
    }
    // Waits for the remainder: with 8 and 15 that is 7 more seconds for a client whose ticket is
    // in hand. An admission timeout shorter than the join timeout gives 0, not a negative wait.
    co_await WallSeconds(std::max(0.0F, admissionTimeout - joinTimeout));
    if (!connection->Admitted()) connection->Disconnect();
}

}  // namespace tarnex
