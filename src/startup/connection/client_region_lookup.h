#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

struct PlayFabError;

/// Asks the backend which regions have game servers, until it answers. Matchmaking doesn't depend on the answer.
class ClientRegionLookup : public ZBBehaviour {
public:
    static void Describe(Type<ClientRegionLookup>& type);

private:
    void OnStart() override { MakeRegionRequest(); }
    void MakeRegionRequest();
    void OnError(const PlayFabError& error);
    Sequence Retry();

    float retryInterval = 2;
};

}  // namespace tarnex
