/*
 * Plays the celebration of a promotion over the battle tab and calls back once the player has
 * dismissed it. DoRankUpAnimation waits for the league scroller, then Run takes the steps in
 * order: SetUp lays a copy of the planet over the real one, Flip turns the old league into the
 * new, a press ends the wait, and Dismiss shrinks the copy back. SetUp has to run first, because
 * it finds carouselImage, leagueNameText and restingScale for the later steps.
 */
#include "metagame_ui/rewards/rank_up_screen.h"

#include "engine/animation/easing.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "localization/localized_text_setter.h"
#include "metagame/player_league.h"
#include "metagame_ui/leagues/league_scroller.h"
#include "metagame_ui/leagues/league_viewer.h"
#include "services/audio/audio_manager.h"

namespace tarnex {
namespace {

// Brings a text to full size and opacity together, overshooting the size a little before it
// settles. It sets no starting values, so SetUp must have shrunk and cleared the text.
Tween PopIn(const LocalizedTextSetter& text, float seconds) {
    return Tweens::NewSequence()
        .Append(Tweens::Scale(&text.GetObject(), 1, seconds).SetEase(Ease::OutBack))
        .Join(Tweens::Fade(text.Text(), 1, seconds));
}

}  // namespace

TARNEX_REGISTER(RankUpScreen);

void RankUpScreen::Describe(Type<RankUpScreen>& type) {
    type.Field<&RankUpScreen::root>("root")
        .Field<&RankUpScreen::rankUpText>("rankUpText")
        .Field<&RankUpScreen::newLeagueText>("newLeagueText")
        .Field<&RankUpScreen::tapToContinueText>("tapToContinueText")
        .Field<&RankUpScreen::background>("background")
        .Field<&RankUpScreen::backgroundAlpha>("backgroundAlpha")
        .Field<&RankUpScreen::starburstImage>("starburstImage")
        .Field<&RankUpScreen::prevLeagueImage>("prevLeagueImage")
        .Field<&RankUpScreen::newLeagueImage>("newLeagueImage");
}

void RankUpScreen::DoRankUpAnimation(int leagueIdx, Callback<> onDone) {
    Singletons().Depend<LeagueScroller>(this, [this, leagueIdx, onDone](const Ref<LeagueScroller>& scroller) {
        StartSequence(Run(scroller, leagueIdx, onDone));
    });
}

Sequence RankUpScreen::Run(Ref<LeagueScroller> scroller, int leagueIdx, Callback<> onDone) {
    // Raised before the first wait, so that whoever polls the flag holds back for the whole run.
    IsDoingAnimation = true;
    // The planets take their places in the menu's first frames.
    co_await Seconds(0.5f);
    SetUp(*scroller, leagueIdx);
    Tweens::Fade(background, backgroundAlpha, 1);
    co_await Tweens::Scale(&root->GetObject(), restingScale * 1.25f, 1);
    co_await Flip();

    const Tween prompt = PopIn(*tapToContinueText, 0.25f).SetDelay(1);
    while (!Input::PointerDown()) co_await NextFrame();
    // The press may come while the prompt is still delayed or growing, and its fade in would then
    // fight the fade out in Dismiss.
    prompt.Kill();
    // The screen lets go of the pointer as it begins to leave, so that the next press reaches the menu.
    CatchPresses(false);
    co_await Dismiss();

    for (const auto& image : {prevLeagueImage, newLeagueImage, background}) image->SetEnabled(false);
    carouselImage->SetEnabled(true);
    IsDoingAnimation = false;
    onDone();
}

void RankUpScreen::SetUp(const LeagueScroller& scroller, int leagueIdx) {
    const auto& leagues = Singletons().Get<PlayerLeague>()->Leagues();
    const LeagueUserData& league = At(leagues, leagueIdx);
    for (const auto& [shown, view] : scroller.LeagueViews()) {
        if (shown->Index == leagueIdx) carouselImage = view->LeagueImage();
    }
    const Object& planet = carouselImage->GetObject();
    // Turns the planet's world scale into a local one under root's parent: a planet at 0.6 under a
    // parent at 0.5 needs 1.2 to look the same size.
    restingScale = planet.WorldScale().x / root->GetObject().Parent()->WorldScale().x;
    root->SetSize(carouselImage->GetRect().Size());
    root->GetObject().SetPosition(planet.Position());
    root->GetObject().SetLocalScale(Vec3::One() * restingScale);
    carouselImage->SetEnabled(false);

    // The first league has none before it, so index 0 shows its own sprite on both sides of the
    // flip.
    prevLeagueImage->SetSprite(At(leagues, std::max(leagueIdx - 1, 0)).Definition->LeagueSprite);
    prevLeagueImage->SetAlpha(1);
    newLeagueImage->SetSprite(league.Definition->LeagueSprite);
    newLeagueImage->SetAlpha(0);
    for (const auto& image : {prevLeagueImage, newLeagueImage, background}) image->SetEnabled(true);
    CatchPresses(true);

    newLeagueText->SetContentId(league.Definition->Name);
    for (const auto& text : {rankUpText, newLeagueText, tapToContinueText}) {
        text->GetObject().SetLocalScale({0, 0, 1});
        text->Text()->SetAlpha(0);
    }
    leagueNameText = Singletons().Get<BattleMenuAnimator>()->LeagueNameText()->Text();
    leagueNameText->SetAlpha(0);

    AudioManager::PostEvent("Play_trx_ui_level_up", &GetObject());
    const Ref<Object> starburst = &starburstImage->GetObject();
    starburst->SetPosition(planet.Position());
    // The spin below never ends by itself, so one left from an earlier run is stopped before
    // another is added.
    Tweens::Kill(starburst);
    Tweens::RotateBy(starburst, {0, 0, 360}, 5).SetEase(Ease::Linear).SetLoops(Tween::kForever);
}

void RankUpScreen::CatchPresses(bool catches) const {
    for (const auto& image : {background, starburstImage}) image->raycastTarget = catches;
}

// Three full turns in two seconds. The easing is fastest halfway, one second in, and the sprites
// cross-fade from there, so the spin helps to cover the change.
Tween RankUpScreen::Flip() {
    return Tweens::NewSequence()
        .Append(Tweens::RotateBy(&root->GetObject(), {0, 1080, 0}, 2).SetEase(Ease::InOutCubic))
        .Insert(1, Tweens::Fade(prevLeagueImage, 0, 0.25f))
        .Insert(1, Tweens::Fade(newLeagueImage, 1, 0.25f))
        .Insert(1, Tweens::Scale(&starburstImage->GetObject(), 1, 0.5f))
        .Insert(1, Tweens::Scale(&root->GetObject(), restingScale * 1.4f, 0.5f))
        .Insert(1.05f, PopIn(*rankUpText, 0.5f))
        .Insert(1.1f, PopIn(*newLeagueText, 0.5f));
}

// The parts leave in overlapping steps, the last ending at 0.5 seconds. Root has to end at exactly
// restingScale, to match the planet that Run then shows in its place.
Tween RankUpScreen::Dismiss() {
    return Tweens::NewSequence()
        .Insert(0, Tweens::Fade(background, 0, 0.4f))
        .Insert(0, Tweens::Scale(&starburstImage->GetObject(), Vec3{0, 0, 1}, 0.25f))
        .Insert(0.05f, Tweens::Fade(tapToContinueText->Text(), 0, 0.25f))
        .Insert(0.1f, Tweens::Fade(rankUpText->Text(), 0, 0.25f))
        .Insert(0.15f, Tweens::Fade(newLeagueText->Text(), 0, 0.25f))
        .Insert(0.2f, Tweens::Scale(&root->GetObject(), restingScale, 0.25f).SetEase(Ease::InQuart))
        .Insert(0.25f, Tweens::Fade(leagueNameText, 1, 0.25f));
}

}  // namespace tarnex
