#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/net_component.h"

namespace tarnex {

/// The client side. It belongs to the process, not to the `NetManager`, and outlives that.
class NetClient {
public:
    /// Replaces any earlier connection. The manager hears of the outcome in a later frame, within a few seconds. The
    /// server may take the client only to `scenes`, or to any scene when there are none. `token` goes with the
    /// connect, for a server that lets in only those it expects: see `NetServer::RequireAdmission`.
    static void Start(const std::string& address, int port, std::vector<std::string> scenes = {},
                      std::uint32_t token = 0);
    /// A connected client without a socket, for tests: they read and fill the mailbox, which lasts until `Stop`.
    static Mailbox& StartOffline(std::vector<std::string> scenes = {});
    /// Leaves cleanly and forgets the handlers. The objects stay, no longer spawned.
    static void Stop();

    /// From `Start` to `Stop`, also after the connection has ended.
    [[nodiscard]] static bool Active();
    [[nodiscard]] static bool Connected();
    /// Connected, and following the server's scene.
    [[nodiscard]] static bool Ready();
    /// The object that this client may command, or none.
    [[nodiscard]] static Ref<Object> Player();

    /// Lets the server spawn copies of a template. One that isn't registered is loaded from content when it is needed.
    static void RegisterTemplate(const Ref<Object>& root);

    /// Sends a numbered message, reliably. Without a connection it is dropped.
    template <class... Values>
    static void Send(int number, const Values&... values) {
        Post(GameMessage(number), PackMessage(values...));
    }
    static void Post(NetMessage number, const NetWriter& payload, Channel channel = Channel::Reliable);

    /// Hands a numbered message to `void Method(Arguments...)`, replacing any other handler of that number. The method
    /// may leave out trailing arguments.
    template <auto Method>
    static void Handle(int number, const Ref<Component>& owner) {
        SetHandler(number, owner, &WireMethod<decltype(Method)>::template Invoke<Method>);
    }

private:
    static void SetHandler(int number, const Ref<Component>& owner, void (*invoke)(Component&, NetReader&));
};

}  // namespace tarnex
