/*
 * Fills the turret cards and the match rewards of the end screen. The card half is given two id
 * lists in advance and turns them into card objects when the screen opens. The reward half works
 * in two stages: when the reward arrives, the Show methods write texts and switch parts on or off,
 * and later the Animate methods bring the parts up from the zero scale set by ZeroOut. Visibility
 * depends on both the active flag and the scale, so ZeroOut does not undo what the Show methods
 * chose.
 */
#include "battle/presentation/end_screen_spoils.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/rated_player.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/presentation/local_side.h"
#include "battle/presentation/pop.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/match_rewards.h"
#include "metagame/playfab_item.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(EndScreenTurretCard);

void EndScreenTurretCard::Describe(Type<EndScreenTurretCard>& type) {
    type.Field<&EndScreenTurretCard::CardFrame>("CardFrame")
        .Field<&EndScreenTurretCard::CardIcon>("CardIcon")
        .Field<&EndScreenTurretCard::CardLevelTextSetter>("CardLevelTextSetter");
}

void EndScreenCardRows::Describe(Type<EndScreenCardRows>& type) {
    type.Field<&EndScreenCardRows::TopRow>("TopRow").Field<&EndScreenCardRows::BottomRow>("BottomRow");
}

TARNEX_REGISTER(EndScreenTurretCardDisplay);

void EndScreenTurretCardDisplay::Describe(Type<EndScreenTurretCardDisplay>& type) {
    type.Field<&EndScreenTurretCardDisplay::exclusionTurrets>("exclusionTurrets")
        .Field<&EndScreenTurretCardDisplay::leftContainerDisplay>("leftContainerDisplay")
        .Field<&EndScreenTurretCardDisplay::rightContainerDisplay>("rightContainerDisplay")
        .Field<&EndScreenTurretCardDisplay::turretCardObject>("turretCardObject")
        .Field<&EndScreenTurretCardDisplay::cardsPerRow>("cardsPerRow")
        .Field<&EndScreenTurretCardDisplay::frameMapping>("frameMapping")
        .Field<&EndScreenTurretCardDisplay::levelPlaceHolder>("levelPlaceHolder")
        .SingletonRef<&EndScreenTurretCardDisplay::entityDb>("entityDb");
}

void EndScreenTurretCardDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// Must run before GenerateTurretCards, which gives no cards for an empty list. Each call replaces
// both lists.
void EndScreenTurretCardDisplay::SetUpLists(std::vector<std::string> myList, std::vector<std::string> theirList) {
    myTurrets = std::move(myList);
    enemyTurrets = std::move(theirList);
}

// Here TeamOne means the left of the screen, so `myTeam` must already be camera-flipped, as it is
// in ShowEndScreen. The lists are stored as mine and theirs and get a side only at this point.
void EndScreenTurretCardDisplay::GenerateTurretCards(TeamID myTeam) {
    const bool onLeft = myTeam == TeamID::TeamOne;
    SpawnCardsForSide(leftContainerDisplay, onLeft ? myTurrets : enemyTurrets, onLeft);
    SpawnCardsForSide(rightContainerDisplay, onLeft ? enemyTurrets : myTurrets, !onLeft);
}

// Adds card objects and removes none, so a second call for the same rows would put more cards
// beside the first ones. Each id must exist in entityDb.
void EndScreenTurretCardDisplay::SpawnCardsForSide(const EndScreenCardRows& display,
                                                   const std::vector<std::string>& turrets, bool mine) {
    int shown = 0;
    for (const std::string& id : turrets) {
        const Entity& entity = *entityDb->All().At(id);
        if (std::ranges::count(exclusionTurrets, entity.UnityID()) > 0) continue;
        // `shown` counts only the cards that pass the exclusion check, so an excluded turret
        // leaves no gap. With cardsPerRow at 3 and five cards, counts 0 to 2 go to the top row,
        // and 3 and 4 to the bottom row, which has no limit of its own.
        const auto card = Instantiate(turretCardObject, shown++ < cardsPerRow ? display.TopRow : display.BottomRow);
        card->CardIcon->SetSprite(mine ? entity.UnityID()->Icon() : entity.UnityID()->OpponentIcon());
        card->CardFrame->SetSprite(frameMapping->GetPureFrame(entity.Definition().Rarity));
    }
}

void EndScreenTurretCardDisplay::LocalizeLevel(EndScreenTurretCard& turretCard, const std::string& entityId) const {
    const EntityPtr* entity = playerDict.Find(entityId);
    const int level = entity && (*entity)->PlayerData() ? (*entity)->PlayerData()->CustomData.Level.Value() : 1;
    turretCard.CardLevelTextSetter->SetValue(levelPlaceHolder,
                                             LocalizationManager::GetLocalizedStringFromNumber(level, "N0"));
}

TARNEX_REGISTER(EndScreenMatchRewards);

