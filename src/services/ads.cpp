/*
 * Passes ad requests to the platform's Advertisement service and hands its result back as a
 * ZBShowResult, while a component starts that service with the game id and test mode set on it.
 */
#include "services/ads.h"

#include "platform/advertisement.h"

namespace tarnex {

void ZBAds::ShowAd(const std::string& placementId, Callback<ZBShowResult> callback) {
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    ZBLog::Print("In ZBAds.ShowAd : GameId : % : IsInitialized : % : Ad Ready : %", Advertisement::GameId,
                 flag(Advertisement::IsInitialized), flag(Advertisement::IsReady()));
    if (Engine::Flags().development) Advertisement::DebugMode = true;
    // The cast keeps the number and not the name, so both enums must agree value for value.
    Advertisement::Show(placementId, Callback<AdResult>::Unowned(
                                         [callback](AdResult result) { callback(static_cast<ZBShowResult>(result)); }));
}

TARNEX_REGISTER(AdSetUp);

void AdSetUp::Describe(Type<AdSetUp>& type) {
    type.Field<&AdSetUp::gameId>("gameId").Field<&AdSetUp::testMode>("testMode");
}

void AdSetUp::OnStart() { Advertisement::Initialize(gameId, testMode); }

}  // namespace tarnex
