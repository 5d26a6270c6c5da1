/*
 * Shows won stars during the battle and again on the end screen. The HUD part compares a team's
 * total with the stars already visible, lights the difference and starts one animation for each.
 * The end screen instead reads its total from the star manager and fills its row one by one.
 * Counters and sounds go by team while rows go by side of the screen, so CameraFlipped stands
 * between the two wherever a row is matched to a team.
 */
#include "battle/presentation/star_count_display.h"

#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/star_manager.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/local_side.h"
#include "battle/presentation/pop.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "services/audio/audio_manager.h"

namespace tarnex {
namespace {

constexpr auto kStarSounds = StarReward::AudioEvents;
constexpr float kSlideSeconds = 0.5f;

}  // namespace

void StarCountDisplay::Slideable::Describe(Type<Slideable>& type) {
    type.Field<&Slideable::Tf>("Tf")
        .Field<&Slideable::HiddenPivot>("HiddenPivot")
        .Field<&Slideable::VisiblePivot>("VisiblePivot");
}

TARNEX_REGISTER(StarCountDisplay);

void StarCountDisplay::Describe(Type<StarCountDisplay>& type) {
    type.Field<&StarCountDisplay::slideables>("slideables")
        .Field<&StarCountDisplay::multiStarDistance>("multiStarDistance")
        .Field<&StarCountDisplay::teamOneStars>("teamOneStars")
        .Field<&StarCountDisplay::teamTwoStars>("teamTwoStars");
}

void StarCountDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Instance = this;
    // Star rows and sounds are both indexed by a star count less one, so their lengths have to
    // agree.
    Assert(teamOneStars.size() == kStarSounds.size() && teamTwoStars.size() == kStarSounds.size(),
           "Each row needs three stars.");
    // Immediate, so the panels start at their hidden pivots instead of sliding out at the start.
    HideUI(true);
    Singletons().Register(this);
}

std::vector<Ref<UiRect>> StarCountDisplay::Plates() const {
    std::vector<Ref<UiRect>> plates;
    for (const Slideable& plate : slideables) {
        if (plate.Tf) plates.push_back(plate.Tf);
    }
    return plates;
}

void StarCountDisplay::SlideUI(bool show, bool immediate) {
    for (const Slideable& panel : slideables) {
        const Vec2 pivot = show ? panel.VisiblePivot : panel.HiddenPivot;
        // Ends a slide still under way, so that a show soon after a hide doesn't leave two tweens
        // driving one pivot.
        Tweens::Kill(panel.Tf);
        if (immediate) {
            panel.Tf->SetPivot(pivot);
        } else {
            // The panels leave in the ending's slow motion.
            Tweens::Pivot(panel.Tf, pivot, kSlideSeconds).SetEase(Ease::OutBack).SetUnscaled();
        }
    }
}

int& StarCountDisplay::VisibleStars(TeamID team) {
    // Without this check, any value other than TeamOne would be counted for team two.
    Assert(team == TeamID::TeamOne || team == TeamID::TeamTwo, "% has no stars.", team);
    return team == TeamID::TeamOne ? teamOneVisibleStars : teamTwoVisibleStars;
}

void StarCountDisplay::UpdateStarCount(TeamID teamToUpdate, int count) {
    Assert(NetClient::Active(), "Only a client shows stars.");
    // The count is a total, not an increase: with 1 star visible, a count of 3 adds 2, and a
    // repeated 3 adds none.
    const int newStars = count - GetVisibleStars(teamToUpdate);
    if (newStars <= 0) return;
    // The row follows the side of the screen, while the counter stays with the team: in a flipped
    // view, team two's stars light up in teamOneStars.
    const auto& row = TeamExtensions::CameraFlipped(teamToUpdate) == TeamID::TeamOne ? teamOneStars : teamTwoStars;
    for (int i = 0; i < newStars; ++i) {
        // The counter goes up first and its new value less one is the index: from 1 visible star,
        // the next is at index 1.
        const Ref<UiImage>& star = At(row, AddVisibleStar(teamToUpdate) - 1);
        star->SetEnabled(true);
        if (const Ref<AnimatedStar> animated = star->GetComponent<AnimatedStar>()) animated->Init(teamToUpdate);
        // Spreads the new stars evenly around the middle: one sits at 0, two at -0.5 and 0.5 times
        // the distance, three at -1, 0 and 1 times.
        const float x = (i - (newStars - 1) / 2.0f) * multiStarDistance;
        // The animations start together, but each first stage lasts longer, at 1, 1.5 and 2
        // seconds, so the stars reach their places in turn.
        StartSequence(ShowSingleStar(star->GetObject(), {x, 0}, 1 + 0.5f * i));
    }
    // One sound per call, chosen by the total: going from 0 to 3 at once plays just the third.
    if (teamToUpdate == LocalSide()) AudioManager::PostEvent(At(kStarSounds, count - 1), GetObject());
}

