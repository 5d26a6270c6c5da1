/*
 * Plays the visual steps of opening a crate: the skeleton that enters, opens and jumps, the small
 * counting card, the glow effect, the panel for a new card and a fading group. The behaviours hold
 * almost no state and don't call each other; a caller decides the order and starts each step.
 * Skeletons are set up by writing their data and skin first, then initialising, then queuing a
 * loop behind a one-off animation. The scale effects start tweens and return at once, so a caller
 * that needs the end must wait for it.
 */
#include "metagame_ui/crates/crate_stage.h"

#include <chrono>

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/playfab_item.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_rules/host.h"

namespace tarnex {

// Counts whole days in UTC and takes the month without a leading zero. Time 0 is 1 January 1970
// and gives "1JAN"; 2678400, which is 31 days later, gives "2FEB". Rounding down rather than
// toward zero keeps times before 1970 right: -1 falls on 31 December 1969 and gives "12DEC".
std::string MonthlyCrateSkin(std::int64_t time) {
    using namespace std::chrono;
    constexpr std::array kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const unsigned number{year_month_day(floor<days>(sys_seconds(seconds(time)))).month()};
    // Months count from 1 and the array from 0, hence the minus one: June is 6 and sits at index
    // 5.
    return std::to_string(number) + kMonths.at(number - 1);
}

void PlayThenLoop(const Ref<UiSkeleton>& skeleton, std::string_view first, std::string_view idle) {
    // The skeleton has to exist before an animation can be set on it. False is passed here, where
    // ShowCrate and ShowEffect pass true after changing the skin.
    skeleton->Initialize(false);
    skeleton->SetAnimation(first, false);
    // Added, not set, so the loop waits for the first animation to end instead of replacing it.
    skeleton->AddAnimation(idle, true);
}

// The two steps run one after the other, so the whole lasts upSeconds plus downSeconds. It starts
// from whatever scale the object has and ends at 1, which lets it both reveal an object at zero
// and bounce one that is already showing.
Tween PunchScale(const Ref<Object>& object, float peak, float upSeconds, float downSeconds) {
    return Tweens::NewSequence()
        .Append(Tweens::Scale(object, peak, upSeconds))
        .Append(Tweens::Scale(object, 1, downSeconds));
}

TARNEX_REGISTER(CrateRevealSpineController);

void CrateRevealSpineController::Describe(Type<CrateRevealSpineController>& type) {
    type.Method<&CrateRevealSpineController::AwardCard>("AwardCard")
        .Field<&CrateRevealSpineController::enterAnimation>("enterAnimation")
        .Field<&CrateRevealSpineController::openAnimation>("openAnimation")
        .Field<&CrateRevealSpineController::idleClosedAnimation>("idleClosedAnimation")
        .Field<&CrateRevealSpineController::idleOpenAnimation>("idleOpenAnimation")
        .Field<&CrateRevealSpineController::jumpAnimation>("jumpAnimation")
        .Field<&CrateRevealSpineController::quorvicCrateItem>("quorvicCrateItem")
        .Field<&CrateRevealSpineController::crateAnimation>("crateAnimation");
}

// The data, skin and first animation are written before Initialize, which builds the skeleton from
// them; written later, they would miss that build.
void CrateRevealSpineController::ShowCrate(const Ref<PlayfabItem>& item) {
    crateAnimation->skeletonData = item->SkeletonDataAsset();
    // One item is recognised by comparing references and gets the skin of the current month; any
    // other item brings its own.
    crateAnimation->initialSkin =
        item == quorvicCrateItem ? MonthlyCrateSkin(TarnexMetagame::TimeUtil::GetTime()) : item->Skin();
    crateAnimation->ZorbelAnimationName = enterAnimation;
    // True forces a rebuild, because the same skeleton may still hold the crate that was shown
    // before.
    crateAnimation->Initialize(true);
    Assert(crateAnimation->IsValid(), "crateAnimationState was null.");
}

// Waits behind the enter animation that ShowCrate starts, so it belongs after that call.
void CrateRevealSpineController::QueueClosedIdle() { crateAnimation->AddAnimation(idleClosedAnimation, true); }

TARNEX_REGISTER(CardCountObjectTweener);

void CardCountObjectTweener::Describe(Type<CardCountObjectTweener>& type) {
    type.Field<&CardCountObjectTweener::cardTransform>("cardTransform")
        .Field<&CardCountObjectTweener::cardShadowTransform>("cardShadowTransform")
        .Field<&CardCountObjectTweener::cardTextTransform>("cardTextTransform")
        .Field<&CardCountObjectTweener::cardIconImage>("cardIconImage")
        .Field<&CardCountObjectTweener::cardShowPunchUpDuration>("cardShowPunchUpDuration")
        .Field<&CardCountObjectTweener::cardPunchUpDuration>("cardPunchUpDuration")
        .Field<&CardCountObjectTweener::cardPunchDownDuration>("cardPunchDownDuration")
        .Field<&CardCountObjectTweener::cardPunchUpScale>("cardPunchUpScale")
        .Field<&CardCountObjectTweener::textPunchUpDuration>("textPunchUpDuration")
        .Field<&CardCountObjectTweener::textPunchDownDuration>("textPunchDownDuration")
        .Field<&CardCountObjectTweener::textTargetPunchScale>("textTargetPunchScale");
}

// Puts the card in the state from which DoCardShow grows it. The text stays at full scale because
// DoCardShow doesn't touch it: at zero it would stay there until the first DoCardPunchUp.
void CardCountObjectTweener::DoZeroOut() {
    cardIconImage->SetAlpha(0);
    cardTransform->SetLocalScale(Vec3::Zero());
    cardShadowTransform->SetLocalScale(Vec3::Zero());
    cardTextTransform->SetLocalScale(Vec3::One());
}

void CardCountObjectTweener::DoCardShow() {
    PunchScale(cardTransform, cardPunchUpScale, cardShowPunchUpDuration, cardPunchDownDuration);
    Tweens::Scale(cardShadowTransform, 1, cardShowPunchUpDuration);
    Tweens::Fade(cardIconImage, 1, cardShowPunchUpDuration);
}

// Bounces text and card together, the text higher: 1.75 against 1.5 by default. Shadow and icon
// are left alone, so this is for a card already shown; on a zeroed one it would bring up the card
// without them.
void CardCountObjectTweener::DoCardPunchUp() {
    PunchScale(cardTextTransform, textTargetPunchScale, textPunchUpDuration, textPunchDownDuration);
    PunchScale(cardTransform, cardPunchUpScale, cardPunchUpDuration, cardPunchDownDuration);
}

// Join runs a tween alongside the last appended step, so icon and shadow go only while the card
// shrinks. By default the card swells to 1.5 until 0.1 seconds, then all three vanish by 0.2.
void CardCountObjectTweener::DoCardHide() {
    Tweens::NewSequence()
        .Append(Tweens::Scale(cardTransform, cardPunchUpScale, cardPunchUpDuration))
        .Append(Tweens::Scale(cardTransform, 0, cardPunchDownDuration))
        .Join(Tweens::Fade(cardIconImage, 0, cardPunchDownDuration))
        .Join(Tweens::Scale(cardShadowTransform, 0, cardPunchDownDuration));
}

TARNEX_REGISTER(CrateRevealGreenEffect);

void CrateRevealGreenEffect::Describe(Type<CrateRevealGreenEffect>& type) {
    type.Method<&CrateRevealGreenEffect::ShowEffect>("ShowEffect")
        .Method<&CrateRevealGreenEffect::Reset>("Reset")
        .Field<&CrateRevealGreenEffect::startAnimation>("startAnimation")
        .Field<&CrateRevealGreenEffect::loopAnimation>("loopAnimation")
        .Field<&CrateRevealGreenEffect::skin>("skin")
        .Field<&CrateRevealGreenEffect::animationGraphic>("animationGraphic")
        .Field<&CrateRevealGreenEffect::normalScale>("normalScale");
}

// Rebuilds with the skin before playing. The scale must be set each time because Reset leaves it
// at zero.
void CrateRevealGreenEffect::ShowEffect() {
    animationGraphic->initialSkin = skin;
    animationGraphic->Initialize(true);
    animationGraphic->GetObject().SetLocalScale(Vec3::One() * normalScale);
    PlayThenLoop(animationGraphic, startAnimation, loopAnimation);
}

// Hides by scale alone; the object stays active and its animation isn't stopped.
void CrateRevealGreenEffect::Reset() { animationGraphic->GetObject().SetLocalScale(Vec3::Zero()); }

TARNEX_REGISTER(NewCardModal);

void NewCardModal::Describe(Type<NewCardModal>& type) {
    type.Method<&NewCardModal::AnimateIn>("AnimateIn")
        .Method<&NewCardModal::FireContinueClicked>("FireContinueClicked")
        .Field<&NewCardModal::turretTitle>("turretTitle")
        .Field<&NewCardModal::turretCost>("turretCost")
        .Field<&NewCardModal::turretImage>("turretImage")
        .Field<&NewCardModal::cardFrame>("cardFrame")
        .Field<&NewCardModal::frameMapping>("frameMapping")
        .Field<&NewCardModal::costStat>("costStat")
        .Field<&NewCardModal::animationTime>("animationTime")
        .Field<&NewCardModal::targetScale>("targetScale");
}

// Clears both flags first, so that one panel can introduce several cards in turn without an old
// click counting for the next. Localization and GlobalStats are unwrapped without a check, so the
// entity must have both. The cost shown is that of level 1, as a whole number.
void NewCardModal::SetUp(const EntityPtr& entity) {
    clickable = false;
    FinishedWithModal = false;
    turretImage->SetSprite(entity->UnityID()->Icon());
    cardFrame->SetSprite(frameMapping->GetPureFrame(entity->Definition().Rarity));
    turretTitle->SetContentId(entity->Localization().value().DisplayNameContent);
    turretCost->SetValue(PlaceholderId::Dynamic, static_cast<int>(entity->GlobalStats().value().ByLevel(costStat, 1)));
}

// Clicks count only once the panel has reached its full size, so a tap left over from the crate
// doesn't dismiss a card that is still growing.
void NewCardModal::AnimateIn() {
    Tweens::Scale(&GetObject(), targetScale, animationTime).OnComplete({this, [this] { clickable = true; }});
}

TARNEX_REGISTER(SummaryTweener);

void SummaryTweener::Describe(Type<SummaryTweener>& type) {
    type.Method<&SummaryTweener::ShowCanvasGroup>("ShowCanvasGroup")
        .Method<&SummaryTweener::HideCanvasGroup>("HideCanvasGroup")
        .Field<&SummaryTweener::canvasGroup>("canvasGroup")
        .Field<&SummaryTweener::timeToShowCanvasGroup>("timeToShowCanvasGroup")
        .Field<&SummaryTweener::timeToHideCanvasGroup>("timeToHideCanvasGroup");
}

}  // namespace tarnex
