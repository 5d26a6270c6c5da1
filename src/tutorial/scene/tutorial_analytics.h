#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class BIManager;
class TutorialId;
class TutorialManager;

/// Records the start of a campaign battle and, when the player wins it, its completion and length.
class TutorialBIReporting : public ZBBehaviour {
public:
    static void Describe(Type<TutorialBIReporting>& type);

private:
    void OnStart() override;
    void OnDestroy() override;
    void MatchStarted();
    void MatchEnded(TeamID winner);

    Ref<TutorialId> tutorialId;
    Ref<BIManager> bi;
    float startTime = 0;
    bool subscribed = false;
};

/// Sends an event for every start, state and end of a scene tutorial, to see where players stop.
class TutorialFunnelAnalytics : public ZBBehaviour {
public:
    static void Describe(Type<TutorialFunnelAnalytics>& type);

private:
    void OnCreate() override;
    void Started(const Ref<TutorialId>& id);
    void StateChanged(const Ref<TutorialId>& id, int state);
    void Finished(const Ref<TutorialId>& id);

    Ref<TutorialManager> tutorialManager;
    std::string customEventName = "Tutorial Progress";
};

}  // namespace tarnex
