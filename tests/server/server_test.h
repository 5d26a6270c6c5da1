/*
 * A dedicated server is started inside the test process and wired to a separately running backend,
 * with helpers for reaching it the way the outside world does. SetUp puts the settings in place,
 * loads the server scene and logs in two accounts. Announce then reserves a seat through the
 * control port, Join opens an offline connection and presents the ticket, and AwaitSpawn waits for
 * the players to appear, in that order. Waiting goes through Await, which also runs the server's
 * frames, since nothing else drives them here.
 */
#pragma once

#include <csignal>

#include "base/clock.h"
#include "base/sockets.h"
#include "battle/match/app.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "foundation/logging/command_line_args.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/protocol/match_ticket.h"
#include "server/server_call.h"
#include "startup/hosting/http_server.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"
#include "support/program.h"
#include "support/scene_test.h"
#include "support/sent_mail.h"

namespace tarnex {

/// The real server's scenes in this process, before a real backend. The test plays the matchmaker and the clients.
class ServerTest : public SceneTest {
protected:
    static constexpr const char* kToken = "open-sesame";

    struct Account {
        std::string id;
        std::string session;
        // Announce sends a digest of this ticket and Join sends the ticket itself, so both must
        // come from the same login.
        ClientRequest ticket;
        ConnectionPtr connection;
    };

    // The role, the token, the port and the backend's address are set before the scene loads,
    // because the server starts up with them. The accounts log in with the backend directly.
    void SetUp() override {
        App::MarkAsDedicatedServer();
        CommandLineArgs::Set({std::string("mms_auth=") + kToken});
        PlayFabServerSettings::Instance.emplace().Port = FindFreePort();
        ServerBackend::Endpoint = backend.Url();
        ServerBackend::KeyFile = backend.DataDir() / "server.key";
        Scenes::Load("Server");
        ASSERT_TRUE(Await([] { return ServerLifeCycle::Ready; }));
        ada = LogIn("ada");
        bob = LogIn("bob");
    }
    // The arguments belong to the whole process, so the token is withdrawn before the next test.
    void TearDown() override { CommandLineArgs::Set({}); }

    /// Waits for another process or thread, while the server's clock all but stands still.
    static bool Await(const std::function<bool()>& condition) {
        return WaitUntil([&] {
            RunFrames(1, 1e-4);
            return condition();
        });
    }
    template <class T>
    static Ref<T> Service() {
        return Singletons::MainInstance().Get<T>();
    }

    // Unwraps the reply and returns its data part. The session stays empty for the login, which is
    // the call that yields one.
    Json CallBackend(const std::string& call, const Json& body, const std::string& session = {}) const {
        HttpCall http{.url = backend.Url() + "/Client/" + call, .body = body.Dump()};
        http.headers.Set("X-Authorization", session);
        return Json::Parse(SendAndWait(http).body)["data"];
    }
    Json RunFunction(const Account& account, const std::string& name) const {
        const Json request = Json::Object({{"FunctionName", name}});
        return CallBackend("ExecuteCloudScript", request, account.session)["FunctionResult"];
    }
    // An unknown device gets a new account. The ticket is fetched in a second step because that
    // call needs the session from the first.
    Account LogIn(const std::string& device) const {
        const Json login = CallBackend("LoginWithAndroidDeviceID",
                                       Json::Object({{"AndroidDeviceId", device}, {"CreateAccount", true}}));
        Account account{.id = login["PlayFabId"].AsString(), .session = login["SessionTicket"].AsString()};
        account.ticket = json_record::Read<ClientRequest>(RunFunction(account, "getSecurePacket"));
        return account;
    }
    /// As the backend has them now.
    std::shared_ptr<TarnexMetagame::Player> Stored(const Account& account) const {
        return TarnexMetagame::Player::FromWire(RunFunction(account, "getPlayerData"));
    }

    // The server answering this call lives in the same process, so the request is sent off and
    // frames run until it is done. A blocking call would stop the very frames the server needs.
    static HttpReply Post(const std::string& endpoint, const std::string& body) {
        const int port = PlayFabServerSettings::Instance->Port + PlayFabServerSettings::kControlPortDelta;
        const auto transfer = HttpClient::Shared().Send(
            {.url = "http://127.0.0.1:" + std::to_string(port) + "/" + endpoint, .body = body});
        Check(Await([&] { return transfer->IsDone(); }), "The control port doesn't answer.");
        return transfer->Reply();
    }
    // The token is added here, so callers pass just the fields of their own request.
    static Json Control(const std::string& endpoint, Json body = Json::Object()) {
        body.Set("Token", kToken);
        return Json::Parse(Post(endpoint, body.Dump()).body);
    }
    /// As a search from `from` would.
    static Json Announce(const Account& account, const std::string& mode = "versus",
                         const std::string& from = "offline") {
        return Control("incomming-player", Json::Object({{"Player", Json::Object({{"PlayfabID", account.id}})},
                                                         {"GameMode", mode},
                                                         {"TicketDigest", TicketDigest(account.ticket)},
                                                         {"Address", from}}));
    }

    template <class... Values>
    static void Say(const ConnectionPtr& connection, int number, const Values&... values) {
        Mailbox client;
        client.Post(GameMessage(number), PackMessage(values...));
        for (Mailbox::Packet& packet : client.TakeOutgoing()) connection->Mail().Accept(std::move(packet.bytes));
    }
    /// Connects anew and sends the join message five times. True when the server lets the player in.
    static bool Join(Account& account, int requestedDeck = PlayFabDataMessage::kNoDeck,
                     const std::string& from = "offline") {
        const ConnectionPtr connection = account.connection = NetServer::ConnectOffline(from);
        const PlayFabDataMessage message{.RequestedDeck = requestedDeck, .SecurePacket = account.ticket};
        for (int copy = 0; copy < 5; ++copy) Say(connection, TarnexMessages::PlayFabDataMessage, message);
        return Await([&] { return connection->Admitted() || !connection->Connected(); }) && connection->Admitted();
    }
    // A server that gives up asks to quit and would never spawn anyone, so that ends the wait too,
    // with false.
    static bool AwaitSpawn() {
        const auto spawned = [] { return Service<PlayerSpawner>()->OnAllPlayersSpawned.Fired(); };
        return Await([&] { return spawned() || Engine::QuitRequested(); }) && spawned();
    }
    // The player must already be known to the server, since the result is dereferenced unchecked.
    static PlayerEntry& EntryOf(const std::string& id) { return *Service<PlayFabPlayers>()->GetPlayer(id); }

    BackendProgram backend;
    Account ada;
    Account bob;
};

}  // namespace tarnex
