/*
 * Switches between the battle menu and the league view, and fills the latter with the name, trophy
 * requirement and cards of a league. The transitioner sends opposite states to the menu and the
 * viewer, along with the top bar and the zoom. In the viewer, dragging the planet strip changes
 * the labels as planets pass, while the cards are refilled once the strip is let go. Show and hide
 * are separate tween sequences: a show waits for a running hide, so the cards change while they
 * are out of sight. Touches are blocked until an opening has finished.
 */
#include "metagame_ui/leagues/league_viewer.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_fwd.h"
#include "engine/animation/animator.h"
#include "engine/animation/easing.h"
#include "engine/canvas/canvas.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/league_definition.h"
#include "metagame/player_league.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/crates/crate_modals.h"
#include "metagame_ui/leagues/league_scroller.h"
#include "metagame_ui/shell/top_bar.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

namespace {

// The top bar comes back only after this delay when the league view closes; on opening it leaves
// at once.
constexpr float kBarsReturnDelay = 1;

// Start times are measured from the beginning of the sequence, so cues overlap when an interval is
// shorter than the duration. From 0.5 with intervals of 0.1, they start at 0.5, 0.6 and 0.7. The
// start is a copy, so the caller's own delay doesn't move.
void InsertCues(const Tween& sequence, const std::vector<TweenCue>& cues, bool show, float start, float duration) {
    for (const TweenCue& cue : cues) {
        sequence.Insert(
            start,
            Tweens::Scale(cue.transform, show ? 1.0f : 0.0f, duration).SetEase(show ? Ease::OutBack : Ease::InBack));
        start += cue.interval;
    }
}

}  // namespace

TARNEX_REGISTER(BattleMenuAnimator);

void BattleMenuAnimator::Describe(Type<BattleMenuAnimator>& type) {
    type.Field<&BattleMenuAnimator::showDelay>("showDelay")
        .Field<&BattleMenuAnimator::tweenDuration>("tweenDuration")
        .Field<&BattleMenuAnimator::tweenCues>("tweenCues")
        .Field<&BattleMenuAnimator::canvasGroup>("canvasGroup")
        .Field<&BattleMenuAnimator::planetName>("planetName")
        .SingletonRef<&BattleMenuAnimator::playerLeague>("playerLeague");
}

void BattleMenuAnimator::OnCreate() {
    ZBUIBehaviour::OnCreate();
    Singletons().Register(this);
}

void BattleMenuAnimator::OnStart() { planetName->SetContentId(playerLeague->CurrentLeague().Definition->Name); }

// The old transition is dropped first, so that two don't scale the same elements; the new one
// carries on from the scale they have reached.
void BattleMenuAnimator::SetActive(bool active) {
    transition.Kill();
    transition = Tweens::NewSequence().SetTarget(this);
    InsertCues(transition, tweenCues, active, active ? showDelay : 0, tweenDuration);
    // Blocks touches in both directions. Only a completed show allows them again, so a hidden menu
    // stays unresponsive.
    canvasGroup->SetBlocksRaycasts(false);
    if (active) transition.OnComplete({this, [this] { canvasGroup->SetBlocksRaycasts(true); }});
}

TARNEX_REGISTER(LeagueViewer);

void LeagueViewer::Describe(Type<LeagueViewer>& type) {
    type.Method<&LeagueViewer::ShowCurrentPlanetCrateInfo>("ShowCurrentPlanetCrateInfo")
        .SingletonRef<&LeagueViewer::playerLeague>("playerLeague")
        .SingletonRef<&LeagueViewer::popupManager>("popupManager")
        .Field<&LeagueViewer::showDelay>("showDelay")
        .Field<&LeagueViewer::uiElementTweenDuration>("uiElementTweenDuration")
        .Field<&LeagueViewer::cardTweenDelay>("cardTweenDelay")
        .Field<&LeagueViewer::cardTweenDuration>("cardTweenDuration")
        .Field<&LeagueViewer::backButton>("backButton")
        .Field<&LeagueViewer::tweenCues>("tweenCues")
        .Field<&LeagueViewer::entityCards>("entityCards")
        .Field<&LeagueViewer::leagueScroller>("leagueScroller")
        .Field<&LeagueViewer::leagueName>("leagueName")
        .Field<&LeagueViewer::trophyRequirement>("trophyRequirement")
        .Field<&LeagueViewer::popupId>("popupId")
        .Field<&LeagueViewer::canvasGroup>("canvasGroup");
}

