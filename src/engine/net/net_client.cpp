/*
 * Runs the client's side of one connection. Each frame the Receive task polls the transport into
 * the mailbox and dispatches its messages, and the Send task empties the mailbox into the
 * transport. A Scene message names the next scene and the Snapshot after it loads that; later
 * messages then wait in the mailbox until SceneLoaded carries on. The NetClient functions start,
 * replace and stop the one current session, while handlers and templates live outside it in maps
 * of their own.
 */
#include "engine/net/net_client.h"

#include <chrono>
#include <map>

#include "engine/net/net_manager.h"
#include "engine/net/net_registry.h"
#include "engine/net/net_server.h"
#include "engine/net/transport.h"
#include "engine/scene/engine.h"
#include "engine/scene/templates.h"

namespace tarnex {
namespace {

/// By the wall's clock, which the network keeps however fast the engine's runs.
constexpr std::chrono::seconds kConnectLimit{3};
constexpr int kServerPeer = 0;
constexpr std::string_view kMalformed = "it is malformed";

struct ClientHandler {
    Ref<Component> owner;
    void (*invoke)(Component&, NetReader&);
};

std::map<NetMessage, ClientHandler>& ClientHandlers() {
    static std::map<NetMessage, ClientHandler> handlers;
    return handlers;
}

// Outlives a session: Stop leaves it alone, and the Reset task empties it.
std::map<std::string, Ref<Object>>& RegisteredTemplates() {
    static std::map<std::string, Ref<Object>> templates;
    return templates;
}

}  // namespace

/// One connection attempt and what follows, from Start to Stop.
class ClientSession {
public:
    enum class State { Connecting, Connected, Ended };

    /// Whoever runs game code holds a copy, since that code may stop the client.
    static std::shared_ptr<ClientSession>& Current() {
        static std::shared_ptr<ClientSession> current;
        return current;
    }
    static ClientSession& Begin();

    void Receive();
    void Send();
    void SceneLoaded();

    State state = State::Connecting;
    // Null for an offline session, for one whose Connect gave none, and after the end.
    std::unique_ptr<Transport> transport;
    Mailbox mailbox;
    bool ready = false;
    Ref<NetObject> player;
    /// Empty follows the server anywhere.
    std::vector<std::string> followedScenes;

private:
    void Poll();
    void HandleWaiting();
    // These give the reason why the message was dropped, or nothing.
    std::string_view Dispatch(const Mailbox::Message& message);
    std::string_view FollowScene(NetReader& reader);
    std::string_view Spawn(NetReader& reader);
    static std::string_view RunCall(NetReader& reader);
    static std::string_view RunHandler(NetMessage number, NetReader& reader);

    static Ref<NetObject> MakeCopy(NetReader& reader);
    static void Remove(const Ref<NetObject>& object, bool forGood);
    void SetPlayer(const Ref<NetObject>& object);

