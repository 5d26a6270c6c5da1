/*
 * Asks the backend for the game server regions and, after each error, waits retryInterval seconds
 * and asks again, with no limit on the rounds.
 */
#include "startup/connection/client_region_lookup.h"

#include "platform/playfab_client_api.h"

namespace tarnex {

TARNEX_REGISTER(ClientRegionLookup);

void ClientRegionLookup::Describe(Type<ClientRegionLookup>& type) {
    type.Field<&ClientRegionLookup::retryInterval>("retryInterval");
}

void ClientRegionLookup::MakeRegionRequest() {
    GameServerRegionsRequest request;
    request.BuildVersion = "0.0.0";
    request.TitleId = PlayFabSettings::TitleId;
    // When PlayFabWww gives up on this call, the restart dialog can therefore appear in addition
    // to the retry below.
    request.Critical = true;
    PlayFabClientAPI::Call(request, {}, {this, &ClientRegionLookup::OnError});
}

void ClientRegionLookup::OnError(const PlayFabError& error) {
    LogError("Failed to load regions:\n%", error.ToJson());
    StartSequence(Retry());
}

Sequence ClientRegionLookup::Retry() {
    co_await Seconds(retryInterval);
    MakeRegionRequest();
}

}  // namespace tarnex
