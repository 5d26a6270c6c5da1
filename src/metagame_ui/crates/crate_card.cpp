/*
 * Fills one reward card and runs what happens to it once it is open. Each Activate method first
 * calls Begin, which clears what an earlier reward left behind, and then Dress, which sets
 * pictures, texts, colours and the flip sound. For turret cards the copy counts are stored as
 * well, and both ShowUpgrade and DoublingDoText later hand them to the bar. An Activate method
 * therefore has to run before the sound, the bar or the doubling is used.
 */
#include "metagame_ui/crates/crate_card.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/animation/easing.h"
#include "engine/animation/tween.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_ui/crates/crate_card_tween.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

void CurrencyMapping::Describe(Type<CurrencyMapping>& type) {
    type.Field<&CurrencyMapping::CurrencyDefinition>("CurrencyDefinition")
        .Field<&CurrencyMapping::CurrencySprite>("CurrencySprite");
}

TARNEX_REGISTER(CurrencyIconMapping);

void CurrencyIconMapping::Describe(Type<CurrencyIconMapping>& type) {
    type.Field<&CurrencyIconMapping::CurrencyMapping>("CurrencyMapping");
}

// Scans the list from the front, so if a currency is entered twice the first entry wins.
Ref<Sprite> CurrencyIconMapping::GetIcon(CurrencyDefinition currency) const {
    // The type needs its namespace here, because inside this class the plain name means the member
    // list.
    const auto found = std::ranges::find(CurrencyMapping, currency, &tarnex::CurrencyMapping::CurrencyDefinition);
    return found == CurrencyMapping.end() ? nullptr : found->CurrencySprite;
}

TARNEX_REGISTER(CrateCard);

void CrateCard::Describe(Type<CrateCard>& type) {
    type.Method<&CrateCard::OnSelectedForDoubling>("OnSelectedForDoubling")
        .Field<&CrateCard::cardFrame>("cardFrame")
        .Field<&CrateCard::cardBackdrop>("cardBackdrop")
        .Field<&CrateCard::cardIcon>("cardIcon")
        .Field<&CrateCard::barFill>("barFill")
        .Field<&CrateCard::arrow>("arrow")
        .Field<&CrateCard::glow>("glow")
        .Field<&CrateCard::frameMapping>("frameMapping")
        .Field<&CrateCard::goldTitleId>("goldTitleId")
        .Field<&CrateCard::gemTitleId>("gemTitleId")
        .Field<&CrateCard::goldDescriptionId>("goldDescriptionId")
        .Field<&CrateCard::gemDescriptionId>("gemDescriptionId")
        .Field<&CrateCard::skinDescriptionId>("skinDescriptionId")
        .Field<&CrateCard::numberWithPlus>("numberWithPlus")
        .Field<&CrateCard::numberWithX>("numberWithX")
        .Field<&CrateCard::rarityIds>("rarityIds")
        .Field<&CrateCard::cardTextLocalizer>("cardTextLocalizer")
        .Field<&CrateCard::titleText>("titleText")
        .Field<&CrateCard::titleDescription>("titleDescription")
        .Field<&CrateCard::titleDescriptionText>("titleDescriptionText")
        .Field<&CrateCard::currencyIconMapping>("currencyIconMapping")
        .Field<&CrateCard::upgradeCardCost>("upgradeCardCost")
        .Field<&CrateCard::normalArrow>("normalArrow")
        .Field<&CrateCard::upgradeArrow>("upgradeArrow")
        .Field<&CrateCard::normalBarFillSprite>("normalBarFillSprite")
        .Field<&CrateCard::upgradeBarFillSprite>("upgradeBarFillSprite")
        .Field<&CrateCard::barLerper>("barLerper")
        .Field<&CrateCard::cardTweener>("cardTweener")
        .Field<&CrateCard::button>("button");
}

// Zeroing the counts is what keeps ShowUpgrade idle for currencies and skins, even on a card that
// showed a turret before. Stopping the bar ends a count left from that earlier reward. The button
// stays off until SetButtonEnabled turns it on.
void CrateCard::Begin(GrantType type, int amount, int idx) {
    grantType = type;
    id = idx;
    curOwned = 0;
    nextCount = 0;
    barLerper->Stop();
    SetButtonEnabled(false);
    cardTextLocalizer->GetObject().SetActive(type != GrantType::Skin);
    // Comes before ShowAmount, since a change of text clears the values put into it.
    cardTextLocalizer->SetContentId(type == GrantType::Currency ? numberWithPlus : numberWithX);
    ShowAmount(amount);
}

// Everything that depends on rarity is read from frameMapping, and the sound is only stored here
// for PlayFlipSFx to post later.
void CrateCard::Dress(Rarity rarity, const Ref<Sprite>& icon, const Ref<ContentId>& title,
                      const Ref<ContentId>& description) {
    cardFrame->SetSprite(frameMapping->GetPureFrame(rarity));
    cardBackdrop->SetSprite(frameMapping->GetFrameNoCost(rarity));
    cardIcon->SetSprite(icon);
    titleText->SetContentId(title);
    titleDescription->SetContentId(description);
    titleDescriptionText->SetColor(frameMapping->GetColor(rarity));
    glow->SetColor(frameMapping->GetColor(rarity));
    audioId = frameMapping->GetCardAudioOnRecieved(rarity);
}

