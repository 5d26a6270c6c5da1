#pragma once

#include "battle/entities/entity_fwd.h"
#include "battle/match/sync_earners.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Stat;
class StaticEntityStatLoader;
class StatLoader;

/// The value behind a `PlayerCurrency`. Income registers its earners here.
class SyncCurrency : public SyncEarners {};

/// A participant's battle energy. The server decides; on a client this is a service that mirrors it.
class PlayerCurrency : public ZBNetworkBehaviour, public Singleton {
    using Filters = ComponentFilters<PlayerTag>;

public:
    static void Describe(Type<PlayerCurrency>& type);

    [[nodiscard]] float Currency() const;
    [[nodiscard]] int CurrencyInt() const { return static_cast<int>(Currency()); }
    /// 0 until the stat has loaded.
    [[nodiscard]] int MaxGold() const { return maxGold; }
    /// These three leave passive income out.
    [[nodiscard]] float RecordCurrency() const { return recordCurrency; }
    [[nodiscard]] float SpentCurrency() const { return spentCurrency; }
    [[nodiscard]] float EarnedCurrency() const { return earnedCurrency; }

    [[nodiscard]] int CostOf(const Entity& entity) const;
    [[nodiscard]] bool CanAfford(const Entity& entity) const;
    [[nodiscard]] bool CanAfford(const Entity& entity, int& cost) const;
    /// The positions are where the owner sees the amount pop up.
    bool Purchase(const Entity& entity, Vec2 position);
    void Unpurchase(const Entity& entity, Vec2 position);
    void Consume(int amount, Vec2 position);
    void Add(int amount, Vec2 popupPosition);
    void SetCurrency(float value);
    void SetEarning(bool earning);
    /// Client: sets aside the cost of a drop that the server has yet to answer. Until it does, the owner's energy
    /// would otherwise still show what the drop spent, and a second card picked up on it would be refused when let go.
    void Reserve(int amount);
    /// Client: the server has refused a drop of this cost.
    void Unreserve(int amount);

    Signal<int> OnCurrencyChangeInt;
    Signal<float> OnCurrencyChange;
    Signal<float> OnCurrencyDelta;
    OneTimeEvent<int> OnMaxGoldLoaded;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void RpcShowPopup(Vec2 position, int amount);

    struct Reservation {
        int amount = 0;
        double expires = 0;
    };

    Ref<Object> popupPrefab;
    Ref<Stat> costStat;
    Ref<StaticEntityStatLoader> staticStats;
    Ref<StatLoader> stats;
    Ref<SyncCurrency> currency;
    Ref<Stat> maxGoldStat;
    Ref<Stat> startingGoldStat;
    int maxGold = 0;
    float recordCurrency = 0;
    float spentCurrency = 0;
    float earnedCurrency = 0;
    std::vector<Reservation> reservations;
    int reserved = 0;
};

}  // namespace tarnex
