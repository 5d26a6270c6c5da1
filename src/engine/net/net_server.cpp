/*
 * Runs the server in two frame tasks. Receive polls the transport into each connection's mailbox
 * and handles a limited number of messages from each; Send writes the variables that changed,
 * unspawns objects that were destroyed and hands the outgoing packets to the transport. A
 * connection is told the scene, answers Ready with its serial, and is then shown the objects it
 * may see. The state of a run belongs to a ServerSession, while spawned objects live in
 * NetRegistry and message handlers in a separate table; NetServer is the entrance for game code.
 */
#include "engine/net/net_server.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "engine/net/net_client.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_registry.h"
#include "engine/net/transport.h"
#include "engine/scene/engine.h"
#include "engine/scene/idle_sleep.h"

namespace tarnex {
namespace {

// What one client may cost. An honest one sends a few small messages in a frame.
constexpr int kMaxEventsPerFrame = 1024;
// What goes beyond this waits in the mailbox for the next frame.
constexpr int kMaxMessagesPerFrame = 64;
constexpr std::size_t kMaxMessageBytes = 16 << 10;
// For all that is received and not yet handled; going over it ends the connection.
constexpr std::size_t kMaxWaitingBytes = 128 << 10;
constexpr std::size_t kMaxBacklogBytes = 8 << 20;

// The owner is checked before each call, so a handler whose component has gone counts as missing.
struct ServerHandler {
    Ref<Component> owner;
    void (*invoke)(Component&, NetReader&, const ConnectionPtr&);
};

std::map<NetMessage, ServerHandler>& ServerHandlers() {
    static std::map<NetMessage, ServerHandler> handlers;
    return handlers;
}

bool Has(const std::vector<ConnectionPtr>& connections, const ConnectionPtr& connection) {
    return std::ranges::find(connections, connection) != connections.end();
}

}  // namespace

/// One run of the server, from Start to Stop.
class ServerSession {
public:
    /// Whoever runs game code holds a copy, since that code may stop the server.
    static std::shared_ptr<ServerSession>& Current() {
        static std::shared_ptr<ServerSession> current;
        return current;
    }
    static ServerSession& Required() {
        Check(Current(), "The network server is not running.");
        return *Current();
    }

    static void Begin(std::unique_ptr<Transport> transport);
    void Receive();
    void Send();
    void SceneLoaded();

    ConnectionPtr Add(int peer, std::string address);
    void MakeReady(const ConnectionPtr& connection);
    static void ShowAll(const ConnectionPtr& connection);
    void Spawn(NetObject& object);
    static void Show(NetObject& object, const ConnectionPtr& connection);
    static void Unspawn(std::uint32_t id);

    /// Whether the transport may spend a peer on this connect: see `NetServer::RequireAdmission`.
    bool Welcomes(const Transport::Knock& knock);

    // Empty for an offline server, whose connections have no peer.
    std::unique_ptr<Transport> transport;
    std::vector<ConnectionPtr> connections;
    struct Expected {
        /// The address of the connection with this token that was admitted, if any.
        std::optional<std::string> admittedFrom;
    };
    /// The tokens that a connect may carry.
    std::map<std::uint32_t, Expected> tokens;
    std::string sceneName;
    /// Tells the answer to the latest scene change from one to an earlier change.
    std::uint32_t sceneSerial = 0;
    // True from ChangeScene until the new scene has loaded. Meanwhile a newcomer isn't told the
    // scene and no Ready is accepted.
    bool changingScene = false;
    bool admissionRequired = false;

private:
    void SpawnPlaced();
    void Poll();
    void Remove(const ConnectionPtr& connection, NetError error);
    /// Gives the reason why the message was dropped, or nothing.
    std::string_view Dispatch(const ConnectionPtr& sender, const Mailbox::Message& message);
    static std::string_view RunCommand(const ConnectionPtr& sender, NetReader& reader);
    static void SendChanges(NetObject& object);
    void Deliver(const ConnectionPtr& connection);

