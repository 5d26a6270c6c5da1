#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/net_component.h"

namespace tarnex {

/// The server side. A process is a server or a client, never both.
class NetServer {
public:
    static constexpr int kDefaultMaxConnections = 16;
    /// See `RequireAdmission`.
    static constexpr int kMostUnadmittedPerAddress = 4;
    /// Slots that each expected token keeps for its own connects, however many others knock: one to come in, and one
    /// to come back while the last connection still leaves.
    static constexpr int kSlotsKeptPerToken = 2;

    /// False when the port is taken. Port 0 picks a free one; an empty address listens on every interface.
    [[nodiscard]] static bool Start(int port, const std::string& address = {},
                                    int maxConnections = kDefaultMaxConnections);
    /// A server without a socket, for tests and simulations. Everything else works as usual.
    static void StartOffline();
    /// Ends all connections cleanly and forgets the handlers. The objects stay, no longer spawned.
    static void Stop();
    [[nodiscard]] static bool Active();
    [[nodiscard]] static int Port();

    [[nodiscard]] static std::vector<ConnectionPtr> Connections();
    /// A ready connection without a client. What is sent to it gathers in its `Mail()`, and what that accepts is
    /// handled in the next frame.
    static ConnectionPtr ConnectOffline(const std::string& address = "offline");

    /// From now until `Stop`, a new connection follows the scene and exchanges numbered messages, but is shown no
    /// object before `Admit`. It therefore gets the first state of scene objects after they have started.
    ///
    /// Before that, a connect is turned away unanswered, without taking a slot, unless it carries a token given to
    /// `ExpectToken` (see `NetClient::Start`). Of those, an address may hold only a few connections that are not yet
    /// admitted. The address from which a connection with the token was admitted may hold as many more with that
    /// token, whatever else waits there: a player who comes back is never kept out. However many addresses knock, the
    /// connections not admitted leave `kSlotsKeptPerToken` free for each other token, less those that it holds
    /// unadmitted already. One dismissed before it was admitted frees its slot at once.
    static void RequireAdmission();
    static void Admit(const ConnectionPtr& connection);
    static void ExpectToken(std::uint32_t token);
    /// Turns away new connects with the token. Those made are left as they are.
    static void ForgetToken(std::uint32_t token);
    /// Seconds since the client was last heard from. One that runs is heard several times a second, if only through
    /// the acknowledgements of the network layer.
    [[nodiscard]] static double SecondsSilent(const ConnectionPtr& connection);

    /// Loads a scene here and on every client, also those that connect later.
    static void ChangeScene(std::string_view name);

    /// Gives a copy of a template its id and creates it on the clients that may see it, with its present position,
    /// rotation and variables. Spawning twice does nothing.
    static void Spawn(const Ref<Object>& object);
    /// Takes an object from the clients now, and destroys it here at the end of the frame. Also takes an unspawned one.
    static void Destroy(const Ref<Object>& object);
    /// Makes an object the one that a connection may command, in place of any other, and spawns it if need be.
    static void SetPlayer(const ConnectionPtr& connection, const Ref<Object>& object);

    /// Hands a numbered message to `void Method(const ConnectionPtr& sender, Arguments...)`, replacing any other
    /// handler of that number.
    template <auto Method>
    static void Handle(int number, const Ref<Component>& owner) {
        SetHandler(number, owner, &SenderMethod<decltype(Method)>::template Invoke<Method>);
    }

private:
    friend class NetObject;

    static void SetHandler(int number, const Ref<Component>& owner,
                           void (*invoke)(Component&, NetReader&, const ConnectionPtr&));
    static void SetObservers(NetObject& object, const std::vector<ConnectionPtr>& wanted);
};

}  // namespace tarnex
