/*
 * Brings the local currency balances into line with the backend at a fixed interval. Each poll
 * notes the local balances, waits for the metagame system's queue, asks PlayFab for the player's
 * currencies, and adopts the answer only if the local balances are still the same.
 */
#include "metagame/shop/currency_poller.h"

#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "platform/playfab_client_api.h"

namespace tarnex {
namespace {

Json LocalBalances() { return ClientPlayerLoader::Player()->UserVirtualCurrency.Write(TarnexMetagame::Form::Stored); }

}  // namespace

TARNEX_REGISTER(CurrencyPoller);

void CurrencyPoller::Describe(Type<CurrencyPoller>& type) { type.Field<&CurrencyPoller::pollInterval>("pollInterval"); }

void CurrencyPoller::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

Sequence CurrencyPoller::PollForever() {
    // Ends once the behaviour is inactive or disabled, and must then be started anew.
    while (IsActiveAndEnabled()) {
        co_await Seconds(pollInterval);
        PollCurrency();
    }
}

void CurrencyPoller::PollCurrency() {
    // The balances are captured now, when the callback is made, and not when the queue calls it.
    Singletons().Get<MetagameSystem>()->SendQueueASAP({this, [this, before = LocalBalances()] { Request(before); }});
}

void CurrencyPoller::Request(const Json& balancesBefore) {
    const GetPlayerCombinedInfoRequest request{.PlayFabId = ClientPlayerLoader::Player()->AccountInfo.PlayFabId,
                                               .InfoRequestParameters = {.GetUserVirtualCurrency = true}};
    const auto onResult = [this, balancesBefore](const GetPlayerCombinedInfoResult& result) {
        // If 100 became 70 through a purchase during the request, an answer of 100 may predate it
        // and would undo the change, so it is dropped.
        if (LocalBalances() == balancesBefore) Adopt(result.InfoResultPayload.UserVirtualCurrency);
    };
    PlayFabClientAPI::Call(request, {this, onResult},
                           {this, [this](const PlayFabError&) { LogError("Error polling currency values"); }});
}

void CurrencyPoller::Adopt(const CurrencyAmounts& balances) const {
    const auto& local = ClientPlayerLoader::Player()->UserVirtualCurrency;
    // Currencies that the answer leaves out keep their balance, and unknown codes are logged but
    // not added.
    for (const auto& [code, amount] : balances) {
        if (!local.Contains(code)) {
            LogError("Currency not found locally: %", code);
        } else if (TarnexMetagame::DInt& balance = local.Get(code); balance.Value() != amount) {
            LogInfo("Currency polling updated % from % to %", code, balance.Value(), amount);
            balance.Set(amount);
        }
    }
}

}  // namespace tarnex