// Hides everything, then builds the strip. The scroller needs its planets before Initialize, and
// the current league must be one of the objects in Leagues(), because the scroller finds it by
// address.
void LeagueViewer::OnStart() {
    canvasGroup->SetBlocksRaycasts(false);
    backButton->SetLocalScale(Vec3::Zero());
    for (const TweenCue& cue : tweenCues) cue.transform->SetLocalScale(Vec3::Zero());
    // Remembered before the loop below sets the cards to zero; ShowInfo grows them back to this
    // scale. The first card stands for all, so there must be at least one.
    initialCardScale = At(entityCards, 0)->GetObject().LocalScale();
    for (const auto& card : entityCards) card->GetObject().SetLocalScale(Vec3::Zero());

    for (const LeagueUserData& league : playerLeague->Leagues()) leagueScroller->CreatePlanet(league);
    viewingLeague = &playerLeague->CurrentLeague();
    leagueScroller->Initialize(*viewingLeague);
    leagueScroller->OnDragBegin += {this, &LeagueViewer::OnPlanetDragBegin};
    leagueScroller->OnDragEnd += {this, &LeagueViewer::OnPlanetDragEnd};
    leagueScroller->OnLeagueChanged += {this, &LeagueViewer::UpdatePlanetLabels};
}

// Opening starts from the player's league whatever was viewed last. Touches stay blocked until
// AllowInput runs at the end of the show.
void LeagueViewer::SetActive(bool active) {
    leagueScroller->SetActive(active);
    canvasGroup->SetBlocksRaycasts(false);
    if (active) {
        UpdatePlanetLabels(playerLeague->CurrentLeague());
        StartSequence(ShowInfo(&playerLeague->CurrentLeague(), true, showDelay));
        return;
    }
    // A ShowInfo may still be waiting for a hide to end; left running, it would bring the cards
    // back after the view has closed.
    StopAllSequences();
    infoShowSequence.Kill();
    // HideInfo does nothing while a hide is playing. That one may cover the cards only, so it is
    // killed to let a hide with the labels start.
    infoHideSequence.Kill();
    // Handled apart from the cues because AllowInput, not the show sequence, brings the button in.
    Tweens::Scale(backButton, 0, uiElementTweenDuration).SetEase(Ease::InBack);
    HideInfo(true);
}

void LeagueViewer::ShowCurrentPlanetCrateInfo() {
    // The league is read when the popup is filled, not when it is queued.
    const auto fill = [this](const Ref<Object>& popup) {
        popup->GetComponent<PlanetCratesModal>()->Initialize(*viewingLeague);
    };
    popupManager->QueuePopup(popupId, {this, fill});
}

void LeagueViewer::UpdatePlanetLabels(const LeagueUserData& league) {
    leagueName->SetContentId(league.Definition->Name);
    trophyRequirement->SetValue(PlaceholderId::Dynamic, league.TrophyRequirement);
}

// The labels are already on screen and follow the drag, so only the cards are shown again.
void LeagueViewer::OnPlanetDragEnd(const LeagueUserData& league) { StartSequence(ShowInfo(&league, false, 0)); }

