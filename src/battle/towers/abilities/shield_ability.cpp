/*
 * Places a tower's spawned shield by the aim, shows its damage and plays its destruction. The
 * server hears the spawn, removes the previous shield, sets the health and sends the new shield to
 * the clients, which run the same OnSpawn through their own branch. On clients a ghost previews
 * the placement, and UpdateShield serves both, so preview and shield follow one formula. On the
 * shield itself, one component turns health changes into crack stages, and another runs the break
 * sequence when the server sends for it.
 */
#include "battle/towers/abilities/shield_ability.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/displays/spine_player.h"
#include "battle/towers/passives/enabler.h"
#include "engine/animation/animator.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_manager.h"
#include "services/animation/spine_animation_state.h"
#include "services/audio/audio_manager.h"
#include "services/visuals/visual_animators.h"

namespace tarnex {

TARNEX_REGISTER(ShieldAbility);
TARNEX_REGISTER(ShieldProjectileVisual);
TARNEX_REGISTER(ShieldProjectileDeath);

void ShieldAbility::Describe(Type<ShieldAbility>& type) {
    type.Field<&ShieldAbility::shieldHealthStat>("shieldHealthStat")
        .Field<&ShieldAbility::shieldSizeStat>("shieldSizeStat")
        .Field<&ShieldAbility::sizeCurve>("sizeCurve")
        .Field<&ShieldAbility::shieldGhostPrefab>("shieldGhostPrefab")
        .Field<&ShieldAbility::aimerId>("aimerId")
        .Field<&ShieldAbility::friendlySprite>("friendlySprite")
        .Field<&ShieldAbility::enemeySprite>("enemeySprite")
        .Field<&ShieldAbility::shieldSpawnSequence>("shieldSpawnSequence")
        .ComponentRef<&ShieldAbility::spawnAbility>("spawnAbility")
        .ComponentRef<&ShieldAbility::loader>("loader")
        .ComponentRef<&ShieldAbility::aimer>("aimer")
        .ComponentRef<&ShieldAbility::enabler>("enabler")
        .ComponentRef<&ShieldAbility::team>("team")
        .ComponentRef<&ShieldAbility::boot>("boot");
    Networked(type).Rpc<&ShieldAbility::RpcOnSpawn>("RpcOnSpawn");
}

// The server gets no ghost, so shieldGhost stays null there and OnLateFrame does nothing.
void ShieldAbility::Bootstrap(Bootstrapper&) {
    if (NetServer::Active()) return;
    shieldGhost = Instantiate(shieldGhostPrefab, &GetObject());
    shieldGhost->SetActive(false);
}

void ShieldAbility::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    if (!NetServer::Active()) aimer->OnShowArc += {this, &ShieldAbility::OnShowArc};
}

void ShieldAbility::OnStart() {
    // The size arrives by callback, perhaps after the first frames, which is why OnLateFrame
    // checks for it.
    loader->Depend(shieldSizeStat, {this, [this](const StatValuePtr& size) { shieldSize = size; }});
    ShowAimer();
    if (NetServer::Active()) spawnAbility->OnSpawn += {this, &ShieldAbility::OnSpawn};
}

void ShieldAbility::ShowAimer() {
    // The server keeps the aimer active for either team, a client only for a tower of its own
    // side.
    enabler->SetActive(boot->TryGet(aimerId), NetServer::Active() || team->Origin()->Mine());
}

void ShieldAbility::OnShowArc(bool show) { enabler->SetActive(shieldGhost, show); }

void ShieldAbility::OnLateFrame() {
    if (shieldGhost && shieldGhost->ActiveSelf() && shieldSize) UpdateShield(*shieldGhost);
}

// One factor scales both distance and size. With a size stat of 4 and a factor of 0.5, the shield
// gets a scale of 2 and stands at half the aim's velocity from the tower. The position is local,
// so the shield must already be the tower's child.
void ShieldAbility::UpdateShield(Object& shield) const {
    const float factor = sizeCurve.Evaluate(aimer->Power01());
    const float size = shieldSize->Value() * factor;
    shield.SetLocalPosition(aimer->Direction() * aimer->Velocity() * factor);
    shield.SetEulerAngles({0, 0, aimer->Direction().Angle()});
    shield.SetLocalScale({size, size, 0});
}

void ShieldAbility::RpcOnSpawn(const Ref<Object>& shield) {
    // OnSpawn reads the shield's components at once, so a reference that arrives as null is
    // dropped.
    if (shield) OnSpawn(shield);
}

