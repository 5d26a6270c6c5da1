#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/rarity_frame_mapping.h"

namespace tarnex {

class ContentId;
class CrateCardTween;
class CrateRevealer;
class LocalizedTextSetter;
class SkinDefinition;
class Sprite;
class Stat;
class UiButton;
class UiImage;
class UiText;
class UpgradeBarLerper;

enum class GrantType { Currency, Card, Skin };
TARNEX_ENUM(GrantType, Currency, Card, Skin);

struct CurrencyMapping {
    static void Describe(Type<CurrencyMapping>& type);

    tarnex::CurrencyDefinition CurrencyDefinition = CurrencyDefinition::Gem;
    Ref<Sprite> CurrencySprite;
};

class CurrencyIconMapping : public ZBScriptableObject {
public:
    static void Describe(Type<CurrencyIconMapping>& type);

    /// None for a currency without one.
    [[nodiscard]] Ref<Sprite> GetIcon(CurrencyDefinition currency) const;

    std::vector<tarnex::CurrencyMapping> CurrencyMapping;
};

/// One reward of an opened crate. It is filled after the player has been granted the reward.
class CrateCard : public ZBBehaviour {
public:
    static void Describe(Type<CrateCard>& type);

    void ActivateCurrencyAttributes(const std::string& currencyCode, int amount, int idx);
    void ActivateTurretAttributes(const EntityPtr& entity, int count, int idx);
    void ActivateSkinAttributes(const Ref<SkinDefinition>& skin, int idx);
    [[nodiscard]] GrantType Grant() const { return grantType; }
    /// The reward's place among the loot's currencies, or among its items.
    [[nodiscard]] int ID() const { return id; }

    void PlayFlipSFx();
    /// Grows the bar of a card that holds spare copies and counts them up; the handle ends once the count has.
    SequenceHandle ShowUpgrade();
    void HideUI() { StopAllSequences(); }
    [[nodiscard]] const Ref<CrateCardTween>& Tweener() const { return cardTweener; }

    void OnSelectedForDoubling();
    void SetButtonEnabled(bool usable);
    Sequence DoublingScaleUp() { return ScaleTo(1.25f); }
    Sequence DoublingDoText();
    Sequence DoublingScaleDown() { return ScaleTo(1); }

    Ref<tarnex::CrateRevealer> CrateRevealer;

private:
    using Rarity = TarnexMetagame::EntityRarityDefinition;

    void Begin(GrantType type, int amount, int idx);
    void Dress(Rarity rarity, const Ref<Sprite>& icon, const Ref<ContentId>& title, const Ref<ContentId>& description);
    void ShowAmount(int amount);
    Sequence ShowUpgradeProgress();
    Sequence ScaleTo(float scale);

    Ref<UiImage> cardFrame;
    Ref<UiImage> cardBackdrop;
    Ref<UiImage> cardIcon;
    Ref<UiImage> barFill;
    Ref<UiImage> arrow;
    /// Takes the rarity's colour.
    Ref<UiImage> glow;
    Ref<RarityFrameMapping> frameMapping;
    Ref<ContentId> goldTitleId;
    Ref<ContentId> gemTitleId;
    Ref<ContentId> goldDescriptionId;
    Ref<ContentId> gemDescriptionId;
    Ref<ContentId> skinDescriptionId;
    Ref<ContentId> numberWithPlus;
    Ref<ContentId> numberWithX;
    std::vector<Ref<ContentId>> rarityIds;
    Ref<LocalizedTextSetter> cardTextLocalizer;
    Ref<LocalizedTextSetter> titleText;
    Ref<LocalizedTextSetter> titleDescription;
    Ref<UiText> titleDescriptionText;
    Ref<CurrencyIconMapping> currencyIconMapping;
    Ref<Stat> upgradeCardCost;
    Ref<Sprite> normalArrow;
    Ref<Sprite> upgradeArrow;
    Ref<Sprite> normalBarFillSprite;
    Ref<Sprite> upgradeBarFillSprite;
    Ref<UpgradeBarLerper> barLerper;
    Ref<CrateCardTween> cardTweener;
    Ref<UiButton> button;

    GrantType grantType = GrantType::Currency;
    int id = 0;
    int amountGained = 0;
    /// Spare copies, with this reward; and how many the next level takes.
    int curOwned = 0;
    int nextCount = 0;
    std::string audioId;
};

}  // namespace tarnex
