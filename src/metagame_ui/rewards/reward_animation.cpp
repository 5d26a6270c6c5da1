/*
 * Flies reward particles to their counters and crates into their slots, both through BurstAndFly.
 * A particle needs SetUp before Animate; it finds its target, flies, and in FinishAnimation
 * returns to its pool and adds its worth to the counter. The two crate classes meet only through a
 * stored number per slot: CrateChangeListener sets it to 1 when the crate changes, and
 * CrateAnimation, when next enabled, plays the arrival and sets it back to 0.
 */
#include "metagame_ui/rewards/reward_animation.h"

#include "base/preferences.h"
#include "base/random.h"
#include "battle/match/app.h"
#include "engine/animation/easing.h"
#include "engine/graphics/sprite_renderer.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_stage.h"
#include "metagame_ui/rewards/player_xp_display.h"
#include "services/audio/audio_manager.h"
#include "services/pools.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

// The listener and CrateAnimation must build the same key, so both number the slots from 1: the
// first is AnimateSlot1.
std::string ArrivalKey(int slotNumber) { return "AnimateSlot" + std::to_string(slotNumber); }

}  // namespace

void RewardAnimationData::Describe(Type<RewardAnimationData>& type) {
    type.Field<&RewardAnimationData::InitialSize>("InitialSize")
        .Field<&RewardAnimationData::TargetSize>("TargetSize")
        .Field<&RewardAnimationData::Pool>("Pool")
        .Field<&RewardAnimationData::MaxParticle>("MaxParticle")
        .Field<&RewardAnimationData::Target>("Target")
        .Field<&RewardAnimationData::TargetReference>("TargetReference")
        .Field<&RewardAnimationData::BackupTargetReference>("BackupTargetReference")
        .Field<&RewardAnimationData::DelayBeforeBurst>("DelayBeforeBurst");
}

TARNEX_REGISTER(RewardAnimation);

void RewardAnimation::Describe(Type<RewardAnimation>& type) {
    type.Field<&RewardAnimation::rewardType>("rewardType")
        .Field<&RewardAnimation::baseSortingOrder>("baseSortingOrder")
        .Field<&RewardAnimation::visual>("visual")
        .Field<&RewardAnimation::audioEvent>("audioEvent");
}

Tween RewardAnimation::BurstAndFly(const Ref<Object>& object, float burstScale, Vec3 target, float endScale,
                                   float seconds) {
    const float burst = Random::Range(0.25f, 0.5f);
    const Vec2 scatter = Random::InsideUnitCircle();
    return Tweens::NewSequence()
        .Append(Tweens::Move(object, object->Position() + Vec3{scatter.x, scatter.y, 0}, burst))
        .Join(Tweens::Scale(object, burstScale, burst).SetEase(Ease::OutBack))
        .Append(Tweens::MoveX(object, target.x, seconds).SetEase(Random::Pick(EaseTypes)))
        .Join(Tweens::MoveY(object, target.y, seconds).SetEase(Random::Pick(EaseTypes)))
        .Join(Tweens::Scale(object, endScale, seconds));
}

void RewardAnimation::DoTemporaryScaleUp(const Ref<Object>& target) {
    Tweens::Kill(target);
    PunchScale(target, 1.1f, 0.1f, 0.25f);
}

void RewardAnimation::SetUp(Ref<ObjectPoolQueue> pool, int id, int worth) {
    visual->SetSortingOrder(baseSortingOrder + id);
    objectQueuePool = std::move(pool);
    objectWorth = worth;
}

// A set Target wins over the reference. If the one chosen is inactive, the backup is looked up
// instead, and is returned without a check that it is active. Null means that there is nowhere to
// fly.
Ref<Object> RewardAnimation::FindTarget(const RewardAnimationData& data) const {
    if (!data.Target && !data.TargetReference) {
        LogError("Data target and scene element target was null! You need at least one.");
        return nullptr;
    }
    const Ref<Object> target = data.Target ? data.Target : SceneElements::Get(data.TargetReference);
    if (!target) {
        LogError("This was null when trying to animated %", data.TargetReference->Name());
        return nullptr;
    }
    if (target->ActiveInHierarchy()) return target;
    if (data.BackupTargetReference) return SceneElements::Get(data.BackupTargetReference);
    LogWarning("No active target for %", rewardType);
    return nullptr;
}

