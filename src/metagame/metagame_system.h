#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/metagame_manager.h"

namespace tarnex {

class VersionedCloudScript;

namespace Metagame {

/// Every change to the player goes through here. An action takes effect at once, and reaches the backend with the next
/// batch. One that the rules refuse is sent all the same and ends its batch there, so check before acting.
class MetagameSystem : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MetagameSystem>& type);

    void ExecuteAction(const TarnexMetagame::ActionList& newActions);
    void ExecuteAction(std::shared_ptr<TarnexMetagame::MetagameAction> action);
    /// For what the backend has done already: applied here and never sent.
    void ExecuteClientAction(const TarnexMetagame::ActionList& newActions);
    void ExecuteClientAction(std::shared_ptr<TarnexMetagame::MetagameAction> action);

    /// `onComplete` runs when the queued actions have been answered, well or badly; at once when there are none.
    void SendQueueASAP(Callback<> onComplete = {});

    [[nodiscard]] const std::shared_ptr<TarnexMetagame::Player>& Player() const { return player; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void SendQueue();
    void Received();

    std::shared_ptr<TarnexMetagame::Player> player;
    std::optional<TarnexMetagame::MetagameManager> manager;
    Ref<VersionedCloudScript> versionedCloudScript;

    TarnexMetagame::ActionList actions;
    float curTime = 0;
    int curId = 0;
    bool waitingForResponse = false;
    bool sendQueueASAP = false;
    /// Those who wait for the batch in flight, and for the one after it.
    Signal<> onBatchAnswered;
    Signal<> onNextBatchAnswered;
};

}  // namespace Metagame

using Metagame::MetagameSystem;

}  // namespace tarnex