void EndScreenMatchRewards::Describe(Type<EndScreenMatchRewards>& type) {
    type.Field<&EndScreenMatchRewards::rewardHeader>("rewardHeader")
        .Field<&EndScreenMatchRewards::leftRatingRoot>("leftRatingRoot")
        .Field<&EndScreenMatchRewards::rightRatingRoot>("rightRatingRoot")
        .Field<&EndScreenMatchRewards::leftTextSetter>("leftTextSetter")
        .Field<&EndScreenMatchRewards::rightTextSetter>("rightTextSetter")
        .Field<&EndScreenMatchRewards::cratesFullDisplayRoot>("cratesFullDisplayRoot")
        .Field<&EndScreenMatchRewards::crateRewardRoot>("crateRewardRoot")
        .Field<&EndScreenMatchRewards::crateRewardText>("crateRewardText")
        .Field<&EndScreenMatchRewards::playfabItems>("playfabItems")
        .Field<&EndScreenMatchRewards::crateRewardIcon>("crateRewardIcon")
        .Field<&EndScreenMatchRewards::plusDynamicContent>("plusDynamicContent")
        .Field<&EndScreenMatchRewards::minusDynamicContent>("minusDynamicContent")
        .Field<&EndScreenMatchRewards::positiveColor>("positiveColor")
        .Field<&EndScreenMatchRewards::negativeColor>("negativeColor")
        .Field<&EndScreenMatchRewards::crateRootScaleUpScale>("crateRootScaleUpScale")
        .Field<&EndScreenMatchRewards::crateRootTimeToReachScaleUpScale>("crateRootTimeToReachScaleUpScale")
        .Field<&EndScreenMatchRewards::crateRootTimeToReachNormalScale>("crateRootTimeToReachNormalScale")
        .Field<&EndScreenMatchRewards::eloTimeToReachNormalScale>("eloTimeToReachNormalScale")
        .SingletonRef<&EndScreenMatchRewards::localPlayer>("localPlayer");
}

void EndScreenMatchRewards::OnStart() {
    const auto rewards = Singletons().TryGet<MatchRewardComponent>();
    // Without a MatchRewardComponent no reward can arrive, so the object hides itself instead of
    // subscribing.
    if (!rewards) return GetObject().SetActive(false);
    rewards->OnRewarded += {this, &EndScreenMatchRewards::ShowRewards};
}

// A crate is shown if one was given. A win without a crate shows the full-crates display, and a
// loss without one shows neither.
void EndScreenMatchRewards::ShowRewards(const std::shared_ptr<TarnexMetagame::MatchRewardAction>& rewards) {
    ShowSkillChange(*rewards);
    if (const auto* crate = rewards->CrateRewarded()) {
        ShowCrateReward(crate->Type);
    } else if (rewards->Won) {
        ShowCratesFullDisplay();
    }
}

void EndScreenMatchRewards::ShowSkillChange(const TarnexMetagame::MatchRewardAction& reward) {
    // The effect is treated as a rating total, so the change is what remains after subtracting the
    // rating the player holds now: 1230 against 1200 gives 30. RatedPlayer must therefore still
    // hold the rating from before the reward.
    const int change = reward.GetEffect(reward.SkillRatingEffect) - localPlayer->GetComponent<RatedPlayer>()->Rating();
    const bool onLeft = TeamExtensions::CameraFlipped(LocalSide()) == TeamID::TeamOne;
    // Both roots are set on each call, so at most one is active, and neither when the rating did
    // not change.
    leftRatingRoot->SetActive(change != 0 && onLeft);
    rightRatingRoot->SetActive(change != 0 && !onLeft);
    if (change == 0) return;
    if (change > 0) RewardAnimationDispatcher::QueueSimpleReward(RewardType::Trophies, change);

    const Ref<LocalizedTextSetter>& label = onLeft ? leftTextSetter : rightTextSetter;
    label->SetContentId(change > 0 ? plusDynamicContent : minusDynamicContent);
    label->GetComponent<UiText>()->SetColor(change > 0 ? positiveColor : negativeColor);
    // The sign comes from the content text chosen above, so the number goes in without it: a
    // change of -25 uses minusDynamicContent and the value 25.
    label->SetValue(PlaceholderId::Dynamic, std::abs(change));
}

void EndScreenMatchRewards::ShowCrateReward(const std::string& crateID) {
    // An empty id switches the crate off and leaves the header as it was. Any other id must name
    // an item in playfabItems.
    crateRewardRoot->SetActive(!crateID.empty());
    if (crateID.empty()) return;
    const Ref<PlayfabItem> crate = playfabItems->FindByName(crateID);
    crateRewardText->SetContentId(crate->NameContent());
    crateRewardIcon->SetSprite(crate->Sprite());
    rewardHeader->SetActive(true);
}

// Only scale changes here. The active flags still record which parts the reward called for, and
// the Animate methods read them.
void EndScreenMatchRewards::ZeroOut() {
    for (const Ref<Object>& part :
         {crateRewardRoot, cratesFullDisplayRoot, rewardHeader, leftRatingRoot, rightRatingRoot}) {
        part->SetLocalScale(Vec3::Zero());
    }
}

// Skips inactive roots, which then keep their zero scale, so ShowSkillChange has to run before
// this for a rating to appear.
void EndScreenMatchRewards::AnimateElo() {
    for (const Ref<Object>& rating : {leftRatingRoot, rightRatingRoot}) {
        if (rating->ActiveInHierarchy()) Tweens::Scale(rating, 1, eloTimeToReachNormalScale);
    }
}

void EndScreenMatchRewards::AnimateCrateReward() {
    if (crateRewardRoot->ActiveInHierarchy()) AudioManager::PostEvent("Play_trx_ui_earn_crate", GetObject());
    // All three are popped whatever their state, since an inactive object stays invisible at any
    // scale. The sound would be heard regardless, so it has its own check.
    for (const Ref<Object>& part : {crateRewardRoot, cratesFullDisplayRoot, rewardHeader}) {
        Pop(part, crateRootScaleUpScale, crateRootTimeToReachScaleUpScale, crateRootTimeToReachNormalScale);
    }
}

}  // namespace tarnex
