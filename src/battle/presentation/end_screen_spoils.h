/*
 * Declares the parts of the end screen that show what each side brought and what the local player
 * earned. Both take their data first, through SetUpLists or ShowRewards, and make it visible
 * later, when EndScreenDisplay asks for it.
 */
#pragma once

#include "battle/entities/entity_fwd.h"
#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;
class EntityDB;
class EntityId;
class LocalPlayer;
class LocalizedTextSetter;
class PlaceholderId;
class PlayfabItemList;
class RarityFrameMapping;
class UiImage;

namespace TarnexMetagame {
class MatchRewardAction;
}

class EndScreenTurretCard : public ZBBehaviour {
public:
    static void Describe(Type<EndScreenTurretCard>& type);

    Ref<UiImage> CardFrame;
    Ref<UiImage> CardIcon;
    Ref<LocalizedTextSetter> CardLevelTextSetter;
};

// One side's two rows, of which the top one fills up first.
struct EndScreenCardRows {
    static void Describe(Type<EndScreenCardRows>& type);

    Ref<Object> TopRow;
    Ref<Object> BottomRow;
};

/// Lays out the cards that each side brought.
class EndScreenTurretCardDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<EndScreenTurretCardDisplay>& type);

    void SetUpLists(std::vector<std::string> myList, std::vector<std::string> theirList);
    /// `myTeam` is the local player's side of the screen.
    void GenerateTurretCards(TeamID myTeam);
    /// `mine` draws the cards in the local player's colours, else in the opponent's.
    void SpawnCardsForSide(const EndScreenCardRows& display, const std::vector<std::string>& turrets, bool mine);
    /// Shows the level that `playerDict` has for a card, or else 1.
    void LocalizeLevel(EndScreenTurretCard& turretCard, const std::string& entityId) const;

    EntityMap playerDict;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    // Turrets listed here get no card and take no place in a row.
    std::vector<Ref<EntityId>> exclusionTurrets;
    // Sides of the screen, not teams: which list goes into which container depends on the local
    // player's side.
    EndScreenCardRows leftContainerDisplay;
    EndScreenCardRows rightContainerDisplay;
    // Template that is cloned once for each card.
    Ref<EndScreenTurretCard> turretCardObject;
    // Limit for the top row; the remaining cards all go to the bottom row.
    int cardsPerRow = 3;
    Ref<RarityFrameMapping> frameMapping;
    Ref<PlaceholderId> levelPlaceHolder;
    // Entity ids, looked up in entityDb when the cards are made.
    std::vector<std::string> myTurrets;
    std::vector<std::string> enemyTurrets;
    Ref<EntityDB> entityDb;
};

/// The rating change and the crate. They are filled in when the match ends, and revealed later.
class EndScreenMatchRewards : public ZBBehaviour {
public:
    static void Describe(Type<EndScreenMatchRewards>& type);

    // Handler for MatchRewardComponent::OnRewarded, attached in OnStart.
    void ShowRewards(const std::shared_ptr<TarnexMetagame::MatchRewardAction>& rewards);
    void ShowSkillChange(const TarnexMetagame::MatchRewardAction& reward);
    void ShowCrateReward(const std::string& crateID);
    void ShowCratesFullDisplay() { cratesFullDisplayRoot->SetActive(true); }
    // Call before the Animate methods, which scale the parts up from zero.
    void ZeroOut();
    void AnimateElo();
    void AnimateCrateReward();

private:
    void OnStart() override;

    Ref<Object> rewardHeader;
    Ref<Object> leftRatingRoot;
    Ref<Object> rightRatingRoot;
    Ref<LocalizedTextSetter> leftTextSetter;
    Ref<LocalizedTextSetter> rightTextSetter;
    Ref<Object> cratesFullDisplayRoot;
    Ref<Object> crateRewardRoot;
    Ref<LocalizedTextSetter> crateRewardText;
    Ref<PlayfabItemList> playfabItems;
    Ref<UiImage> crateRewardIcon;
    // These two texts carry the sign, as the value put into them is never negative.
    Ref<ContentId> plusDynamicContent;
    Ref<ContentId> minusDynamicContent;
    Color positiveColor;
    Color negativeColor;
    float crateRootScaleUpScale = 1.5f;
    float crateRootTimeToReachScaleUpScale = 0.25f;
    float crateRootTimeToReachNormalScale = 0.2f;
    // The rating has no scale-up value because it grows straight to 1 without a pop.
    float eloTimeToReachNormalScale = 0.25f;
    Ref<LocalPlayer> localPlayer;
};

}  // namespace tarnex