// Stores the amount as well as showing it, so whoever calls this repeatedly also changes
// amountGained.
void CrateCard::ShowAmount(int amount) {
    amountGained = amount;
    cardTextLocalizer->SetValue(PlaceholderId::Dynamic, amount);
}

// Any code other than the gem one is shown as coins.
void CrateCard::ActivateCurrencyAttributes(const std::string& currencyCode, int amount, int idx) {
    Begin(GrantType::Currency, amount, idx);
    const bool gems = currencyCode == TarnexMetagame::CurrencyConstants::GemCurrencyCurrencyCode;
    Dress(Rarity::Undefined, currencyIconMapping->GetIcon(gems ? CurrencyDefinition::Gem : CurrencyDefinition::Coin),
          gems ? gemTitleId : goldTitleId, gems ? gemDescriptionId : goldDescriptionId);
}

// Expects the player's item to include this reward already, and works back from it to the count
// before. The entity must have both its localization and its global stats, as their values are
// read without a check.
void CrateCard::ActivateTurretAttributes(const EntityPtr& entity, int count, int idx) {
    Begin(GrantType::Card, count, idx);
    const Rarity rarity = entity->Definition().Rarity;
    // The description is picked by the rarity's number, so rarityIds has to follow the order of
    // the enum.
    Dress(rarity, entity->UnityID()->Icon(), entity->Localization().value().DisplayNameContent,
          At(rarityIds, static_cast<int>(rarity)));

    const TarnexMetagame::EntityItem& item = ClientPlayerLoader::Player()->Item(entity->ID());
    // The cost is read for the level after the current one: an item at level 3 looks up level 4.
    nextCount =
        static_cast<int>(entity->GlobalStats().value().ByLevel(upgradeCardCost, item.CustomData.Level.Value() + 1));
    // One use is not counted as a spare. With 13 uses left after a gain of 5, curOwned is 12 and
    // prevOwned 7; if 10 are needed, the bar starts at 7 of 10 and ShowUpgrade later counts it to
    // 12.
    curOwned = item.RemainingUses.Value() - 1;
    const int prevOwned = curOwned - count;
    barLerper->Show(static_cast<float>(prevOwned), nextCount);
    // Chosen by the old count, so the bar looks as it did before the reward. The lerper swaps both
    // sprites when its count gets to nextCount.
    barFill->SetSprite(prevOwned < nextCount ? normalBarFillSprite : upgradeBarFillSprite);
    arrow->SetSprite(prevOwned < nextCount ? normalArrow : upgradeArrow);
}

void CrateCard::ActivateSkinAttributes(const Ref<SkinDefinition>& skin, int idx) {
    Begin(GrantType::Skin, 1, idx);
    Dress(Rarity::Skin, skin->ActionShot, skin->TitleId, skinDescriptionId);
}

void CrateCard::PlayFlipSFx() { AudioManager::PostEvent(audioId, &GetObject()); }

// Gives back an empty handle when there are no spare copies, as for currencies, skins and a
// turret's first copy.
SequenceHandle CrateCard::ShowUpgrade() {
    return curOwned != 0 ? StartSequence(ShowUpgradeProgress()) : SequenceHandle();
}

Sequence CrateCard::ShowUpgradeProgress() {
    const int prevOwned = curOwned - amountGained;
    co_await cardTweener->AnimateProgressBarOut();
    // The bar raises "Upgrade!" itself once its count reaches the copies needed, so the tag never stands over a bar
    // that still counts short of them.
    barLerper->Begin(prevOwned, curOwned, nextCount);
    // Waits on Counting, which also turns false when the bar is stopped; Finished would stay false
    // then.
    co_await Until([this] { return !barLerper->Counting(); });
}

void CrateCard::OnSelectedForDoubling() { CrateRevealer->StartOnSelectedCardForDoubling(this); }

void CrateCard::SetButtonEnabled(bool usable) { button->SetInteractable(usable); }

// Ends a tween still running on the card first, so that scaling up and down never write the same
// scale together.
Sequence CrateCard::ScaleTo(float scale) {
    Tweens::Kill(&GetObject());
    co_await Tweens::Scale(&GetObject(), scale, 0.25f).SetEase(Ease::OutBack);
}

Sequence CrateCard::DoublingDoText() {
    constexpr float kCountSeconds = 0.25f;
    const Ref<Object> text = &cardTextLocalizer->GetObject();
    // Copied because ShowAmount overwrites amountGained in each frame of the loop, and the sums
    // below need the amount from before.
    const int initial = amountGained;
    Tweens::Kill(text);
    Tweens::Scale(text, 1.25f, 0.1f);
    for (float t = Time::Delta(); t < kCountSeconds; t += Time::Delta()) {
        ShowAmount(static_cast<int>(std::ceil(static_cast<float>(initial) * (1 + t))));
        co_await NextFrame();
    }
    // Sets the exact double, whatever the last frame showed: 10 ends as 20.
    ShowAmount(2 * initial);
    Tweens::Scale(text, 1, 0.1f);
    // Currencies and skins have no copies to count, so they end with the text.
    if (grantType != GrantType::Card) co_return;

    co_await Seconds(0.25f);
    // Goes on from where ShowUpgrade ended: a card that counted from 7 to 12 for 5 copies now
    // counts from 12 to 17.
    barLerper->Begin(curOwned, curOwned + initial, nextCount);
    co_await Until([this] { return barLerper->Finished(); });
}

}  // namespace tarnex
