#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/net_connection.h"
#include "engine/net/networked.h"
#include "engine/scene/object.h"

namespace tarnex {

/// The base of components that have remote calls, commands or synchronised variables. It sits on the same object as a
/// `NetObject`. docs/networking.md shows one.
class NetComponent : public Component {
public:
    /// 0 until the object is spawned on this peer, and again after it has left the network.
    [[nodiscard]] std::uint32_t NetId() const;
    [[nodiscard]] bool Spawned() const { return NetId() != 0; }
    /// On the server, the connection whose player object this is: the sender of every command that arrives here.
    [[nodiscard]] ConnectionPtr OwnerConnection() const;
    /// Whether a line about what the owner sent may be logged now: see `NetConnection::MayReport`. Always true where
    /// there is no owner, as on a client.
    [[nodiscard]] bool MayReportAboutOwner() const;

    /// Sends a remote call to every observer, or a command to the server. It doesn't run the method here, and does
    /// nothing while the object isn't spawned. On the wrong side it logs an error.
    template <auto Method, class... Arguments>
    void Send(Arguments&&... arguments) {
        SendPacked(&RemoteMethod::tag<Method>, WireMethod<decltype(Method)>::Pack(arguments...), nullptr);
    }
    /// Sends a remote call to one observer. An empty connection gets nothing.
    template <auto Method, class... Arguments>
    void SendTo(const ConnectionPtr& connection, Arguments&&... arguments) {
        if (!connection) return;
        SendPacked(&RemoteMethod::tag<Method>, WireMethod<decltype(Method)>::Pack(arguments...), connection.get());
    }

protected:
    /// On the server, at the spawn and at `NetObject::RebuildObservers`. To replace the default, which is every ready
    /// connection, add those who may see the object and give true.
    virtual bool OnRebuildObservers(std::vector<ConnectionPtr>& observers, bool initial) { return false; }
    /// On the server: whether a connection that has just become ready may see the object.
    virtual bool OnCheckObserver(const ConnectionPtr& connection) { return true; }

private:
    friend class NetObject;

    void SendPacked(const void* key, const NetWriter& arguments, const NetConnection* only);
};

/// Gives its object an identity that the server and the clients share.
class NetObject final : public Component {
public:
    [[nodiscard]] std::uint32_t NetId() const { return netId; }
    [[nodiscard]] const ConnectionPtr& OwnerConnection() const { return owner; }
    /// On the server, the connections that hold a copy.
    [[nodiscard]] std::vector<ConnectionPtr> Observers() const;
    /// Asks the components who may see the object, then spawns it for newcomers and takes it from the others.
    void RebuildObservers(bool initial = false);

    /// The spawned object of this id, or none.
    [[nodiscard]] static Ref<NetObject> Find(std::uint32_t id);

private:
    friend class NetComponent;
    friend class NetServer;
    friend class ServerSession;
    friend class ClientSession;
    friend class NetRegistry;

    /// A networked component as of the spawn. One that is destroyed keeps its place, so that both sides count alike.
    struct Part {
        Ref<NetComponent> component;
        const NetMembers* members;
        /// On the server, each variable as the observers have it.
        std::vector<NetWriter> sent;
    };
    struct Route {
        std::uint32_t hash;
        const RemoteMethod* method;
        Ref<NetComponent> component;
    };
    /// A variable whose first state named an object that hasn't arrived yet.
    struct LateReference {
        Ref<NetComponent> component;
        const SyncedVariable* variable;
        std::uint32_t netId;
    };

    void Bind(std::uint32_t id);
    void Unbind();
    [[nodiscard]] const Route* FindRoute(std::uint32_t hash, bool command) const;
    [[nodiscard]] bool Admits(const ConnectionPtr& connection) const;

    /// Writes the variables that changed since the last call, if there are any.
    bool WriteChanges(NetWriter& writer);
    void WriteFirstState(NetWriter& writer) const;
    /// Applies all of it or, when it is malformed, none.
    bool ReadState(const NetReader& reader, bool update);
    void VisitState(NetReader& reader, bool update, bool apply);
    void ApplyVariable(const Part& part, const SyncedVariable& variable, NetReader& reader, bool update);
    void ResolveLateReferences();

    std::uint32_t netId = 0;
    /// Its place among the networked objects of the scene file, from 1; 0 for one that was made later.
    std::uint32_t sceneId = 0;
    /// On a client: deactivated because this client may not see it for now.
    bool hidden = false;
    ConnectionPtr owner;
    std::vector<Part> parts;
    std::vector<Route> routes;
    std::vector<LateReference> lateReferences;
};

}  // namespace tarnex