// A joined tween runs along with the one appended before it. The star grows to 2 as it moves and
// spins, shrinks to 1.25 on its way to anchored position zero, then settles at 1. With a
// tweenSpeed of 1 that takes 1 + 0.5 + 0.25 = 1.75 seconds.
Sequence StarCountDisplay::ShowSingleStar(Ref<Object> star, Vec2 startPosition, float tweenSpeed) {
    // An older tween would go on overwriting the values reset below.
    Tweens::Kill(star);
    star->SetPosition(Vec3::Zero());
    star->SetLocalScale(Vec3::Zero());
    star->SetLocalRotation({});
    if (CameraFlipSetting::Flip) startPosition.x = -startPosition.x;
    // The last stars come with the ending, whose slow motion would leave them hanging over the result.
    co_await Tweens::NewSequence()
        .Append(Tweens::Move(star, startPosition, tweenSpeed))
        .Join(Tweens::Scale(star, 2, tweenSpeed).SetEase(Ease::OutBack))
        .Join(Tweens::Rotate(star, {0, 720, 0}, tweenSpeed))
        .Append(Tweens::Scale(star, 1.25f, 0.5f))
        .Join(Tweens::AnchoredPosition(UiRect::Of(*star), {}, 0.5f))
        .Append(Tweens::Scale(star, Vec3{1, 1, 0}, 0.25f).SetEase(Ease::OutBack))
        .SetUnscaled();
}

TARNEX_REGISTER(EndScreenStars);

void EndScreenStars::Describe(Type<EndScreenStars>& type) {
    type.Field<&EndScreenStars::stars>("stars")
        .Field<&EndScreenStars::myTeam>("myTeam")
        .Field<&EndScreenStars::filledStar>("filledStar")
        .Field<&EndScreenStars::unfilledStar>("unfilledStar")
        .Field<&EndScreenStars::starScaleUpScale>("starScaleUpScale")
        .Field<&EndScreenStars::starTimeToReachScaleUpScale>("starTimeToReachScaleUpScale")
        .Field<&EndScreenStars::starTimeToReachNormalScale>("starTimeToReachNormalScale")
        .Field<&EndScreenStars::timeInbetweenStars>("timeInbetweenStars")
        .Field<&EndScreenStars::timeBeforeAwardingBurst>("timeBeforeAwardingBurst")
        .SingletonRef<&EndScreenStars::starManager>("starManager");
}

void EndScreenStars::ZeroOutStars() {
    for (const Ref<UiImage>& star : stars) star->GetObject().SetLocalScale(Vec3::Zero());
}

int EndScreenStars::GetNumberOfStars() const {
    // myTeam names a side, so it is turned into the team playing there before the stars are looked
    // up.
    return starManager->GetStarCount(TeamExtensions::CameraFlipped(myTeam));
}

// The empty stars grow from the zero scale set by ZeroOutStars, all at once, since those tweens
// aren't awaited.
Sequence EndScreenStars::StartStarAnimationSequnece() {
    for (const Ref<UiImage>& star : stars) {
        star->SetSprite(unfilledStar);
        Tweens::Scale(star->GetObject(), 1, starTimeToReachNormalScale);
    }
    const int count = GetNumberOfStars();
    // Leaves the row empty, and keeps count - 1 below from becoming -1.
    if (count == 0) co_return;
    co_await Seconds(timeBeforeAwardingBurst);
    if (TeamExtensions::CameraFlipped(myTeam) == LocalSide())
        AudioManager::PostEvent(At(kStarSounds, count - 1), GetObject());
    for (int i = 0; i < count; ++i) {
        At(stars, i)->SetSprite(filledStar);
        Pop(stars[i]->GetObject(), starScaleUpScale, starTimeToReachScaleUpScale, starTimeToReachNormalScale);
        // Waits for the gap alone, not for the pop to end. With the default times, the stars fill
        // 0.25, 0.35 and 0.45 seconds after the start.
        co_await Seconds(timeInbetweenStars);
    }
}

TARNEX_REGISTER(AnimatedStar);

void AnimatedStar::Describe(Type<AnimatedStar>& type) {
    type.ComponentRef<&AnimatedStar::anim>("anim").Method<&AnimatedStar::Init>("Init");
}

void AnimatedStar::Init(TeamID teamToUpdate) {
    // The flag goes by side, by the same test that picks the row in UpdateStarCount.
    anim->SetBool(TeamExtensions::CameraFlipped(teamToUpdate) == TeamID::TeamOne ? "teamOne" : "teamTwo", true);
}

}  // namespace tarnex
