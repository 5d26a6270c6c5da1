/*
 * Carries remote calls, commands and variable values between peers under a net id that both sides
 * share. Bind lists an object's networked components in order, and the routes, the masks and the
 * first state all follow that list, so both peers must hold the same components in the same order.
 * The server compares each variable with the bytes it last sent and writes the differences; a
 * client reads a message through once before it applies any of it.
 */
#include "engine/net/net_component.h"

#include <algorithm>

#include "base/log.h"
#include "engine/net/net_client.h"
#include "engine/net/net_registry.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(NetComponent);
TARNEX_REGISTER(NetObject);

void NetWriter::Put(const Ref<Object>& object) {
    const Ref<NetObject> identity = object ? object->GetComponent<NetObject>() : nullptr;
    // No object, an object without a NetObject and one that isn't spawned are all written as 0;
    // the server's own ids start at 1.
    Packed(identity ? identity->NetId() : 0);
}

void NetReader::Get(Ref<Object>& object) {
    const Ref<NetObject> identity = NetObject::Find(Packed());
    object = identity ? &identity->GetObject() : nullptr;
}

std::uint32_t NetComponent::NetId() const {
    const Ref<NetObject> identity = GetComponent<NetObject>();
    return identity ? identity->netId : 0;
}

ConnectionPtr NetComponent::OwnerConnection() const {
    const Ref<NetObject> identity = GetComponent<NetObject>();
    return identity ? identity->owner : nullptr;
}

bool NetComponent::MayReportAboutOwner() const {
    const ConnectionPtr owner = OwnerConnection();
    return !owner || owner->MayReport();
}

void NetComponent::SendPacked(const void* key, const NetWriter& arguments, const NetConnection* only) {
    const std::vector<const RemoteMethod*>& methods = NetMembers::Of(GetType()).methods;
    // The key is the address of the method's own tag, so no names are compared.
    const auto declared = std::ranges::find(methods, key, &RemoteMethod::key);
    if (declared == methods.end()) Fail(ToString() + " sent a method that its Describe doesn't declare.");
    const RemoteMethod& method = **declared;
    // Comes before the check for a spawned object, so a call on the wrong side is logged even when
    // nothing would have been sent.
    if (method.command && !NetClient::Active()) {
        return EngineLog::Error("Command function " + method.name + " called on server.");
    }
    if (!method.command && !NetServer::Active()) {
        return EngineLog::Error("RPC Function " + method.name + " called on client.");
    }
    if (!Spawned()) return;

    const NetObject& identity = *GetComponent<NetObject>();
    // Two components of one type share the RemoteMethod, so only the component tells which of
    // their hashes to send.
    const auto route = std::ranges::find_if(identity.routes, [&](const NetObject::Route& candidate) {
        return candidate.method == &method && candidate.component.Get() == this;
    });
    if (route == identity.routes.end()) Fail(ToString() + " was added after its object was spawned.");
    NetWriter message = PackMessage(route->hash, identity.netId);
    message.Append(arguments.Bytes());

    if (method.command) return NetClient::Post(NetMessage::Command, message, method.channel);
    for (const ConnectionPtr& observer : NetRegistry::Spawned().at(identity.netId).observers) {
        // SendTo reaches its connection only if that one observes the object.
        if (!only || observer.get() == only) observer->Post(NetMessage::Call, message, method.channel);
    }
}

Ref<NetObject> NetObject::Find(std::uint32_t id) {
    const auto found = NetRegistry::Spawned().find(id);
    // An entry can outlive its object until the server's next Send unspawns it, so finding the id
    // is not enough.
    return found != NetRegistry::Spawned().end() && found->second.object ? found->second.object : nullptr;
}

std::vector<ConnectionPtr> NetObject::Observers() const {
    return netId != 0 ? NetRegistry::Spawned().at(netId).observers : std::vector<ConnectionPtr>{};
}

void NetObject::RebuildObservers(bool initial) {
    if (!NetServer::Active() || netId == 0) return;
    std::vector<ConnectionPtr> wanted;
    bool chosen = false;
    for (const Ref<NetComponent>& component : GetObject().GetComponents<NetComponent>()) {
        // Doesn't stop at the first true, so later components still add theirs. What they add is
        // discarded if none gives true.
        chosen |= component->OnRebuildObservers(wanted, initial);
    }
    if (!chosen) wanted = NetServer::Connections();
    // May be empty or a repeat; SetObservers skips the one and Show the other.
    wanted.push_back(owner);
    NetServer::SetObservers(*this, wanted);
}

// The owner always sees its object; for anyone else a single refusal, or an exception, means no.
bool NetObject::Admits(const ConnectionPtr& connection) const {
    try {
        return connection == owner || std::ranges::all_of(GetObject().GetComponents<NetComponent>(), [&](auto& part) {
                   return part->OnCheckObserver(connection);
               });
    } catch (...) {
        LogCurrentException(ToString());
        return false;
    }
}

