#pragma once

#include <type_traits>

#include "engine/net/wire.h"

namespace tarnex {

class Component;

/// Derives the wire form of a method's arguments from its parameter list.
template <class Method>
struct WireMethod;

template <class Class, class... Parameters>
struct WireMethod<void (Class::*)(Parameters...)> {
    static NetWriter Pack(const std::remove_cvref_t<Parameters>&... arguments) {
        NetWriter writer;
        writer.Write(arguments...);
        return writer;
    }

    /// Runs the method only if all of its arguments arrived intact.
    template <auto Method>
    static void Invoke(Component& target, NetReader& reader) {
        [&](std::remove_cvref_t<Parameters>... arguments) {
            reader.Read(arguments...);
            if (reader.Accepted()) (static_cast<Class&>(target).*Method)(arguments...);
        }(std::remove_cvref_t<Parameters>{}...);
    }
};

/// The same for a server's message handler, whose first parameter is the sender and isn't on the wire.
template <class Method>
struct SenderMethod;

template <class Class, class Sender, class... Parameters>
struct SenderMethod<void (Class::*)(Sender, Parameters...)> {
    template <auto Method>
    static void Invoke(Component& target, NetReader& reader, const std::remove_cvref_t<Sender>& sender) {
        [&](std::remove_cvref_t<Parameters>... arguments) {
            reader.Read(arguments...);
            if (reader.Accepted()) (static_cast<Class&>(target).*Method)(sender, arguments...);
        }(std::remove_cvref_t<Parameters>{}...);
    }
};

template <class... Values>
NetWriter PackMessage(const Values&... values) {
    NetWriter writer;
    writer.Write(values...);
    return writer;
}

}  // namespace tarnex