    // Raised before use, so ids start at 1 and 0 stays free to mean not spawned.
    std::uint32_t lastNetId = 0;
    int lastConnectionId = 0;
};

namespace {

template <auto Step>
void WithServer() {
    if (const auto session = ServerSession::Current()) ((*session).*Step)();
}

const FrameTask kServerReceive(Phase::Receive, &WithServer<&ServerSession::Receive>);
const FrameTask kServerSend(Phase::Send, &WithServer<&ServerSession::Send>);
const FrameTask kServerReset(Phase::Reset, &NetServer::Stop);
[[maybe_unused]] const bool kServerFollowsScenes =
    (Scenes::OnLoaded().Add(&WithServer<&ServerSession::SceneLoaded>), true);

}  // namespace

void ServerSession::Begin(std::unique_ptr<Transport> transport) {
    // Server and client use the same table of spawned objects, so only one of them can run at a
    // time.
    Check(!Current() && !NetClient::Active(), "The network is already running.");
    const auto session = Current() = std::make_shared<ServerSession>();
    session->transport = std::move(transport);
    // For the scene that is already loaded; SceneLoaded does the same for later ones.
    session->SpawnPlaced();
}

void ServerSession::SpawnPlaced() {
    // Over a copy, as spawning runs game code that may change the list. One object that throws
    // doesn't keep the rest from spawning.
    for (const Ref<NetObject>& object : std::vector(NetRegistry::Placed())) {
        try {
            if (object) Spawn(*object);
        } catch (...) {
            LogCurrentException("Spawning a scene object");
        }
    }
}

void ServerSession::SceneLoaded() {
    // Before the clients hear of the scene, so that its objects have their ids by the time the
    // first Ready comes.
    SpawnPlaced();
    if (!std::exchange(changingScene, false)) return;
    for (const ConnectionPtr& connection : connections) {
        connection->Post(NetMessage::Scene, PackMessage(sceneName, sceneSerial));
    }
}

ConnectionPtr ServerSession::Add(int peer, std::string address) {
    auto connection = std::make_shared<NetConnection>();
    connection->id = ++lastConnectionId;
    connection->peer = peer;
    connection->address = std::move(address);
    connection->token = transport && peer != NetConnection::kNoPeer ? transport->Token(peer) : 0;
    connection->lastHeard = Time::RealNow();
    connection->admitted = !admissionRequired;
    connections.push_back(connection);
    // During a scene change this is left to SceneLoaded, which tells every connection after the
    // load.
    if (!changingScene) connection->Post(NetMessage::Scene, PackMessage(sceneName, sceneSerial));
    NetManager::Tell(&NetManager::OnServerConnect, connection);
    return connection;
}

void ServerSession::Remove(const ConnectionPtr& connection, NetError error) {
    connection->connected = connection->ready = false;
    std::erase(connections, connection);
    // Leaves the observer lists before the hook, which by default destroys the player object and
    // tells its remaining observers.
    for (auto& [id, entry] : NetRegistry::Spawned()) std::erase(entry.observers, connection);
    NetManager::Tell(&NetManager::OnServerDisconnect, connection, error);
}

void ServerSession::MakeReady(const ConnectionPtr& connection) {
    connection->ready = true;
    connection->Post(NetMessage::Snapshot, {});
    // Shows nothing while the connection isn't admitted; Admit does it then.
    ShowAll(connection);
    NetManager::Tell(&NetManager::OnServerReady, connection);
}

void ServerSession::ShowAll(const ConnectionPtr& connection) {
    if (!connection->ready || !connection->admitted) return;
    // Over a copy, since OnCheckObserver may spawn or destroy objects. Show returns at once for
    // one that was unspawned meanwhile.
    for (const auto& [id, entry] : std::map(NetRegistry::Spawned())) {
        if (entry.object && entry.object->Admits(connection)) Show(*entry.object, connection);
    }
}

void ServerSession::Poll() {
    // The transport is checked on every round because OnServerConnect may stop the server.
    for (int i = 0; transport && i < kMaxEventsPerFrame; ++i) {
        std::optional<Transport::Event> event = transport->Poll();
        if (!event) return;
        if (event->kind == Transport::Event::Kind::Connected) {
            Add(event->peer, transport->Address(event->peer));
            continue;
        }
        const auto known = std::ranges::find(connections, event->peer, &NetConnection::peer);
        if (known == connections.end()) continue;
        const ConnectionPtr connection = *known;
        if (event->kind != Transport::Event::Kind::Packet) {
            // The peer's number is free again, but what it sent before leaving is still to be heard.
            connection->peer = NetConnection::kNoPeer;
            // Only noted here; Receive removes the connection after a last round of its messages.
            connection->ending = event->kind == Transport::Event::Kind::Lost ? NetError::Timeout : NetError::Ok;
        } else if (connection->mailbox.Waiting() + event->bytes.size() > kMaxWaitingBytes) {
            if (connection->MayReport())
                NetRegistry::ReportDrop(connection->address, "it floods the server, and is disconnected");
            transport->Drop(connection->peer);
            Remove(connection, NetError::Overloaded);
        } else {
            connection->lastHeard = Time::RealNow();
            connection->mailbox.Accept(std::move(event->bytes));
        }
    }
}

void ServerSession::Receive() {
    Poll();
    // A connection is served at the frame rate from its very first datagram to its last.
    if (!connections.empty() || (transport && transport->HasPeers())) IdleSleep::KeepAwake();
    for (const ConnectionPtr& sender : std::vector(connections)) {
        // Asked again before each message, because handling the last one may have dismissed the
        // sender or stopped the server.
        for (int i = 0; i < kMaxMessagesPerFrame && sender->connected && !sender->dismissed; ++i) {
            const std::optional<Mailbox::Message> message = sender->mailbox.Next();
            if (!message) break;
            sender->lastHeard = Time::RealNow();
            try {
                const std::string_view fault = Dispatch(sender, *message);
                // MayReport comes second because asking uses up part of the allowance, even if
                // nothing is logged.
                if (!fault.empty() && sender->MayReport()) NetRegistry::ReportDrop(sender->address, fault);
            } catch (...) {
                if (sender->MayReport()) LogCurrentException("Handling a network message");
            }
        }
        if (sender->connected && sender->ending) Remove(sender, *sender->ending);
    }
}

std::string_view ServerSession::Dispatch(const ConnectionPtr& sender, const Mailbox::Message& message) {
    if (message.truncated) return "it is cut short";
    if (message.payload.size() > kMaxMessageBytes) return "it is too long";
    NetReader reader(message.payload);
    reader.BeStrict();

    if (message.number == NetMessage::Command) return RunCommand(sender, reader);
    if (message.number == NetMessage::Ready) {
        // A Ready for an earlier scene is no fault, just late: with sceneSerial at 3, an answer of
        // 2 is ignored and the one of 3 is still to come.
        const bool current = reader.Packed() == sceneSerial && !changingScene;
        if (reader.Accepted() && current && !sender->ready) MakeReady(sender);
    } else {
        const auto found = ServerHandlers().find(message.number);
        if (found == ServerHandlers().end() || !found->second.owner) return "nothing handles its number";
        found->second.invoke(*found->second.owner, reader, sender);
    }
    return reader.Accepted() ? "" : "it is malformed";
}

std::string_view ServerSession::RunCommand(const ConnectionPtr& sender, NetReader& reader) {
    const std::uint32_t hash = reader.Packed();
    const Ref<NetObject> object = NetObject::Find(reader.Packed());
    if (!object) return "it commands an unknown object";
    if (object->owner != sender || !sender->admitted) return "it commands an object that is not the sender's";
    // With true, the hash of a remote call is not found here.
    const NetObject::Route* route = object->FindRoute(hash, true);
    // A route stays after its component is destroyed, so the component is checked as well.
    if (!route || !route->component) return "the command is unknown";
    route->method->invoke(*route->component, reader);
    return reader.Accepted() ? "" : "the command is malformed";
}

// Decides in three steps: the token must be expected, the address must not have too many connects
// waiting, and enough free slots must remain for the other tokens.
bool ServerSession::Welcomes(const Transport::Knock& knock) {
    const auto token = tokens.find(knock.token);
    if (token == tokens.end()) return false;
    // A player who was let in comes back from where they played, whatever else waits there.
    const bool returning = token->second.admittedFrom == knock.address;
    const auto admitted = [&](int peer) {
        const auto known = std::ranges::find(connections, peer, &NetConnection::peer);
        return known != connections.end() && (*known)->admitted;
    };
    // For a returning player only connects with the same token count, so others waiting at a
    // shared address don't get in the way.
    const auto waiting = std::ranges::count_if(knock.peers, [&](int peer) {
        return !admitted(peer) && (!returning || transport->Token(peer) == knock.token);
    });
    if (waiting >= NetServer::kMostUnadmittedPerAddress) return false;

    // Addresses are easily had, so together the connects not let in leave every other token room for its own.
    std::map<std::uint32_t, int> unadmitted;
    for (const auto& peers : {knock.peers, knock.elsewhere}) {
        for (const int peer : peers) {
            if (!admitted(peer)) ++unadmitted[transport->Token(peer)];
        }
    }
    int kept = 0;
    for (const auto& [other, expected] : tokens) {
        // Each other token keeps the slots that its waiting connects don't fill yet. If
        // kSlotsKeptPerToken were 2 and two other tokens had 0 and 3 waiting, kept would be 2 + 0
        // = 2, and the connect would need at least 3 free slots.
        if (other != knock.token) kept += std::max(0, NetServer::kSlotsKeptPerToken - unadmitted[other]);
    }
    return knock.free > kept;
}

void ServerSession::Spawn(NetObject& object) {
    if (object.netId != 0) return;
    object.Bind(++lastNetId);
    // Nobody observes the object yet, so this sends nothing; it fills the stored bytes that a
    // first state is made from.
    SendChanges(object);
    object.RebuildObservers(true);
}

void ServerSession::Show(NetObject& object, const ConnectionPtr& connection) {
    if (object.netId == 0 || Has(NetRegistry::Spawned().at(object.netId).observers, connection)) return;
    // Brings the others up to date first, so that the newcomer gets no update for what its first state already says.
    SendChanges(object);
    NetRegistry::Spawned().at(object.netId).observers.push_back(connection);

    NetWriter message = PackMessage(object.netId, object.sceneId);
    // An object that isn't numbered in the scene has to be created by the client, which needs its
    // template and its place.
    if (object.sceneId == 0) {
        const Object& root = object.GetObject();
        message.Write(root.TemplatePath(), root.Position(), root.Rotation());
    }
    // Last in the message, because ReadState accepts no bytes after it.
    object.WriteFirstState(message);
    connection->Post(NetMessage::Spawn, message);
    if (object.owner == connection) connection->Post(NetMessage::Owner, PackMessage(object.netId));
}

void ServerSession::Unspawn(std::uint32_t id) {
    // The id must be in the table, since extract gives an empty node for an unknown one and mapped
    // needs a real one.
    const NetRegistry::Entry entry = std::move(NetRegistry::Spawned().extract(id).mapped());
    for (const ConnectionPtr& observer : entry.observers) observer->Post(NetMessage::Destroy, PackMessage(id));
    if (entry.object) entry.object->Unbind();
}

void ServerSession::SendChanges(NetObject& object) {
    static NetWriter message;
    message.Clear();
    message.Packed(object.netId);
    if (!object.WriteChanges(message)) return;
    for (const ConnectionPtr& observer : NetRegistry::Spawned().at(object.netId).observers) {
        observer->Post(NetMessage::Variables, message);
    }
}

void ServerSession::Send() {
    for (auto next = NetRegistry::Spawned().begin(); next != NetRegistry::Spawned().end();) {
        // Steps on before the work, since Unspawn erases this entry and would take the iterator
        // with it.
        const auto& [id, entry] = *next++;
        try {
            // An object destroyed without NetServer::Destroy is noticed here by its empty
            // reference, and its observers are told.
            entry.object ? SendChanges(*entry.object) : Unspawn(id);
        } catch (...) {
            LogCurrentException("Sending synchronised variables");
        }
    }
    // After the variables, so that their changes go out in the same frame.
    for (const ConnectionPtr& connection : std::vector(connections)) Deliver(connection);
    if (transport) transport->Flush();
}

void ServerSession::Deliver(const ConnectionPtr& connection) {
    // A disconnect hook run by an earlier Deliver may have stopped the server, which leaves no
    // transport to use.
    if (!connection->connected) return;
    if (const int peer = connection->peer; peer != NetConnection::kNoPeer) {
        for (const auto& packet : connection->mailbox.TakeOutgoing())
            transport->Send(peer, packet.channel, packet.bytes);
        if (transport->Backlog(peer) > kMaxBacklogBytes) {
            transport->Drop(peer);
            return Remove(connection, NetError::Overloaded);
        }
        // A stranger that never answers the goodbye would hold its slot as long as the silence lasts.
        if (connection->dismissed && connection->admitted) transport->Close(peer);
        if (connection->dismissed && !connection->admitted) transport->Dismiss(peer);
    }
    if (connection->dismissed) Remove(connection, NetError::Ok);
}

bool NetConnection::MayReport() { return reports.Take(Time::RealNow()); }

bool NetServer::Start(int port, const std::string& address, int maxConnections) {
    std::unique_ptr<Transport> transport = Transport::Listen(address, port, maxConnections);
    if (!transport) return false;
    ServerSession::Begin(std::move(transport));
    return true;
}

void NetServer::StartOffline() { ServerSession::Begin(nullptr); }

void NetServer::Stop() {
    // Before the early return, so handlers that were set without a running server go too.
    ServerHandlers().clear();
    const auto session = std::exchange(ServerSession::Current(), nullptr);
    if (!session) return;
    for (const ConnectionPtr& connection : std::exchange(session->connections, {})) {
        connection->connected = connection->ready = false;
        if (connection->peer == NetConnection::kNoPeer) continue;
        // What was already posted is still handed to the transport. No disconnect hook runs here.
        for (const auto& packet : connection->mailbox.TakeOutgoing()) {
            session->transport->Send(connection->peer, packet.channel, packet.bytes);
        }
    }
    // A step still running on its own copy of the session can tell by the empty transport that it
    // was stopped.
    session->transport.reset();
    NetRegistry::UnspawnAll();
}

bool NetServer::Active() { return ServerSession::Current() != nullptr; }

int NetServer::Port() {
    return Active() && ServerSession::Current()->transport ? ServerSession::Current()->transport->Port() : 0;
}

std::vector<ConnectionPtr> NetServer::Connections() {
    return Active() ? ServerSession::Current()->connections : std::vector<ConnectionPtr>{};
}

ConnectionPtr NetServer::ConnectOffline(const std::string& address) {
    ServerSession& session = ServerSession::Required();
    Check(!session.changingScene, "Let the scene load before connecting.");
    ConnectionPtr connection = session.Add(NetConnection::kNoPeer, address);
    // Looked up again, because OnServerConnect may have stopped the server inside Add, and session
    // would then refer to nothing.
    ServerSession::Required().MakeReady(connection);
    return connection;
}

void NetServer::RequireAdmission() {
    ServerSession& session = ServerSession::Required();
    session.admissionRequired = true;
    // The transport goes before the session.
    if (session.transport)
        session.transport->SetDoor([&session](const auto& knock) { return session.Welcomes(knock); });
}

void NetServer::Admit(const ConnectionPtr& connection) {
    if (const auto session = ServerSession::Current()) {
        // Notes the address with the token, by which Welcomes knows a returning player. A token
        // that was forgotten isn't added again.
        if (const auto token = session->tokens.find(connection->token); token != session->tokens.end())
            token->second.admittedFrom = connection->address;
    }
    // Only the first Admit shows objects. If the connection isn't ready yet, ShowAll does nothing
    // and MakeReady calls it later.
    if (!std::exchange(connection->admitted, true)) ServerSession::ShowAll(connection);
}

// Keeps an entry that is already there, so expecting a token twice doesn't lose the address it was
// admitted from.
void NetServer::ExpectToken(std::uint32_t token) { ServerSession::Required().tokens.try_emplace(token); }

void NetServer::ForgetToken(std::uint32_t token) {
    if (const auto session = ServerSession::Current()) session->tokens.erase(token);
}

double NetServer::SecondsSilent(const ConnectionPtr& connection) {
    if (!connection->connected) return std::numeric_limits<double>::infinity();
    double silent = Time::RealNow() - connection->lastHeard;
    const auto session = ServerSession::Current();
    if (session && session->transport && connection->peer != NetConnection::kNoPeer) {
        // A client that sends no messages may still be heard by the transport: 10 seconds since
        // the last message and 2 by the transport give 2.
        silent = std::min(silent, session->transport->SecondsSilent(connection->peer));
    }
    return silent;
}

void NetServer::ChangeScene(std::string_view name) {
    ServerSession& session = ServerSession::Required();
    Scenes::Load(name);
    session.sceneName = name;
    session.changingScene = true;
    ++session.sceneSerial;
    for (const ConnectionPtr& connection : session.connections) connection->ready = false;
    // Cleared without Hide or Destroy messages; a client is shown objects afresh after its next
    // Ready.
    for (auto& [id, entry] : NetRegistry::Spawned()) entry.observers.clear();
}

void NetServer::Spawn(const Ref<Object>& object) {
    const Ref<NetObject> identity = object->GetComponent<NetObject>();
    if (!identity || object->IsTemplate())
        Fail(object->Path() + " can't be spawned: it is a template or has no NetObject.");
    ServerSession::Required().Spawn(*identity);
}

void NetServer::Destroy(const Ref<Object>& object) {
    if (!object) return;
    Check(!NetClient::Active(), "Only the server destroys networked objects.");
    // The search takes in the children, which are destroyed along with the object.
    for (const Ref<NetObject>& identity : object->GetComponents<NetObject>(Reach::Children)) {
        if (identity->netId != 0) ServerSession::Unspawn(identity->netId);
    }
    tarnex::Destroy(object);
}

void NetServer::SetPlayer(const ConnectionPtr& connection, const Ref<Object>& object) {
    Check(connection, "A player object needs a connection.");
    const Ref<NetObject> identity = object->GetComponent<NetObject>();
    Check(identity, "A player object needs a NetObject.");
    // Player and owner point at each other, so old links on both sides are cut first. If
    // connection 1 had a boat and connection 2 a car, giving 1 the car leaves the boat without an
    // owner and 2 without a player.
    if (connection->player) connection->player->GetComponent<NetObject>()->owner = nullptr;
    if (identity->owner) identity->owner->player = nullptr;
    connection->player = object;
    identity->owner = connection;

    // Show sends the Owner message after a spawn, so the rest is for spawned objects.
    if (identity->netId == 0) return Spawn(object);
    // A connection that doesn't observe the object yet gets its Owner message from Show, since
    // RebuildObservers always adds the owner.
    if (Has(identity->Observers(), connection)) connection->Post(NetMessage::Owner, PackMessage(identity->netId));
    identity->RebuildObservers();
}

void NetServer::SetHandler(int number, const Ref<Component>& owner,
                           void (*invoke)(Component&, NetReader&, const ConnectionPtr&)) {
    ServerHandlers()[GameMessage(number)] = {owner, invoke};
}

void NetServer::SetObservers(NetObject& object, const std::vector<ConnectionPtr>& wanted) {
    if (object.netId == 0) return;
    std::erase_if(NetRegistry::Spawned().at(object.netId).observers, [&](const ConnectionPtr& observer) {
        if (Has(wanted, observer)) return false;
        // Hide rather than Destroy, as the object stays spawned and may be shown again.
        observer->Post(NetMessage::Hide, PackMessage(object.netId));
        return true;
    });
    for (const ConnectionPtr& connection : wanted) {
        // Those not ready or not admitted are passed over; ShowAll considers the object for them
        // later.
        if (connection && connection->ready && connection->admitted) ServerSession::Show(object, connection);
    }
}

}  // namespace tarnex
