/*
 * Feeds a localization placeholder with a player amount that may trail the real one. Gains in gold
 * and gems, and xp rewards, are queued with RewardAnimationDispatcher and leave the shown number
 * alone; Increment then raises it, capped at the real amount. Losses of gold and gems skip the
 * queue and show at once. A collection registered as a singleton maps a reward kind to its
 * display.
 */
#include "metagame_ui/meta_amount_display.h"

#include "battle/match/app.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/systems.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(MetaAmountDisplay);

void MetaAmountDisplay::Describe(Type<MetaAmountDisplay>& type) {
    type.Field<&MetaAmountDisplay::placeholder>("placeholder")
        .Field<&MetaAmountDisplay::rewardType>("rewardType")
        .Field<&MetaAmountDisplay::reactionAudio>("reactionAudio")
        .SingletonRef<&MetaAmountDisplay::localizationManager>("localizationManager");
}

void MetaAmountDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    // The placeholder reads visibleAmount through this callback, which is why a change to the
    // number has to be announced with OnReplacementChanged.
    localizationManager->RegisterReplacement(placeholder, {this, [this] { return visibleAmount; }});
    if (rewardType == RewardType::Gold || rewardType == RewardType::Gems) {
        // A gain waits for its animation, while a loss jumps to the real amount. With 100 shown, a
        // gain of 50 leaves 100 on screen; spending 70 before the reward lands sets it to 80, the
        // real balance.
        const auto follow = [this](int, int change) {
            change >= 0 ? RewardAnimationDispatcher::QueueSimpleReward(rewardType, change) : UpdateImmediate();
        };
        PlayerAmount().OnChangedDelta.ClientEvt.Add(follow, lifetime);
    } else if (rewardType == RewardType::Experience) {
        // Experience listens to the reward event, not to its statistic, so xp that changes in
        // another way is not queued here. Trophies have no subscription in this method and move
        // through the public setters.
        const auto queue = [](const std::string&, int xp) {
            RewardAnimationDispatcher::QueueSimpleReward(RewardType::Experience, xp);
        };
        TarnexMetagame::XpRewardSystem::Current().OnXpRewarded.ClientEvt.Add(queue, lifetime);
    }
    UpdateImmediate();
}

void MetaAmountDisplay::OnDestroy() {
    // The manager may be gone already while the app closes, so it is touched only when neither
    // check speaks against it.
    if (!App::Closing() && localizationManager) localizationManager->UnregisterReplacement(placeholder);
}

TarnexMetagame::DInt& MetaAmountDisplay::PlayerAmount() const {
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    if (rewardType == RewardType::Gold) return player.SoftCurrency();
    if (rewardType == RewardType::Gems) return player.PremiumCurrency();
    if (rewardType == RewardType::Trophies) return player.Statistic("Skill Rating");
    Assert(rewardType == RewardType::Experience, "Unhandled RewardType: %", rewardType);
    return player.Statistic("XP");
}

void MetaAmountDisplay::SetVisibleAmount(int amount) {
    // Stored before the announcement, because the placeholder's callback reads this field.
    visibleAmount = amount;
    localizationManager->OnReplacementChanged(placeholder);
}

void MetaAmountDisplay::Increment(int worth) {
    if (!reactionAudio.empty()) AudioManager::PostEvent(reactionAudio, &GetObject());
    // The cap keeps late rewards from overshooting. With 80 shown and 80 owned after a purchase,
    // an arriving reward worth 50 gives min(130, 80) and the number stays at 80.
    SetVisibleAmount(std::min(visibleAmount + worth, PlayerAmount().Value()));
}

TARNEX_REGISTER(MetaAmountDisplayCollection);

void MetaAmountDisplayCollection::Describe(Type<MetaAmountDisplayCollection>& type) {
    type.Field<&MetaAmountDisplayCollection::XPDisplay>("XPDisplay")
        .Field<&MetaAmountDisplayCollection::GoldDisplay>("GoldDisplay")
        .Field<&MetaAmountDisplayCollection::GemDisplay>("GemDisplay")
        .Field<&MetaAmountDisplayCollection::TrophyDisplay>("TrophyDisplay");
}

void MetaAmountDisplayCollection::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

Ref<MetaAmountDisplay> MetaAmountDisplayCollection::Find(RewardType type) const {
    switch (type) {
        case RewardType::Experience: return XPDisplay;
        case RewardType::Gold: return GoldDisplay;
        case RewardType::Gems: return GemDisplay;
        case RewardType::Trophies: return TrophyDisplay;
        // Stars, vault cards and tournament points end up here, so callers have to check for null.
        default: return nullptr;
    }
}

}  // namespace tarnex
