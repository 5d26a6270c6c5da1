/*
 * Keeps a participant's battle energy on top of a synced value. On the server, purchases, refunds
 * and other changes end in SetCurrency, which clamps, updates the totals and fires the signals;
 * Add then sends the popup. A client mirrors that value, and Currency subtracts what Reserve has
 * set aside until the popup message, a refusal or the timeout releases it.
 */
#include "battle/entities/players/player_currency.h"

#include "battle/entities/entity.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/stats/static_entity_stat_loader.h"
#include "battle/presentation/energy_bar.h"
#include "services/audio/audio_manager.h"

namespace tarnex {
namespace {

/// A drop that the server never answers, as across a reconnection, gives its energy back after this long.
constexpr double kReservationSeconds = 3;

}  // namespace

TARNEX_REGISTER(SyncCurrency);
TARNEX_REGISTER(PlayerCurrency);

void PlayerCurrency::Describe(Type<PlayerCurrency>& type) {
    type.Field<&PlayerCurrency::popupPrefab>("popupPrefab")
        .Field<&PlayerCurrency::costStat>("costStat")
        .ComponentRef<&PlayerCurrency::staticStats>("staticStats")
        .ComponentRef<&PlayerCurrency::stats>("stats")
        .ComponentRef<&PlayerCurrency::currency>("currency")
        .Field<&PlayerCurrency::maxGoldStat>("maxGoldStat")
        .Field<&PlayerCurrency::startingGoldStat>("startingGoldStat");
    Networked(type).Rpc<&PlayerCurrency::RpcShowPopup>("RpcShowPopup");
}

void PlayerCurrency::OnStart() {
    stats->Depend(maxGoldStat, {this, [this](const StatValuePtr& cap) {
                                    maxGold = cap->IntValue();
                                    currency->SetRange(0, static_cast<float>(maxGold));
                                    OnMaxGoldLoaded.Fire(maxGold);
                                }});
    currency->ValueUpdate.Add(this, [this](float value) { OnCurrencyChange.Fire(value); });
    currency->IntValueUpdate.Add(this, [this](int value) { OnCurrencyChangeInt.Fire(value); });
    currency->ValueDeltaUpdate.Add(this, [this](float change) { OnCurrencyDelta.Fire(change); });
    // Gives listeners that subscribed before this start a first reading; the delta is the whole
    // balance, as if it had risen from 0.
    OnCurrencyChange.Fire(Currency());
    OnCurrencyChangeInt.Fire(CurrencyInt());
    OnCurrencyDelta.Fire(Currency());

    if (!NetServer::Active()) return Singletons().Register(this);
    const auto match = Singletons().Get<GameLifeCycle>();
    match->OnMatchStart.Add(this, [this] { SetEarning(true); });
    match->OnMatchEnd.Add(this, [this] { SetEarning(false); });
    // The starting energy goes through SetCurrency too, so it counts towards the earned and record
    // totals.
    SetCurrency(stats->GetValue(startingGoldStat));
}

void PlayerCurrency::OnDestroy() { Singletons().Withdraw(this); }

// With a value of 7.5 and 3 reserved this gives 4.5. With 2 and 3 it gives 0, not a negative
// balance.
float PlayerCurrency::Currency() const { return std::max(0.0f, currency->Value() - static_cast<float>(reserved)); }

// The server ignores this, so its balance has nothing set aside. Each entry waits equally long,
// which keeps the list in order of expiry: OnFrame only has to look at the front. The reserved
// total must stay the sum of the listed amounts.
void PlayerCurrency::Reserve(int amount) {
    if (NetServer::Active() || amount <= 0) return;
    reservations.push_back({amount, Time::Now() + kReservationSeconds});
    reserved += amount;
}

void PlayerCurrency::Unreserve(int amount) {
    // The oldest of that cost, or else the oldest: the answers come in the order of the drops.
    auto found = std::ranges::find(reservations, amount, &Reservation::amount);
    if (found == reservations.end()) found = reservations.begin();
    if (found == reservations.end()) return;
    // Subtracts the entry's own amount, as the fallback may have picked another cost: with 3 and 5
    // listed, releasing 4 drops the 3 and leaves 5 reserved.
    reserved -= found->amount;
    reservations.erase(found);
}

void PlayerCurrency::OnFrame() {
    while (!reservations.empty() && reservations.front().expires <= Time::Now()) Unreserve(reservations.front().amount);
}

void PlayerCurrency::SetEarning(bool earning) { currency->SetEarning(earning); }

int PlayerCurrency::CostOf(const Entity& entity) const {
    const StatValuePtr cost = staticStats->Get(entity.ID(), costStat);
    Assert(cost, "The cost of % isn't known.", entity.ID());
    return cost->IntValue();
}

bool PlayerCurrency::CanAfford(const Entity& entity) const { return Currency() >= static_cast<float>(CostOf(entity)); }

bool PlayerCurrency::CanAfford(const Entity& entity, int& cost) const {
    // Filled in even when the answer is false, so a caller can still show the cost.
    cost = CostOf(entity);
    return CanAfford(entity);
}

bool PlayerCurrency::Purchase(const Entity& entity, Vec2 position) {
    if (!CanAfford(entity)) return false;
    Consume(CostOf(entity), position);
    return true;
}

void PlayerCurrency::Unpurchase(const Entity& entity, Vec2 position) { Add(CostOf(entity), position); }

void PlayerCurrency::Consume(int amount, Vec2 position) {
    Add(-amount, position);
    spentCurrency += static_cast<float>(amount);
}

void PlayerCurrency::Add(int amount, Vec2 popupPosition) {
    // The value has to change before the popup is sent, because RpcShowPopup releases a
    // reservation on the understanding that the spending has already arrived.
    SetCurrency(Currency() + static_cast<float>(amount));
    if (NetServer::Active()) Send<&PlayerCurrency::RpcShowPopup>(popupPosition, amount);
}

// The totals and the delta follow the clamped change, not the requested one: with a range up to
// 10, adding 4 to 8 earns 2. A decrease adds nothing to the earned total.
void PlayerCurrency::SetCurrency(float value) {
    const float previous = Currency();
    const float clamped = currency->ClampToRange(value);
    earnedCurrency += std::max(0.0f, clamped - previous);
    currency->SetValue(clamped, true);
    recordCurrency = std::max(recordCurrency, Currency());
    OnCurrencyChange.Fire(Currency());
    OnCurrencyDelta.Fire(Currency() - previous);
}

void PlayerCurrency::RpcShowPopup(Vec2 position, int amount) {
    // The value that the server sent just before this already has the spending in it.
    if (amount < 0 && !reservations.empty()) Unreserve(-amount);
    if (amount < 0) AudioManager::PostEvent("Play_trx_ui_energy_consume", &GetObject());
    CostPopUp::ShowEnergyPopup(popupPrefab, position, amount);
}

}  // namespace tarnex
