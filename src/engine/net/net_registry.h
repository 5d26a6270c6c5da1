#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/net/net_component.h"

namespace tarnex {

/// What the server and the client side have in common. Not for game code.
class NetRegistry {
public:
    struct Entry {
        Ref<NetObject> object;
        /// Kept here, since the observers must still be told when the object is gone.
        std::vector<ConnectionPtr> observers;
    };

    /// By id, which is the order of spawning.
    static std::map<std::uint32_t, Entry>& Spawned();
    static void UnspawnAll();

    /// The networked objects that came with the current scene, by scene id less 1.
    static std::vector<Ref<NetObject>>& Placed();
    static void NumberPlaced(std::span<const Ref<Object>> roots);

    /// Warns about a dropped message. The server asks `NetConnection::MayReport` first; a client warns at most once in
    /// a few seconds.
    static void ReportDrop(std::string_view sender, std::string_view reason);
    static void ReportDropOnce(std::string_view sender, std::string_view reason);
};

}  // namespace tarnex
