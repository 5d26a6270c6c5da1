#pragma once

#include <string>
#include <vector>

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"
#include "startup/zb_scene_manager.h"

namespace tarnex {

class ContentId;
class EndScreenMatchRewards;
class EndScreenScore;
class EndScreenStars;
class EndScreenTurretCardDisplay;
class GameModeSync;
class LocalizedTextSetter;
class PlaceholderId;
class Sprite;
class UiImage;

/// One side's panel of the end screen.
struct TeamDisplay {
    static void Describe(Type<TeamDisplay>& type);

    void DisplayOutCome(const Ref<ContentId>& contentId) const;

    Ref<LocalizedTextSetter> outcomeTextSetter;
    Ref<UiImage> HeaderFrame;
    Ref<UiImage> BodyFrame;
    Ref<Object> OutcomeObject;
    Ref<Object> PlayerName;
    Ref<EndScreenStars> EndSreenStars;
};

/// The result texts of one way a match can end, chosen by the reason the server gives for the end.
struct EndReasonTexts {
    static void Describe(Type<EndReasonTexts>& type);

    /// The server's reason, or the start of it ("disconnect" for every kind of leaving).
    std::string endReason;
    Ref<ContentId> winContentId;
    Ref<ContentId> loseContentId;
    /// For a match that ended so without a winner; the plain draw's text where this has none.
    Ref<ContentId> drawContentId;
};

/// Fills the end screen, and pops its parts in one after another.
class EndScreenDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<EndScreenDisplay>& type);

    void ShowEndScreen(TeamID winner, TeamID myTeam);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void ZeroOut();
    [[nodiscard]] Ref<ContentId> ResultText(TeamID winner, TeamID myTeam) const;
    Sequence Reveal(Ref<Object> outcome);

    Ref<Object> endScreen;
    /// Left and right.
    TeamDisplay team1Display;
    TeamDisplay team2Display;
    Ref<ContentId> drawContentId;
    Ref<ContentId> winContentId;
    Ref<ContentId> loseContentId;
    /// Say why the match was won or lost; a reason not listed keeps the two texts above.
    std::vector<EndReasonTexts> endReasonTexts;
    /// These mark the local player's panel.
    Ref<Sprite> headerSprite;
    Ref<Sprite> bodySprite;
    std::vector<Ref<Object>> objectsToDisableOnTraining;
    float outcomeScaleUpScale = 1.5f;
    float outcomeTimeToReachScaleUpScale = 0.25f;
    float outcomeTimeToReachNormalScale = 0.2f;
    float timeBeforeShowingOutcome = 0.25f;
    Ref<Object> continueButton;
    float delayBeforeShowingContinueButton = 0.3f;
    float continueButtonScaleUpScale = 1.5f;
    float continueButtonTimeToReachScaleUpScale = 0.25f;
    float continueButtonTimeToReachNormalScale = 0.2f;
    Ref<Object> vsContainer;
    float vsContainerScaleUpScale = 1.4f;
    float vsContainerTimeToReachScaleUpScale = 0.25f;
    float vsContainertimeToReachNormalScale = 0.2f;
    float headerScaleUpScale = 1.15f;
    float headerTimeToReachScaleUpScale = 0.2f;
    float headerTimeToReachNormalScale = 0.12f;
    float cardsBroughtScaleUpScale = 1.08f;
    float cardsBroughtTimeToReachScaleUpScale = 0.25f;
    float cardsBroughtTimeToReachNormalScale = 0.15f;
    float initialWait = 0.5f;
    float waitBeforeShowingHeader = 0.35f;
    float waitBeforeShowingCrate = 0.25f;
    float waitBeforeShowingStars = 0.1f;
    float timeBeforeShowingNames = 0.1f;
    Ref<EndScreenMatchRewards> matchRewards;
    Ref<EndScreenScore> endScreenScore;
    Ref<EndScreenTurretCardDisplay> turretCardDisplay;
    Ref<GameModeSync> gameMode;
};

class EndScreenScore : public ZBBehaviour {
public:
    static void Describe(Type<EndScreenScore>& type);

    void FormatScore();

private:
    Ref<PlaceholderId> leftScore;
    Ref<PlaceholderId> rightScore;
    Ref<LocalizedTextSetter> scoreSetter;
};

/// What the end screen's buttons do.
class EndScreen : public ZBBehaviour {
public:
    static void Describe(Type<EndScreen>& type);

    void StartLoadingMetagame();
    void DestroyMap();

private:
    Ref<Utilities::LoadScene> loader;
};

}  // namespace tarnex