void RewardAnimation::Animate(const RewardAnimationData& data, float timeToArriveToTarget) {
    targetTf = FindTarget(data);
    // Without a target the particle skips the flight, yet it still goes back to the pool and its
    // worth still counts.
    if (!targetTf) return FinishAnimation();

    const Ref<Object> particle = &GetObject();
    Tweens::Kill(particle);
    particle->SetPosition(Vec3::Zero());
    particle->SetLocalScale(Vec3::Zero());
    BurstAndFly(particle, data.InitialSize, targetTf->Position(), data.TargetSize, timeToArriveToTarget)
        .OnComplete({this, &RewardAnimation::FinishAnimation});
}

void RewardAnimation::FinishAnimation() {
    objectQueuePool->EnqueueGameObject(&GetObject());
    if (rewardType == RewardType::Experience) {
        Singletons().Get<PlayerXpDisplay>()->AnimateOnXpArrival(objectWorth);
    } else if (const auto display = Singletons().Get<MetaAmountDisplayCollection>()->Find(rewardType)) {
        display->Increment(objectWorth);
    }
    if (targetTf) DoTemporaryScaleUp(targetTf);
    if (audioEvent.empty()) return LogWarning("audioEvent is empty");
    AudioManager::PostEvent(audioEvent, &GetObject());
}

TARNEX_REGISTER(CrateAnimation);

void CrateAnimation::Describe(Type<CrateAnimation>& type) {
    type.Field<&CrateAnimation::id>("id")
        .Field<&CrateAnimation::moveableObject>("moveableObject")
        .Field<&CrateAnimation::startingLocation>("startingLocation")
        .Field<&CrateAnimation::timeToTween>("timeToTween");
}

// A flight broken off by disabling would leave the crate partway, so it is put back at rest before
// the mark is read.
void CrateAnimation::OnEnable() {
    flight.Kill();
    moveableObject->SetLocalPosition(Vec3::Zero());
    moveableObject->SetLocalScale(Vec3::One());
    if (Preferences::GetInt(ArrivalKey(id)) == 1) StartSequence(Arrive());
}

Sequence CrateAnimation::Arrive() {
    moveableObject->SetLocalScale(Vec3::Zero());
    co_await Seconds(0.5f);
    // The mark goes only after the wait, so an arrival broken off before this point can play at
    // the next enabling.
    Preferences::SetInt(ArrivalKey(id), 0);
    // Read while the crate still rests in its slot, since the next line moves it away.
    const Vec3 end = moveableObject->Position();
    moveableObject->SetPosition(startingLocation->Position());
    flight = RewardAnimation::BurstAndFly(moveableObject, 1.5f, end, 1, timeToTween);
    co_await flight;
    // The tab may have slid meanwhile.
    moveableObject->SetLocalPosition(Vec3::Zero());
    AudioManager::PostEvent("Play_trx_ui_earn_crate", &GetObject());
}

TARNEX_REGISTER(CrateChangeListener);

void CrateChangeListener::OnStart() {
    if (App::IsServer()) return;
    // The listeners outlive this component, so the player owns them.
    TarnexMetagame::Player* player = ClientPlayerLoader::Player().get();
    // Its address is the same for every instance, so RemoveAll drops the handler that an earlier
    // one added, and a change isn't handled twice.
    static const char key = 0;
    int number = 0;
    for (const auto& slot : player->UserReadOnlyData.CrateSlots.Value.Slots.GetAll()) {
        auto& listeners = slot->CrateType.OnChanged;
        listeners.RemoveAll(&key);
        listeners.Add([name = ArrivalKey(++number)] { Preferences::SetInt(name, 1); }, &key);
    }
}

}  // namespace tarnex
