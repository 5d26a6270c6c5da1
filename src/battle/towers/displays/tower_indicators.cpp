/*
 * Drives the visual cues of a tower: a tint that follows building and cooldown, the level on the
 * health bar, a reminder for a tower left unused, and smoke at a turret's head. Bootstrap asks for
 * the visual parts by id and binds them in callbacks, except where NetServer::Active() is true.
 * From then on events set a target colour or a time, which the frame methods of CooldownDim and
 * InactiveNotification act upon. LevelIndicator starts on the server instead and sends the level
 * out by RPC.
 */
#include "battle/towers/displays/tower_indicators.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/player_spawner.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/displays/health_bars.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "localization/localized_text_setter.h"
#include "metagame_rules/model/player_records.h"
#include "services/animation/spine_components.h"

namespace tarnex {

TARNEX_REGISTER(CooldownDim);
TARNEX_REGISTER(LevelIndicator);
TARNEX_REGISTER(InactiveNotification);
TARNEX_REGISTER(MachineGunTurretSmoke);

void CooldownDim::Describe(Type<CooldownDim>& type) {
    type.Field<&CooldownDim::colorLerpSpeed>("colorLerpSpeed")
        .Field<&CooldownDim::activeColor>("activeColor")
        .Field<&CooldownDim::inactiveColor>("inactiveColor")
        .Field<&CooldownDim::spineHeadId>("spineHeadId")
        .Field<&CooldownDim::spineBaseId>("spineBaseId")
        .OptionalRef<&CooldownDim::ability>("ability")
        .ComponentRef<&CooldownDim::buildTimer>("buildTimer");
}

void CooldownDim::Bootstrap(Bootstrapper& boot) {
    if (NetServer::Active()) return;
    // Head and base arrive through separate callbacks, so colourings grows as they appear and
    // OnLateFrame paints whichever are there.
    for (const Ref<BootstrapId>& id : {spineHeadId, spineBaseId}) {
        boot.Depend(id, {this, [this](const Ref<Object>& part) {
                             colourings.push_back(part->GetComponent<SpineColouring>(Reach::Children));
                         }});
    }
}

void CooldownDim::OnStart() {
    if (NetServer::Active()) return SetEnabled(false);
    // Both colours start out the same, so the tower is dimmed from the beginning instead of fading
    // into it.
    currentColor = targetColor = inactiveColor;
    buildTimer->OnBuiltBothOneTime.Add(this, [this] { targetColor = activeColor; });
    // Without an ability the end of building is the only thing that changes the target.
    if (!ability) return;
    ability->OnCooldownStart += {this, [this](float) { targetColor = inactiveColor; }};
    // A new tower announces the end of a cooldown on its first step, long before it is built.
    ability->OnCooldownEnd +=
        {this, [this] { targetColor = buildTimer->FinishedBuilding() ? activeColor : inactiveColor; }};
}

void CooldownDim::OnLateFrame() {
    // Each frame closes a share of the remaining gap, so the change is quick at first and then
    // eases out. At speed 1 and a frame of 0.02 s that share is 2%.
    currentColor = Lerp(currentColor, targetColor, colorLerpSpeed * Time::Delta());
    for (const Ref<SpineColouring>& colouring : colourings) colouring->color = currentColor;
}

void LevelIndicator::Describe(Type<LevelIndicator>& type) {
    type.Field<&LevelIndicator::healthBar>("healthBar");
    Networked(type).Rpc<&LevelIndicator::RpcSetLevel>("RpcSetLevel");
}

void LevelIndicator::Bootstrap(Bootstrapper& boot) {
    if (NetServer::Active()) return;
    boot.Depend(healthBar, {this, [this](const Ref<Object>& bar) {
                                levelText = bar->GetComponent<HealthBarCommon>()->LevelText;
                            }});
}

void LevelIndicator::OnStart() {
    const EntityPtr& card = GetComponent<EntityReference>()->Entity();
    // Only the server reads the card. A tower without a card or player data sends nothing, and its
    // health bar keeps the text it has.
    if (!NetServer::Active() || !card || !card->PlayerData()) return;
    const int level = card->PlayerData()->CustomData.Level.Value();
    Send<&LevelIndicator::RpcSetLevel>(level);
    // The level is captured by value, so a reconnect repeats the number sent at the start, not one
    // read again from the card.
    Singletons().Get<PlayerSpawner>()->OnPlayerReconnected +=
        {this, [this, level](const Ref<Object>&) { Send<&LevelIndicator::RpcSetLevel>(level); }};
}

// Relies on Bootstrap having bound levelText, which it does only where NetServer::Active() is
// false.
void LevelIndicator::RpcSetLevel(int level) { levelText->ShowValue(level); }

void InactiveNotification::Describe(Type<InactiveNotification>& type) {
    using Self = InactiveNotification;
    type.Field<&Self::delayTime>("delayTime")
        .Field<&Self::inactiveNotificationPrefab>("inactiveNotificationPrefab")
        .Field<&Self::visualId>("visualId")
        .ComponentRef<&Self::ability>("ability")
        .ComponentRef<&Self::aimer>("aimer")
        .ComponentRef<&Self::timer>("timer")
        .ComponentRef<&Self::health>("health")
        .SingletonRef<&Self::lifeCycle>("lifeCycle");
}

void InactiveNotification::Bootstrap(Bootstrapper& boot) {
    if (NetServer::Active()) return;
    boot.Depend(visualId, {this, [this](const Ref<Object>& visual) {
                               const Ref<Object> reminder = Instantiate(inactiveNotificationPrefab, visual);
                               inactiveSprite = reminder->GetComponent<SpriteRenderer>(Reach::Children);
                               animator = reminder->GetComponent<Animator>();
                           }});
}

void InactiveNotification::OnCreate() {
    ZBBehaviour::OnCreate();
    const auto mode = Singletons().TryGet<GameModeSync>();
    // Returning before the subscription means ownership never enables the component, so in such a
    // mode it stays disabled as it started.
    if (!mode || !mode->GameMode() || !mode->GameMode()->ShowInactiveTurretNotifications) return;
    GetComponent<Team>()->OnOwnershipSet.Add(this, [this](Ownership owner) { SetEnabled(owner == Ownership::Mine); });
}

void InactiveNotification::OnStart() {
    // These events either start the wait over or cancel it. With a delayTime of 10, a cooldown
    // that ends at 30 sets showTime to 40; a press at 35 sets it to kInfinity, and a release at 36
    // sets it to 46.
    timer->OnBuiltBothOneTime += {this, &InactiveNotification::Arm};
    ability->OnCooldownEnd += {this, &InactiveNotification::Arm};
    // The refire button fires without a press, which would leave the reminder standing through the cooldown.
    ability->OnAbilityActivate += {this, &InactiveNotification::Hide};
    aimer->OnPressed += {this, [this](bool pressed) { pressed ? Hide() : Arm(); }};
    health->OnDeathEvt += {this, &InactiveNotification::Hide};
    lifeCycle->OnMatchEnd.Add(this, [this](TeamID) { Hide(); });
}

void InactiveNotification::OnMenuOpened() {
    // The flag is needed besides the time, because a cooldown that ends while the menu is open
    // arms showTime again.
    menuOpen = true;
    showTime = kInfinity;
}

void InactiveNotification::OnMenuClosed() {
    menuOpen = false;
    Arm();
}

void InactiveNotification::OnFrame() {
    // Arm looks at no conditions, so they are tested here once the wait is over. If one of them
    // fails, showTime is kept and the test is repeated on the next frame.
    if (Time::Now() <= showTime || !ability->Ready() || aimer->Pressed() || menuOpen) return;
    if (lifeCycle->OnMatchEnd.Fired() || !health->Alive()) return;
    // Makes the reminder appear once for each arming; otherwise the fade and the animation would
    // restart on every frame.
    showTime = kInfinity;
    FadeTo(1);
    animator->Play("BounceAnimation");
}

void InactiveNotification::Hide() {
    showTime = kInfinity;
    FadeTo(0);
}

void InactiveNotification::FadeTo(float alpha) {
    // Hide can come during the fade-in, so the running tween is dropped before the sprite is sent
    // to the new alpha.
    Tweens::Kill(inactiveSprite);
    Tweens::Fade(inactiveSprite, alpha, 0.25f);
}

void MachineGunTurretSmoke::Describe(Type<MachineGunTurretSmoke>& type) {
    using Self = MachineGunTurretSmoke;
    type.Field<&Self::smokePrefab>("smokePrefab")
        .Field<&Self::offset>("offset")
        .Field<&Self::turretHead>("turretHead")
        .Method<&Self::ShowSmoke>("ShowSmoke")
        .Method<&Self::HideSmoke>("HideSmoke");
}

void MachineGunTurretSmoke::Bootstrap(Bootstrapper& boot) {
    if (NetServer::Active()) return;
    boot.Depend(turretHead, {this, [this](const Ref<Object>& head) {
                                 smoke = Instantiate(smokePrefab, head)->GetComponent<ParticleSystem>();
                                 smoke->GetObject().SetLocalPosition(offset);
                                 // Keeps the gun clear of smoke until an event asks for it,
                                 // whatever the prefab does by itself.
                                 HideSmoke();
                             }});
}

void MachineGunTurretSmoke::SetSmoking(bool smoking) {
    // The events may come before the head is bound, or on a server, where smoke stays null. Such a
    // switch is dropped and not remembered.
    if (smoke) smoke->SetEmitting(smoking);
}

}  // namespace tarnex
