#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

/// Brings the balances in line with the backend's, which is how rewards from outside the game arrive.
class CurrencyPoller final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CurrencyPoller>& type);

    /// Sends the queued actions first, and drops an answer that a local change has overtaken: either would otherwise
    /// hand back what the player has just spent.
    void PollCurrency();

private:
    void OnCreate() override;
    void OnStart() override { StartSequence(PollForever()); }
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence PollForever();
    void Request(const Json& balancesBefore);
    void Adopt(const CurrencyAmounts& balances) const;

    float pollInterval = 60;
};

}  // namespace tarnex
