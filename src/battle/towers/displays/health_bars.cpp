/*
 * Draws the health of towers and ships and shows damage as a trail that catches up with the real
 * bar. Health signals set the bar's length at once and note the time of the damage, and OnFrame
 * then moves the trail through DamageTrail. Ownership signals choose the sprites for the player's
 * side or the other one. Level badges and the ship's bar appear only after WhenBuilt lets them,
 * and for ships also after the match entrance. The server returns from OnStart before it connects
 * any of these signals.
 */
#include "battle/towers/displays/health_bars.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/display_names.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_server.h"
#include "engine/text/world_text.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

TARNEX_REGISTER(HealthBarCommon);
TARNEX_REGISTER(HealthBarTurret);
TARNEX_REGISTER(HealthBarShip);

namespace {

constexpr float kQuickFade = 0.25f;
constexpr float kSlowFade = 0.5f;

void FadeSprites(const Object& parent, float alpha, float seconds) {
    for (const Ref<SpriteRenderer>& sprite : parent.GetComponents<SpriteRenderer>(Reach::Children)) {
        // A fade still running on the sprite is stopped first, or both would write its alpha in
        // the same frames.
        Tweens::Kill(sprite);
        Tweens::Fade(sprite, alpha, seconds);
    }
}

void SetWidth(SpriteRenderer& sprite, float width) { sprite.SetSize(sprite.Size().WithX(width)); }

// Not a sequence: that would stop when a bar is hidden until its entity is revealed.
void WhenBuilt(const Object& entity, const Callback<>& callback) {
    // An entity without a BuildTimer counts as built, so the callback runs at once.
    const auto timer = entity.GetComponent<BuildTimer>();
    timer ? timer->OnBuiltBothOneTime.Add(callback) : callback();
}

}  // namespace

void HealthBarCommon::Describe(Type<HealthBarCommon>& type) { type.Field<&HealthBarCommon::LevelText>("LevelText"); }

// Holds the length during the pause, then moves it at a steady speed. With speed 4 and frames of
// 0.1 seconds, a length of 2 with target 1.5 goes to 1.6, then to 1.5, where the state is reset.
float DamageTrail::Follow(float length, float target, float speed) {
    constexpr float kPause = 0.75f;
    // Once moving is set it stays set until the trail arrives, so a further hit during the
    // catch-up does not pause it again. With no damage noted, damagedTime is minus infinity and
    // the trail follows without a pause.
    moving = moving || Time::Now() - damagedTime > kPause;
    if (!moving) return length;
    length = MoveTowards(length, target, speed * Time::Delta());
    if (std::abs(length - target) >= 0.01f) return length;
    *this = {};
    // The reset above also runs on idle frames, which is what lets the next hit start with a full
    // pause. Returning the target itself removes the last remainder below 0.01.
    return target;
}

void HealthBarTurret::Describe(Type<HealthBarTurret>& type) {
    using Self = HealthBarTurret;
    type.Field<&Self::levelPositionWhenBarIsActive>("levelPositionWhenBarIsActive")
        .Field<&Self::barRoot>("barRoot")
        .Field<&Self::levelRoot>("levelRoot")
        .Field<&Self::levelIndicatorSprite>("levelIndicatorSprite")
        .Field<&Self::healthBarSprite>("healthBarSprite")
        .Field<&Self::healthBarLerpSprite>("healthBarLerpSprite")
        .Field<&Self::lerpSpeed>("lerpSpeed")
        .Field<&Self::friendlySprite>("friendlySprite")
        .Field<&Self::enemySprite>("enemySprite")
        .Field<&Self::friendlyLevelIndicatorSprite>("friendlyLevelIndicatorSprite")
        .Field<&Self::enemyLevelIndicatorSprite>("enemyLevelIndicatorSprite")
        .ComponentRef<&Self::common>("common");
}

void HealthBarTurret::OnCreate() {
    Display::OnCreate();
    // The designed width stands for full health. It has to be read before OnHealthChanged first
    // shrinks the sprite, because later widths are fractions of it.
    nineSliceWidth = healthBarSprite->Size().x;
}

void HealthBarTurret::OnStart() {
    Display::OnStart();
    const bool isLantern = EntityReference::IsKind(*Root, EntityDB::LanternId());
    // This stands before the server check, so a lantern has no trail on any peer.
    healthBarLerpSprite->SetEnabled(!isLantern);
    if (NetServer::Active()) return;

    health = Root->GetComponent<HealthProxy>()->Origin();
    health->OnHealthChangedEvt += {this, &HealthBarTurret::OnHealthChanged};
    health->OnDeathEvt += {this, &HealthBarTurret::OnDeath};
    Root->GetComponent<Team>()->OnOwnershipSet += {this, &HealthBarTurret::OnOwnershipSet};
    // Draws the value that is already there, which no later signal would report.
    OnHealthChanged(health->CurrentHealth());
    // A ship's badge waits for the end of the match entrance, a lantern gets none, and other
    // entities show theirs as soon as they are built.
    if (EntityReference::IsKind(*Root, EntityDB::ShipId())) {
        Singletons().Get<GameLifeCycle>()->OnMatchEntranceEnd += {this, &HealthBarTurret::ShowLevel};
    } else if (!isLantern) {
        ShowLevel();
    }
}

void HealthBarTurret::OnOwnershipSet(Ownership owner) {
    // Any ownership other than Mine gets the enemy sprites.
    const bool mine = owner == Ownership::Mine;
    healthBarSprite->SetSprite(mine ? friendlySprite : enemySprite);
    levelIndicatorSprite->SetSprite(mine ? friendlyLevelIndicatorSprite : enemyLevelIndicatorSprite);
}