// Runs on the server from the spawn signal and on clients from the RPC. Only the server destroys
// the previous shield and sets the maximum health; only clients bring the aimer back when the
// shield dies.
void ShieldAbility::OnSpawn(Ref<Object> shield) {
    const Ref<Health> health = shield->GetComponent<HealthProxy>()->Origin();
    if (NetServer::Active()) {
        if (lastSpawnedShield) NetServer::Destroy(lastSpawnedShield);
        health->SetMaxHealth(loader->Get(shieldHealthStat));
        Send<&ShieldAbility::RpcOnSpawn>(shield);
    } else {
        health->OnDeathEvt += {this, &ShieldAbility::OnShieldDie};
    }
    // Added on each peer and never reset, so the sum runs on from one shield to the next.
    health->OnDamageEvt.Add(this, [this](float damage, Vec2) { shieldDamageTaken += damage; });

    // Parent first, then place: UpdateShield writes a local position and scale, which would mean
    // something else under another parent.
    shield->SetParent(&GetObject(), Keep::LocalPose);
    UpdateShield(*shield);
    Dress(*shield);
    lastSpawnedShield = shield;
}

void ShieldAbility::Dress(const Object& shield) const {
    const bool friendly = team->Origin()->Mine();
    shield.GetComponent<SpriteRenderer>(Reach::Children)->SetSprite(friendly ? friendlySprite : enemeySprite);
    const Ref<SpinePlayer> player = shield.GetComponent<SpinePlayer>(Reach::Children);
    player->SetTeamBasedSkin(friendly);
    player->SetAnimation(shieldSpawnSequence);
    // This flag isn't synced. Each peer works it out from its own side, so the same shield can
    // break as friendly on one client and as enemy on another.
    shield.GetComponent<ShieldProjectileDeath>()->FriendlyAnimation = friendly;
}

void ShieldProjectileVisual::Describe(Type<ShieldProjectileVisual>& type) {
    using Self = ShieldProjectileVisual;
    type.Field<&Self::firstCrackAppearingPercentage>("firstCrackAppearingPercentage")
        .Field<&Self::secondCrackAppearingPercentage>("secondCrackAppearingPercentage")
        .Field<&Self::spineObject>("spineObject")
        .Field<&Self::firstDamageState>("firstDamageState")
        .Field<&Self::secondDamageState>("secondDamageState")
        .Field<&Self::firstCrackClipId>("firstCrackClipId")
        .Field<&Self::secondCrackClipId>("secondCrackClipId")
        .ComponentRef<&Self::health>("health");
}

void ShieldProjectileVisual::OnCreate() {
    ZBBehaviour::OnCreate();
    spinePlayer = spineObject->GetComponent<SpinePlayer>();
    health->Origin()->OnHealthChanged += {this, &ShieldProjectileVisual::OnHealthChanged};
}

// The lower threshold is tested first, because a share below it is below the higher one too. With
// the defaults and 100 maximum health, 60 gives the first crack and 30 the second; a hit from 70
// down to 20 shows the second straight away.
void ShieldProjectileVisual::OnHealthChanged(float newHealth) {
    const float share = newHealth / health->Origin()->MaxHealth();
    // Tested before the stages, so a hit that takes the last health plays the break sound and no
    // crack.
    if (newHealth <= 0) {
        // A broken barrier stays, and its health goes on being reported.
        if (!std::exchange(playedBreak, true)) AudioManager::PostEvent(secondCrackClipId, GetObject());
    } else if (share <= secondCrackAppearingPercentage) {
        Crack(playedSecondCrack, secondCrackClipId, secondDamageState);
    } else if (share <= firstCrackAppearingPercentage) {
        Crack(playedFirstCrack, firstCrackClipId, firstDamageState);
    }
}

// The flag belongs to the caller's stage and is set on the first call, so further damage within a
// stage doesn't restart its sound and animation.
void ShieldProjectileVisual::Crack(bool& played, const std::string& sound, const Ref<SpineAnimationState>& state) {
    if (std::exchange(played, true)) return;
    AudioManager::PostEvent(sound, GetObject());
    spinePlayer->SetAnimation(state);
}

void ShieldProjectileDeath::Describe(Type<ShieldProjectileDeath>& type) {
    type.Field<&ShieldProjectileDeath::anim>("anim")
        .Field<&ShieldProjectileDeath::spineObject>("spineObject")
        .Method<&ShieldProjectileDeath::PlayAnimation>("PlayAnimation");
    Networked(type).Rpc<&ShieldProjectileDeath::RpcPlayAnimation>("RpcPlayAnimation");
}

// Does nothing on a client: the break starts there only when the server's RPC arrives.
void ShieldProjectileDeath::PlayAnimation() {
    if (NetServer::Active()) Send<&ShieldProjectileDeath::RpcPlayAnimation>();
}

// Swaps the spine object for the animator, waits for the clip to run out and then hides the
// animator's object. The shield itself isn't destroyed here.
Sequence ShieldProjectileDeath::Break() {
    Assert(!NetServer::Active(), "Tried playing shield animations on server.");
    spineObject->SetActive(false);
    anim->SetEnabled(true);
    anim->SetTrigger(FriendlyAnimation ? "friendly" : "enemy");
    // Must name the clip that the trigger above starts, since its length decides when the object
    // is hidden.
    const char* clip = FriendlyAnimation ? "FriendlyDestruction" : "EnemyDestruction";
    co_await Seconds(AnimatorUtil::GetAnimationLength(anim, clip));
    anim->GetObject().SetActive(false);
}

}  // namespace tarnex
