/*
 * Keeps the tables that server and client share: spawned objects by net id and placed ones by
 * scene id. Each built scene is renumbered from 1, so that a spawn message can name a placed
 * object by its number. The report functions log dropped messages.
 */
#include "engine/net/net_registry.h"

#include "base/log.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr float kSecondsBetweenReports = 5;
float nextReportTime = 0;

[[maybe_unused]] const bool kNumbersScenes = (Scenes::OnBuilt().Add(&NetRegistry::NumberPlaced), true);

const FrameTask kReset(Phase::Reset, [] {
    NetRegistry::Placed().clear();
    nextReportTime = 0;
});

}  // namespace

std::map<std::uint32_t, NetRegistry::Entry>& NetRegistry::Spawned() {
    static std::map<std::uint32_t, Entry> spawned;
    return spawned;
}

void NetRegistry::UnspawnAll() {
    // The table is emptied first, so the erase in Unbind can't disturb this loop.
    for (const auto& [id, entry] : std::exchange(Spawned(), {})) {
        if (entry.object) entry.object->Unbind();
    }
}

std::vector<Ref<NetObject>>& NetRegistry::Placed() {
    static std::vector<Ref<NetObject>> placed;
    return placed;
}

// No hook has run yet, so every peer sees the same tree.
void NetRegistry::NumberPlaced(std::span<const Ref<Object>> roots) {
    for (const Ref<NetObject>& survivor : std::exchange(Placed(), {})) {
        // Objects kept from an earlier scene lose their number, and are from then on sent by
        // template path.
        if (survivor) survivor->sceneId = 0;
    }
    for (const Ref<Object>& root : roots) {
        for (const Ref<NetObject>& object : root->GetComponents<NetObject>(Reach::Children)) {
            Placed().push_back(object);
            // The size after the push, so the first object is number 1 and sits at index 0.
            object->sceneId = static_cast<std::uint32_t>(Placed().size());
        }
    }
}

void NetRegistry::ReportDropOnce(std::string_view sender, std::string_view reason) {
    if (Time::RealNow() < nextReportTime) return;
    nextReportTime = Time::RealNow() + kSecondsBetweenReports;
    ReportDrop(sender, reason);
}

void NetRegistry::ReportDrop(std::string_view sender, std::string_view reason) {
    EngineLog::Warning("Dropped a network message from " + std::string(sender) + ": " + std::string(reason) + ".");
}

}  // namespace tarnex