void HealthBarTurret::ShowLevel() {
    WhenBuilt(*Root, {this, [this] { FadeLevel(1); }});
}

void HealthBarTurret::FadeLevel(float alpha) {
    FadeSprites(*levelRoot, alpha, kQuickFade);
    // The level text is a WorldText and not a SpriteRenderer, so FadeSprites does not reach it. It
    // gets its own tween with the same duration, to stay in step with the badge.
    const auto text = common->LevelText->GetComponent<WorldText>();
    Tweens::Kill(text);
    Tweens::To(
        text, [text] { return text->Alpha(); }, [text](float value) { text->SetAlpha(value); }, alpha, kQuickFade);
}

void HealthBarTurret::OnHealthChanged(float value) {
    // The health also reads 0 before its first value has arrived.
    if (value <= 0 && !healthBarShowing) return;
    const float fraction = Clamp01(health->HealthPercentage());
    // A designed width of 2 at a quarter of the health gives 0.5. The width is set even at full
    // health, so a bar that is already showing can grow back to its whole length.
    SetWidth(*healthBarSprite, nineSliceWidth * fraction);
    if (fraction >= 1) return;
    // Any update below full health restarts the pause, a partial heal included.
    trail.NoteDamage();
    // The fade-in and the move of the badge run only for the first update below full health.
    // Healing to full does not hide the bar again; only OnDeath fades it out.
    if (std::exchange(healthBarShowing, true)) return;
    FadeSprites(*barRoot, 1, kSlowFade);
    Tweens::LocalMove(levelRoot, levelPositionWhenBarIsActive, kQuickFade);
}

void HealthBarTurret::OnFrame() {
    // The trail works in sprite widths here, so lerpSpeed is width per second.
    SetWidth(*healthBarLerpSprite, trail.Follow(healthBarLerpSprite->Size().x, healthBarSprite->Size().x, lerpSpeed));
}

void HealthBarTurret::OnDeath() {
    FadeSprites(*barRoot, 0, kQuickFade);
    FadeLevel(0);
}

void HealthBarShip::Describe(Type<HealthBarShip>& type) {
    using Self = HealthBarShip;
    type.Field<&Self::displayName>("displayName")
        .Field<&Self::healthText>("healthText")
        .Field<&Self::levelIndicator>("levelIndicator")
        .Field<&Self::healthBar>("healthBar")
        .Field<&Self::healthBarLerp>("healthBarLerp")
        .Field<&Self::lerpSpeed>("lerpSpeed")
        .Field<&Self::friendlySprite>("friendlySprite")
        .Field<&Self::enemySprite>("enemySprite")
        .Field<&Self::friendlyLevelIndicatorSprite>("friendlyLevelIndicatorSprite")
        .Field<&Self::enemyLevelIndicatorSprite>("enemyLevelIndicatorSprite")
        .Field<&Self::starBars>("starBars")
        .Field<&Self::canvasGroup>("canvasGroup");
}

void HealthBarShip::OnCreate() {
    Display::OnCreate();
    // The bar stays transparent until Show fades it in.
    canvasGroup->SetAlpha(0);
}

void HealthBarShip::OnStart() {
    Display::OnStart();
    if (NetServer::Active()) return;
    health = Root->GetComponent<Health>();
    health->OnHealthChangedEvt += {this, &HealthBarShip::OnHealthChanged};
    // The fraction depends on the maximum too, so the bar is redrawn when that loads, with the
    // current health and not the signal's argument.
    health->OnMaxHealthLoaded += {this, [this](float) { OnHealthChanged(health->CurrentHealth()); }};
    OnHealthChanged(health->CurrentHealth());
    Root->GetComponent<Team>()->OnOwnershipSet += {this, &HealthBarShip::OnOwnershipSet};

    const auto match = Singletons().Get<GameLifeCycle>();
    match->OnMatchEntranceEnd += {this, &HealthBarShip::Show};
    // The star marks fade out when overtime begins, while the rest of the bar stays.
    match->OnMatchOvertime.Add(this, [this] {
        for (const Ref<UiImage>& mark : starBars) Tweens::Fade(mark, 0, kSlowFade);
    });
}

void HealthBarShip::OnOwnershipSet(Ownership owner) {
    // The name takes its side from the flipped view, so it is set when the camera flip is
    // signalled. The team is read at that moment and not captured here.
    CameraFlipSetting::OnFlipSet.Add(this, [this] {
        displayName->SetTeam(TeamExtensions::CameraFlipped(Root->GetComponent<Team>()->TeamIdentifier()));
    });
    const bool mine = owner == Ownership::Mine;
    healthBar->SetSprite(mine ? friendlySprite : enemySprite);
    levelIndicator->SetSprite(mine ? friendlyLevelIndicatorSprite : enemyLevelIndicatorSprite);
}

void HealthBarShip::Show() {
    // Show runs at the end of the entrance, and the fade still waits for the ship to be built.
    WhenBuilt(*Root, {this, [this] { Tweens::Fade(canvasGroup, 1, kQuickFade); }});
}

void HealthBarShip::OnHealthChanged(float value) {
    const float fraction = Clamp01(health->HealthPercentage());
    if (fraction < 1) trail.NoteDamage();
    healthBar->SetFillAmount(fraction);
    // Rounding up keeps a ship with 0.3 health left at 1, so 0 appears only when nothing is left.
    healthText->ShowValue(CeilToInt(value));
}

void HealthBarShip::OnFrame() {
    // Fill amounts run from 0 to 1, so at a lerpSpeed of 5 the trail would cross the whole bar in
    // 0.2 seconds.
    healthBarLerp->SetFillAmount(trail.Follow(healthBarLerp->FillAmount(), healthBar->FillAmount(), lerpSpeed));
}

}  // namespace tarnex