void NetObject::Bind(std::uint32_t id) {
    parts.clear();
    routes.clear();
    for (const Ref<NetComponent>& component : GetObject().GetComponents<NetComponent>()) {
        const NetMembers& members = NetMembers::Of(component->GetType());
        parts.push_back({component, &members, std::vector<NetWriter>(members.variables.size())});
        for (const RemoteMethod* method : members.methods) {
            // The second component with the same method gets hash + 1, the third hash + 2.
            const auto ordinal = static_cast<std::uint32_t>(std::ranges::count(routes, method, &Route::method));
            Check(ordinal < RemoteMethod::kMaxOrdinals, "Too many components of one object declare the same call.");
            routes.push_back({method->hash + ordinal, method, component});
        }
    }
    netId = id;
    NetRegistry::Spawned()[id] = {this, {}};
}

void NetObject::Unbind() {
    // Unspawn and UnspawnAll have already taken the entry out, and then this erase finds nothing.
    NetRegistry::Spawned().erase(std::exchange(netId, 0));
    owner = nullptr;
}

const NetObject::Route* NetObject::FindRoute(std::uint32_t hash, bool command) const {
    const auto route = std::ranges::find(routes, hash, &Route::hash);
    return route != routes.end() && route->method->command == command ? &*route : nullptr;
}

bool NetObject::WriteChanges(NetWriter& writer) {
    static NetWriter current;
    bool changed = false;
    for (Part& part : parts) {
        if (part.sent.empty()) continue;
        std::uint32_t mask = 0;
        // A destroyed component still writes a mask of 0, since the reader expects one for each
        // part with variables.
        for (std::size_t i = 0; part.component && i < part.sent.size(); ++i) {
            current.Clear();
            part.members->variables[i]->write(*part.component, current);
            if (current.Bytes() == part.sent[i].Bytes()) continue;
            part.sent[i] = current;
            // Changes in variables 0 and 2 give a mask of 5, followed by the bytes of 0 and then
            // of 2.
            mask |= 1U << i;
        }
        writer.Packed(mask);
        for (std::size_t i = 0; i < part.sent.size(); ++i) {
            if (mask & (1U << i)) writer.Append(part.sent[i].Bytes());
        }
        changed |= mask != 0;
    }
    return changed;
}

void NetObject::WriteFirstState(NetWriter& writer) const {
    for (const Part& part : parts) {
        // The bytes last sent, not the live values, so that the newcomer starts from what the next
        // WriteChanges compares with.
        for (const NetWriter& value : part.sent) writer.Append(value.Bytes());
    }
}

bool NetObject::ReadState(const NetReader& reader, bool update) {
    // Both passes start from a copy of the same reader, the first to check that the values decode
    // with nothing left over.
    NetReader trial = reader;
    VisitState(trial, update, false);
    if (!trial.Ok() || trial.Remaining() != 0) return false;
    NetReader real = reader;
    VisitState(real, update, true);
    return true;
}

void NetObject::VisitState(NetReader& reader, bool update, bool apply) {
    for (const Part& part : parts) {
        const std::vector<const SyncedVariable*>& variables = part.members->variables;
        if (variables.empty()) continue;
        // A first state has no masks, as it holds every variable.
        const std::uint32_t mask = update ? reader.Packed() : ~0U;
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (!(mask & (1U << i))) continue;
            if (apply) {
                ApplyVariable(part, *variables[i], reader, update);
            } else {
                variables[i]->read(nullptr, reader, update);
            }
        }
    }
}

void NetObject::ApplyVariable(const Part& part, const SyncedVariable& variable, NetReader& reader, bool update) {
    if (variable.holdsObject) {
        // A newer value replaces a waiting reference, which would otherwise overwrite it later.
        std::erase_if(lateReferences, [&](const LateReference& late) {
            return late.component == part.component && late.variable == &variable;
        });
        // Looks ahead on a copy, so that the read below still finds the id.
        const std::uint32_t named = NetReader(reader).Packed();
        if (!update && named != 0 && !Find(named)) lateReferences.push_back({part.component, &variable, named});
    }
    try {
        variable.read(part.component.Get(), reader, update);
    } catch (...) {
        LogCurrentException(ToString());
    }
}

void NetObject::ResolveLateReferences() {
    std::erase_if(lateReferences, [](const LateReference& late) {
        if (!Find(late.netId)) return false;
        // Packs the id again so that the variable's own read can set it as if it had just arrived.
        const NetWriter id = PackMessage(late.netId);
        NetReader reader(id.Bytes());
        late.variable->read(late.component.Get(), reader, false);
        return true;
    });
}

}  // namespace tarnex