// Takes a pointer that is used after the wait, so the league must stay alive until then. Until the
// hide is over, viewingLeague still names the previous league.
Sequence LeagueViewer::ShowInfo(const LeagueUserData* league, bool includeLabels, float delay) {
    if (infoHideSequence.IsPlaying()) co_await infoHideSequence;
    viewingLeague = league;
    infoShowSequence.Kill();
    // Filling sits at the very start of the sequence, so the cards have their new content before
    // they grow.
    infoShowSequence = Tweens::NewSequence().SetTarget(this).AppendCallback({this, &LeagueViewer::FillCards});
    if (includeLabels) {
        InsertCues(infoShowSequence, tweenCues, true, delay, uiElementTweenDuration);
        // Runs after the last label and the last card have finished, whichever is later.
        infoShowSequence.OnComplete({this, &LeagueViewer::AllowInput});
    }
    // Cards start at the same delay as the labels, then one after another: with a delay of 0.5 and
    // a step of 0.1, at 0.5, 0.6 and so on.
    for (const auto& card : entityCards) {
        infoShowSequence.Insert(
            delay, Tweens::Scale(&card->GetObject(), initialCardScale, cardTweenDuration).SetEase(Ease::OutBack));
        delay += cardTweenDelay;
    }
}

void LeagueViewer::AllowInput() {
    canvasGroup->SetBlocksRaycasts(true);
    Tweens::Scale(backButton, 1, uiElementTweenDuration).SetEase(Ease::OutBack);
}

// Entities hidden from the roster take no card. They are skipped before the check for space, so
// four cards and five entities, one of them hidden, fit without a warning.
void LeagueViewer::FillCards() {
    std::size_t filled = 0;
    for (const EntityPtr& entity : viewingLeague->UnlockedEntities) {
        if (entity->Definition().HiddenFromRoster) continue;
        if (filled == entityCards.size()) {
            LogWarning("Couldn't show entity % on % because there aren't enough cards.", entity->ID(),
                       viewingLeague->Definition->Asset::Name());
            break;
        }
        entityCards[filled]->GetObject().SetActive(true);
        entityCards[filled++]->Set(entity);
    }
    // Switching spare cards off is what keeps them out of view, since ShowInfo scales all cards,
    // the spare ones included.
    for (; filled < entityCards.size(); ++filled) {
        entityCards[filled]->GetObject().SetActive(false);
        entityCards[filled]->GetObject().SetLocalScale(Vec3::Zero());
    }
}

void LeagueViewer::HideInfo(bool includeLabels) {
    if (infoHideSequence.IsPlaying()) return;
    // InBack first swells a little before it shrinks, which would look wrong on cards caught while
    // still growing, so those use InCubic. This must be read before the show is killed.
    const Ease ease = infoShowSequence.IsPlaying() ? Ease::InCubic : Ease::InBack;
    infoShowSequence.Kill();
    infoHideSequence = Tweens::NewSequence().SetTarget(this);
    if (includeLabels) InsertCues(infoHideSequence, tweenCues, false, 0, uiElementTweenDuration);
    float start = 0;
    for (const auto& card : entityCards) {
        infoHideSequence.Insert(start, Tweens::Scale(&card->GetObject(), 0, cardTweenDuration).SetEase(ease));
        start += cardTweenDelay;
    }
}

TARNEX_REGISTER(LeagueViewTransitioner);

void LeagueViewTransitioner::Describe(Type<LeagueViewTransitioner>& type) {
    type.Method<&LeagueViewTransitioner::Toggle>("Toggle")
        .Method<&LeagueViewTransitioner::SetActive>("SetActive")
        .SingletonRef<&LeagueViewTransitioner::animationCoordinator>("animationCoordinator")
        .Field<&LeagueViewTransitioner::foregroundTransition>("foregroundTransition")
        .Field<&LeagueViewTransitioner::leagueViewer>("leagueViewer")
        .Field<&LeagueViewTransitioner::animator>("animator");
}

void LeagueViewTransitioner::OnCreate() {
    ZBUIBehaviour::OnCreate();
    // The foreground starts switched on even if it was saved inactive.
    foregroundTransition->GetObject().SetActive(true);
}

// The top bar and the foreground get the opposite of the viewer's state, so one call swaps the two
// views.
void LeagueViewTransitioner::SetActive(bool active) {
    Active = active;
    animationCoordinator->SetTopbarActive(!active, active ? 0 : kBarsReturnDelay);
    foregroundTransition->SetActive(!active);
    leagueViewer->SetActive(active);
    animator->SetTrigger(active ? "ZoomIn" : "ZoomOut");
}

}  // namespace tarnex
