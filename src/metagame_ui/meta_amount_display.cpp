#include "metagame_ui/meta_amount_display.h"

#include "battle/match/app.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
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
    localizationManager->RegisterReplacement(placeholder, {this, [this] { return visibleAmount; }});
    if (rewardType == RewardType::Gold || rewardType == RewardType::Gems) {
        PlayerAmount().OnChanged.ClientEvt.Add(Callback<>(this, &MetaAmountDisplay::UpdateImmediate), lifetime);
    }
    UpdateImmediate();
}

void MetaAmountDisplay::OnDestroy() {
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
    visibleAmount = amount;
    localizationManager->OnReplacementChanged(placeholder);
}

void MetaAmountDisplay::Increment(int worth) {
    if (!reactionAudio.empty()) AudioManager::PostEvent(reactionAudio, &GetObject());
    SetVisibleAmount(std::min(visibleAmount + worth, PlayerAmount().Value()));
}

}  // namespace tarnex
