#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/wire_method.h"
#include "engine/scene/type.h"

namespace tarnex {

/// A method that one side runs on the other: a remote call (server to clients) or a command (owner to server).
struct RemoteMethod {
    /// How many components of one object may declare the same method. Each adds its ordinal to the hash.
    static constexpr std::uint32_t kMaxOrdinals = 32;

    /// Its address stands for the method, since method pointers of different types can't be compared.
    template <auto Method>
    static inline char tag = 0;

    const void* key = nullptr;
    std::string name;
    std::uint32_t hash = 0;
    bool command = false;
    Channel channel = Channel::Reliable;
    void (*invoke)(Component&, NetReader&) = nullptr;
};

struct SyncedVariable {
    bool holdsObject = false;
    void (*write)(const Component&, NetWriter&) = nullptr;
    /// Stores the value, or for an update calls the hook if there is one. Without a target it only reads past it.
    void (*read)(Component* target, NetReader&, bool update) = nullptr;
};

/// What a class and its bases put on the wire, bases first.
struct NetMembers {
    static const NetMembers& Of(const TypeInfo& type);

    std::vector<const RemoteMethod*> methods;
    std::vector<const SyncedVariable*> variables;
};

/// Declares a class's remote methods and variables, in its `Describe`:
///
///     Networked(type).Rpc<&Door::RpcOpen>("RpcOpen").Synced<&Door::locked, &Door::OnLocked>();
class Networked {
public:
    template <class T>
    explicit Networked(Type<T>& described) : type(described.Info()) {}

    /// Without a hash, one is derived from the names of the class and the method.
    template <auto Method>
    Networked& Rpc(std::string_view name, std::optional<std::uint32_t> hash = {}) {
        return Declare<Method>(name, hash, false, Channel::Reliable);
    }
    template <auto Method>
    Networked& Rpc(std::string_view name, Channel channel) {
        return Declare<Method>(name, {}, false, channel);
    }
    template <auto Method>
    Networked& Command(std::string_view name, std::optional<std::uint32_t> hash = {}) {
        return Declare<Method>(name, hash, true, Channel::Reliable);
    }
    template <auto Method>
    Networked& Command(std::string_view name, Channel channel) {
        return Declare<Method>(name, {}, true, channel);
    }

    /// A plain member that the server assigns as usual; a change goes out at the end of the frame. On a client an
    /// update calls `Hook` with the new value instead of storing it.
    template <auto Member, auto Hook = nullptr>
    Networked& Synced() {
        return DeclareVariable<Member, Hook>(Member);
    }

private:
    Networked& Declare(SyncedVariable variable);
    /// Fails if the hash could be mistaken for another method's.
    Networked& Declare(const void* key, void (*invoke)(Component&, NetReader&), std::string_view name,
                       std::optional<std::uint32_t> hash, bool command, Channel channel);

    template <auto Method>
    Networked& Declare(std::string_view name, std::optional<std::uint32_t> hash, bool command, Channel channel) {
        return Declare(&RemoteMethod::tag<Method>, &WireMethod<decltype(Method)>::template Invoke<Method>, name, hash,
                       command, channel);
    }

    template <auto Member, auto Hook, class Class, class Value>
    Networked& DeclareVariable(Value Class::*) {
        const auto write = [](const Component& source, NetWriter& writer) {
            writer.Write(static_cast<const Class&>(source).*Member);
        };
        const auto read = [](Component* target, NetReader& reader, [[maybe_unused]] bool update) {
            Value value{};
            reader.Read(value);
            if (!target) return;
            if constexpr (!std::is_null_pointer_v<decltype(Hook)>) {
                if (update) return CallHook(*target, Hook, value);
            }
            static_cast<Class*>(target)->*Member = value;
        };
        return Declare({std::is_same_v<Value, Ref<Object>>, write, read});
    }

    template <class Class, class Parameter, class Value>
    static void CallHook(Component& target, void (Class::*hook)(Parameter), const Value& value) {
        (static_cast<Class&>(target).*hook)(value);
    }

    TypeInfo& type;
};

}  // namespace tarnex
