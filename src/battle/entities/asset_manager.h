#pragma once

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class EntityId;

/// Hands out the template of each kind of entity. It becomes a service before its first frame, not on creation.
class AssetManager final : public ZBBehaviour, public Singleton {
public:
    [[nodiscard]] bool DoneLoading() const { return doneLoading; }
    [[nodiscard]] bool SuccessfullyDoneLoading() const { return successfullyDoneLoading; }

    /// None, with one error, when the title data names a template that doesn't exist.
    Ref<Object> GetEntityPrefab(const Ref<EntityId>& entityId);
    /// Forgets the templates here and in the entity records.
    void CleanUp();
    /// For a game server between matches.
    void OnServerCleanup() { entityIdToPrefabMap.Clear(); }

private:
    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    OrderedMap<std::string, Ref<Object>> entityIdToPrefabMap;
    bool doneLoading = false;
    bool successfullyDoneLoading = false;
};

}  // namespace tarnex