    std::chrono::steady_clock::time_point connectDeadline = std::chrono::steady_clock::now() + kConnectLimit;
    // Set by Poll, but acted on by Receive only once the messages that came before it are handled.
    std::optional<NetError> ending;
    std::string nextScene;
    bool loadingScene = false;
    /// Objects whose first state named others that this frame may still bring.
    std::vector<Ref<NetObject>> incomplete;
};

namespace {

template <auto Step>
void WithClient() {
    if (const auto session = ClientSession::Current()) ((*session).*Step)();
}

const FrameTask kClientReceive(Phase::Receive, &WithClient<&ClientSession::Receive>);
const FrameTask kClientSend(Phase::Send, &WithClient<&ClientSession::Send>);
const FrameTask kClientReset(Phase::Reset, [] {
    NetClient::Stop();
    RegisteredTemplates().clear();
});
// The comma gives the constant a value, so that its initialiser can register the callback.
[[maybe_unused]] const bool kClientFollowsScenes =
    (Scenes::OnLoaded().Add(&WithClient<&ClientSession::SceneLoaded>), true);

}  // namespace

ClientSession& ClientSession::Begin() {
    Check(!NetServer::Active(), "A server can't be a client too.");
    // Replacing goes through Stop, which also clears the handlers; those set before a first Start
    // stay.
    if (Current()) NetClient::Stop();
    Current() = std::make_shared<ClientSession>();
    return *Current();
}

void ClientSession::Poll() {
    // An offline session has no transport either, but it is Connected from the start and so isn't
    // taken for a failed address.
    if (state == State::Connecting && !transport) ending = NetError::UnknownHost;
    // Both conditions are looked at after each event, since a manager told of the connection may
    // stop the client and so reset the transport.
    while (transport && !ending) {
        std::optional<Transport::Event> event = transport->Poll();
        if (!event) break;
        if (event->kind == Transport::Event::Kind::Connected) {
            state = State::Connected;
            NetManager::Tell(&NetManager::OnClientConnect);
        } else if (event->kind == Transport::Event::Kind::Packet) {
            mailbox.Accept(std::move(event->bytes));
        } else {
            // A close counts as Ok only once the connection stood; before that it is a Timeout, as
            // is any other kind of ending.
            const bool clean = event->kind == Transport::Event::Kind::Closed && state == State::Connected;
            ending = clean ? NetError::Ok : NetError::Timeout;
        }
    }
    if (state == State::Connecting && !ending && std::chrono::steady_clock::now() > connectDeadline) {
        ending = NetError::Timeout;
    }
}

void ClientSession::Receive() {
    Poll();
    HandleWaiting();
    // A scene that is loading puts the ending off to a later frame, so the messages behind it
    // still get handled. An Ended session returns here too, so the manager is told once.
    if (!ending || loadingScene || state == State::Ended) return;
    // State and transport are settled before the call, so a manager that asks finds the client
    // already disconnected.
    state = State::Ended;
    transport.reset();
    NetManager::Tell(&NetManager::OnClientDisconnect, *ending);
}

void ClientSession::Send() {
    if (!transport) return;
    for (const auto& packet : mailbox.TakeOutgoing()) transport->Send(kServerPeer, packet.channel, packet.bytes);
    transport->Flush();
}

void ClientSession::SceneLoaded() {
    std::erase_if(NetRegistry::Spawned(), [](const auto& pair) { return !pair.second.object; });
    // The flag is cleared first because HandleWaiting's loop stops on it. A load that this session
    // didn't begin handles nothing here.
    if (std::exchange(loadingScene, false)) HandleWaiting();
}

void ClientSession::HandleWaiting() {
    // Checked again before each message: one may begin a scene load, and game code that it runs
    // may stop the client.
    while (state == State::Connected && !loadingScene) {
        const std::optional<Mailbox::Message> message = mailbox.Next();
        if (!message) break;
        try {
            const std::string_view fault = Dispatch(*message);
            if (!fault.empty()) NetRegistry::ReportDropOnce("the server", fault);
        } catch (...) {
            LogCurrentException("Handling a network message");
        }
    }
    // The batch is over, so names that no spawn in it resolved are given up.
    for (const Ref<NetObject>& object : std::exchange(incomplete, {})) {
        if (object) object->lateReferences.clear();
    }
}

std::string_view ClientSession::Dispatch(const Mailbox::Message& message) {
    if (message.truncated) return "it is cut short";
    NetReader reader(message.payload);
    switch (message.number) {
        case NetMessage::Scene: return FollowScene(reader);
        case NetMessage::Snapshot:
            // The scene is loaded only now that its objects' first state is here, to be applied before they start.
            if (!nextScene.empty()) {
                Scenes::Load(std::exchange(nextScene, {}));
                loadingScene = true;
            }
            return {};
        case NetMessage::Spawn: return Spawn(reader);
        case NetMessage::Call: return RunCall(reader);
        case NetMessage::Variables: {
            const Ref<NetObject> object = NetObject::Find(reader.Packed());
            // An id that finds no object is dropped without a fault, as in RunCall.
            return !object || object->ReadState(reader, true) ? "" : kMalformed;
        }
        case NetMessage::Owner: SetPlayer(NetObject::Find(reader.Packed())); return {};
        case NetMessage::Destroy:
        case NetMessage::Hide:
            Remove(NetObject::Find(reader.Packed()), message.number == NetMessage::Destroy);
            return {};
        // Also reached by the layer's own numbers that have no case, such as Command = 5.
        // SetHandler takes none below 48, so they are reported as unhandled.
        default: return RunHandler(message.number, reader);
    }
}

std::string_view ClientSession::FollowScene(NetReader& reader) {
    std::string name;
    std::uint32_t serial = 0;
    reader.Read(name, serial);
    if (!reader.Accepted()) return kMalformed;
    if (!followedScenes.empty() && std::ranges::find(followedScenes, name) == followedScenes.end()) {
        return "it names a scene that this client doesn't play in";
    }
    nextScene = name;
    ready = true;
    mailbox.Post(NetMessage::Ready, PackMessage(serial));
    return {};
}

Ref<NetObject> ClientSession::MakeCopy(NetReader& reader) {
    std::string name;
    Vec3 position;
    Quat rotation;
    reader.Read(name, position, rotation);
    if (!reader.Ok()) return nullptr;
    const auto registered = RegisteredTemplates().find(name);
    // A registered template that has since been destroyed counts as unknown, and the name is
    // loaded instead.
    const bool known = registered != RegisteredTemplates().end() && registered->second;
    const Ref<Object> source = known ? registered->second : Templates::Load(name);
    if (!source || !source->GetComponent<NetObject>()) return nullptr;
    const Ref<Object> copy = Instantiate(source, position, rotation);
    return copy ? copy->GetComponent<NetObject>() : nullptr;
}

std::string_view ClientSession::Spawn(NetReader& reader) {
    const std::uint32_t id = reader.Packed();
    const std::uint32_t sceneId = reader.Packed();
    if (!reader.Ok() || id == 0) return kMalformed;

    // An object that is kept across scenes is announced again with each.
    Ref<NetObject> object = NetObject::Find(id);
    if (object && sceneId == 0) Remove(object, true);
    // sceneId counts from 1, and 0 stands for a template copy: with 4 placed objects 1 to 4 pass,
    // and 3 picks Placed()[2].
    if (sceneId > NetRegistry::Placed().size()) return "the scene has no such object";
    object = sceneId == 0 ? MakeCopy(reader) : NetRegistry::Placed()[sceneId - 1];
    if (!object) return "it spawns an unknown object";
    // Instantiating may run game code that stops the client; binding now would put the object back
    // after UnspawnAll.
    if (state != State::Connected) return {};

    // An id and an object belong to each other alone: the object gives up an older id, and another
    // holder of this id gives it up.
    if (object->netId != 0) object->Unbind();
    if (const Ref<NetObject> namesake = NetObject::Find(id)) namesake->Unbind();
    if (std::exchange(object->hidden, false)) object->GetObject().SetActive(true);
    object->Bind(id);
    if (!object->ReadState(reader, false)) {
        Remove(object, sceneId == 0);
        return "the first state doesn't fit the object";
    }
    // If object 7 names 8 before 8 is spawned, 7 waits in `incomplete` and is resolved here when 8
    // arrives.
    for (const Ref<NetObject>& waiting : incomplete) {
        if (waiting) waiting->ResolveLateReferences();
    }
    if (!object->lateReferences.empty()) incomplete.push_back(object);
    return {};
}

void ClientSession::Remove(const Ref<NetObject>& object, bool forGood) {
    if (!object) return;
    object->Unbind();
    // A template copy goes even on Hide, since a later Spawn makes a new one.
    if (forGood || object->sceneId == 0) return Destroy(object->GetObject());
    // There is no template to make it from again.
    object->hidden = object->GetObject().ActiveSelf();
    // `hidden` was read before this, so Spawn turns on only an object that was active when it was
    // hidden.
    object->GetObject().SetActive(false);
}

void ClientSession::SetPlayer(const Ref<NetObject>& object) { player = object; }

std::string_view ClientSession::RunCall(NetReader& reader) {
    const std::uint32_t hash = reader.Packed();
    const Ref<NetObject> object = NetObject::Find(reader.Packed());
    // Routine: the unreliable channel overtakes spawns and trails destroys.
    if (!object) return reader.Ok() ? "" : kMalformed;
    const NetObject::Route* route = object->FindRoute(hash, false);
    if (!route) return "the call is unknown";
    if (route->component) route->method->invoke(*route->component, reader);
    return reader.Accepted() ? "" : kMalformed;
}

std::string_view ClientSession::RunHandler(NetMessage number, NetReader& reader) {
    const auto found = ClientHandlers().find(number);
    if (found == ClientHandlers().end()) return "nothing handles its number";
    // The method may call Stop, which clears the map, so `found` isn't used after it returns.
    if (found->second.owner) found->second.invoke(*found->second.owner, reader);
    return reader.Accepted() ? "" : kMalformed;
}

void NetClient::Start(const std::string& address, int port, std::vector<std::string> scenes, std::uint32_t token) {
    ClientSession& session = ClientSession::Begin();
    // A null result isn't looked at here; Poll turns it into UnknownHost in a later Receive.
    session.transport = Transport::Connect(address, port, token);
    session.followedScenes = std::move(scenes);
}

Mailbox& NetClient::StartOffline(std::vector<std::string> scenes) {
    ClientSession& session = ClientSession::Begin();
    session.state = ClientSession::State::Connected;
    session.followedScenes = std::move(scenes);
    return session.mailbox;
}

void NetClient::Stop() {
    ClientHandlers().clear();
    const auto session = std::exchange(ClientSession::Current(), nullptr);
    if (!session) return;
    // The last posts leave before the transport is closed.
    session->Send();
    // Tells a Receive further up the call stack, which still holds the session, to go no further.
    session->state = ClientSession::State::Ended;
    session->transport.reset();
    NetRegistry::UnspawnAll();
}

bool NetClient::Active() { return ClientSession::Current() != nullptr; }
bool NetClient::Connected() { return Active() && ClientSession::Current()->state == ClientSession::State::Connected; }
bool NetClient::Ready() { return Connected() && ClientSession::Current()->ready; }

Ref<Object> NetClient::Player() {
    const Ref<NetObject> player = Active() ? ClientSession::Current()->player : nullptr;
    return player ? &player->GetObject() : nullptr;
}

void NetClient::RegisterTemplate(const Ref<Object>& root) {
    if (!root->GetComponent<NetObject>()) Fail("The template " + root->Name() + " has no NetObject.");
    RegisteredTemplates()[std::string(root->TemplatePath())] = root;
}

void NetClient::Post(NetMessage number, const NetWriter& payload, Channel channel) {
    // Posts made while still connecting are dropped too, not kept for later.
    if (Connected()) ClientSession::Current()->mailbox.Post(number, payload, channel);
}

void NetClient::SetHandler(int number, const Ref<Component>& owner, void (*invoke)(Component&, NetReader&)) {
    ClientHandlers()[GameMessage(number)] = {owner, invoke};
}

}  // namespace tarnex
