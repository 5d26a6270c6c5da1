/*
 * Reports tutorial play to analytics along two separate paths. TutorialBIReporting listens for the
 * match's start and end and keeps the start time between them; TutorialFunnelAnalytics turns three
 * signals of the TutorialManager into custom events. Each decides once, at its own start, whether
 * to subscribe: the first needs an active client and a tutorial mode, the second a run without the
 * development flag.
 */
#include "tutorial/scene/tutorial_analytics.h"

#include "base/json.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "engine/net/net_client.h"
#include "metagame/analytics/bi_manager.h"
#include "platform/analytics.h"
#include "tutorial/scene/tutorial_manager.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {

TARNEX_REGISTER(TutorialBIReporting);
TARNEX_REGISTER(TutorialFunnelAnalytics);

void TutorialBIReporting::Describe(Type<TutorialBIReporting>& type) {
    type.Field<&TutorialBIReporting::tutorialId>("tutorialId").SingletonRef<&TutorialBIReporting::bi>("bi");
}

void TutorialBIReporting::OnStart() {
    const auto mode = Singletons().TryGet<GameModeSync>();
    // Returning here leaves `subscribed` false, so OnDestroy() has nothing to take back.
    if (!NetClient::Active() || !mode || !mode->IsTutorial()) return;
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        subscribed = true;
        match->OnMatchStart += {this, &TutorialBIReporting::MatchStarted};
        match->OnMatchEnd += {this, &TutorialBIReporting::MatchEnded};
    });
}

void TutorialBIReporting::OnDestroy() {
    if (App::Closing() || !subscribed) return;
    // The match may be gone before this is, and its signals with it.
    if (const auto match = Singletons().TryGet<GameLifeCycle>()) {
        match->OnMatchStart -= {this, &TutorialBIReporting::MatchStarted};
        match->OnMatchEnd -= {this, &TutorialBIReporting::MatchEnded};
    }
}

void TutorialBIReporting::MatchStarted() {
    startTime = Time::Now();
    bi->RecordTutorialStart(tutorialId->Name());
}

// A match started at 12 s and won at 95 s is recorded with a length of 83. A loss, or an end
// without a local player, leaves a start with no completion.
void TutorialBIReporting::MatchEnded(TeamID winner) {
    const auto local = Singletons().TryGet<LocalPlayer>();
    if (!local || local->GetComponent<Team>()->TeamIdentifier() != winner) return;
    bi->RecordTutorialComplete(tutorialId->Name(), Time::Now() - startTime);
}

void TutorialFunnelAnalytics::Describe(Type<TutorialFunnelAnalytics>& type) {
    type.ComponentRef<&TutorialFunnelAnalytics::tutorialManager>("tutorialManager")
        .Field<&TutorialFunnelAnalytics::customEventName>("customEventName");
}

void TutorialFunnelAnalytics::OnCreate() {
    ZBBehaviour::OnCreate();
    if (Engine::Flags().development) return;
    tutorialManager->OnStarted += {this, &TutorialFunnelAnalytics::Started};
    tutorialManager->OnStateChanged += {this, &TutorialFunnelAnalytics::StateChanged};
    tutorialManager->OnFinished += {this, &TutorialFunnelAnalytics::Finished};
}

void TutorialFunnelAnalytics::Started(const Ref<TutorialId>& id) {
    Analytics::CustomEvent(customEventName, Json::Object().Set(id->Name(), "Start"));
}

// The value is the state's number, under the same key where Started() and Finished() put the words
// "Start" and "End".
void TutorialFunnelAnalytics::StateChanged(const Ref<TutorialId>& id, int state) {
    if (id) Analytics::CustomEvent(customEventName, Json::Object().Set(id->Name(), state));
}

void TutorialFunnelAnalytics::Finished(const Ref<TutorialId>& id) {
    Analytics::CustomEvent(customEventName, Json::Object().Set(id->Name(), "End"));
}

}  // namespace tarnex
