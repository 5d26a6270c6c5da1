#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/model/dirty_value.h"

namespace tarnex {

class LocalizationManager;
class PlaceholderId;

enum class RewardType { Experience, Gold, Gems, Trophies, Stars, VaultCards, TournamentPoints };
TARNEX_ENUM(RewardType, Experience, Gold, Gems, Trophies, Stars, VaultCards, TournamentPoints);

/// Gives a placeholder one of the player's amounts. What it shows may lag behind while a reward is on its way.
class MetaAmountDisplay : public ZBBehaviour {
public:
    static void Describe(Type<MetaAmountDisplay>& type);

    [[nodiscard]] int VisibleAmount() const { return visibleAmount; }
    void SetVisibleAmount(int amount);
    void UpdateImmediate() { SetVisibleAmount(PlayerAmount().Value()); }
    /// Never past the real amount.
    void Increment(int worth);

private:
    void OnCreate() override;
    void OnDestroy() override;
    [[nodiscard]] TarnexMetagame::DInt& PlayerAmount() const;

    Ref<PlaceholderId> placeholder;
    RewardType rewardType = RewardType::Gold;
    std::string reactionAudio;
    Ref<LocalizationManager> localizationManager;
    int visibleAmount = 0;
    TarnexMetagame::Lifetime lifetime;
};

class MetaAmountDisplayCollection : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MetaAmountDisplayCollection>& type);

    /// None for a kind without a counter.
    [[nodiscard]] Ref<MetaAmountDisplay> Find(RewardType type) const;

    Ref<MetaAmountDisplay> XPDisplay;
    Ref<MetaAmountDisplay> GoldDisplay;
    Ref<MetaAmountDisplay> GemDisplay;
    Ref<MetaAmountDisplay> TrophyDisplay;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
};

}  // namespace tarnex
