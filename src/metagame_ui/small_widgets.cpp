/*
 * Drives three independent widgets: a card's face, an item's amount and the countdown to the next
 * daily deals. The countdown registers its text getters at creation, reads the target time at
 * start, and then works out the time left on each frame, updating the text only when it has
 * changed.
 */
#include "metagame_ui/small_widgets.h"

#include <string>
#include <utility>

#include "base/clock.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/title_data.h"

namespace tarnex {

TARNEX_REGISTER(SimpleCardObject);

void SimpleCardObject::Describe(Type<SimpleCardObject>& type) {
    type.Field<&SimpleCardObject::cost>("cost")
        .Field<&SimpleCardObject::level>("level")
        .Field<&SimpleCardObject::cardImage>("cardImage")
        .Field<&SimpleCardObject::rarityFrame>("rarityFrame")
        .Field<&SimpleCardObject::costStat>("costStat")
        .Field<&SimpleCardObject::rarityMap>("rarityMap")
        .Field<&SimpleCardObject::entityLabel>("entityLabel");
}

void SimpleCardObject::Setup(const Entity& card, int turretLevel) {
    const auto rarity = card.Definition().Rarity;
    cardImage->SetSprite(card.UnityID()->Icon());
    rarityFrame->SetSprite(rarityMap->GetPureFrame(rarity));
    // The cost is taken at level 1 whatever turretLevel is, and rounded to a whole number;
    // turretLevel affects only the level label. The card must have global stats.
    cost->SetValue(PlaceholderId::Dynamic, RoundToInt(card.GlobalStats().value().ByLevel(costStat, 1)));
    level->SetValue(entityLabel, turretLevel);
    level->GetComponent<UiText>()->SetColor(rarityMap->GetLevelColor(rarity));
}

TARNEX_REGISTER(ItemAmountDisplay);

void ItemAmountDisplay::Describe(Type<ItemAmountDisplay>& type) {
    type.Field<&ItemAmountDisplay::itemIcon>("itemIcon")
        .Field<&ItemAmountDisplay::typeText>("typeText")
        .Field<&ItemAmountDisplay::amountText>("amountText");
}

void ItemAmountDisplay::SetQuantity(int quantity) {
    amountText->SetValue(PlaceholderId::Dynamic, std::to_string(quantity));
}

TARNEX_REGISTER(DailyDealCountdown);

void DailyDealCountdown::Describe(Type<DailyDealCountdown>& type) {
    type.Field<&DailyDealCountdown::localizedTextSetter>("localizedTextSetter");
}

void DailyDealCountdown::OnCreate() {
    ZBBehaviour::OnCreate();
    // The getters read timeToRotation whenever the text is updated, so OnFrame needs only to store
    // the new time and ask for an update.
    localizedTextSetter->AddReplacementAndUpdate(PlaceholderId::Hours, {this, [this] { return timeToRotation.Hours; }});
    localizedTextSetter->AddReplacementAndUpdate(PlaceholderId::Minutes,
                                                 {this, [this] { return timeToRotation.Minutes; }});
    localizedTextSetter->AddReplacementAndUpdate(PlaceholderId::Seconds,
                                                 {this, [this] { return timeToRotation.Seconds; }});
}

void DailyDealCountdown::OnStart() {
    // The player must be loaded by the time the widget starts.
    const std::string& rotation = ClientPlayerLoader::Player()->TitleData->DailyDealRotation;
    const auto milliseconds = ParseIsoTime(rotation, Zoneless::Local);
    Assert(milliseconds, "The deals' rotation '%' is not a date.", rotation);
    // Rounds milliseconds to the nearest second instead of cutting them off: 1,499 becomes 1 and
    // 1,500 becomes 2.
    rotationTime = (*milliseconds + 500) / 1000;
}

void DailyDealCountdown::OnFrame() {
    const auto left = ZBTimeUtil::GetHMSFromSeconds(rotationTime - TarnexMetagame::TimeUtil::GetTime());
    // The exchange stores the new time and gives back the old one for the comparison, so frames
    // that fall within the same second don't rebuild the text.
    if (std::exchange(timeToRotation, left) != left) localizedTextSetter->DoUpdateLocalization();
}

}  // namespace tarnex
